#pragma once

#include "platform/WaitWindow.h"

#include <QStringList>

namespace klb {

// A wait window that shows nothing and records what it is asked: every show, close and caption
// in order, and how often it is closed and advanced.
class RecordingWaitWindow : public NullWaitWindow {
public:
    void showWindow() override { events << QStringLiteral("show"); }
    void closeWindow() override {
        events << QStringLiteral("close");
        ++closes;
    }
    void setCaption(const QString& text) override {
        NullWaitWindow::setCaption(text);
        events << QStringLiteral("caption:") + text;
    }
    void advance() override {
        NullWaitWindow::advance();
        ++advances;
    }

    QStringList events;
    int closes = 0;
    int advances = 0;
};

} // namespace klb
