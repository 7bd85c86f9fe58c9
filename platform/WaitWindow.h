#pragma once

#include <QString>

namespace klb {

// The "Aguarde..." window that every long job shows: a caption (`mensagem`) and a progress
// bar (`barra`, range 0 to 100). The real window lives in app/; code outside app/ only sees
// this interface, and tests use NullWaitWindow or a recording implementation of their own.
class WaitWindow {
public:
    virtual ~WaitWindow() = default;
    virtual void showWindow() = 0;
    virtual void closeWindow() = 0;
    virtual void setCaption(const QString& text) = 0;
    virtual QString caption() const = 0;
    virtual void setPosition(int position) = 0;
    virtual int position() const = 0;
    // Advances the bar by one position and repaints it.
    virtual void advance() = 0;
    // Continuous (marquee) style while the length of a job is unknown.
    virtual void setMarquee(bool on) = 0;
};

class NullWaitWindow : public WaitWindow {
public:
    void showWindow() override {}
    void closeWindow() override {}
    void setCaption(const QString& text) override { caption_ = text; }
    QString caption() const override { return caption_; }
    void setPosition(int position) override { position_ = position; }
    int position() const override { return position_; }
    void advance() override { ++position_; }
    void setMarquee(bool) override {}

private:
    QString caption_;
    int position_ = 0;
};

} // namespace klb
