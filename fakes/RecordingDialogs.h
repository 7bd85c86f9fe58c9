#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QStringList>

namespace klb {

// Records every message and answers from a script (then with the default button).
class RecordingDialogs : public Dialogs {
public:
    int show(const Message& message) override;
    QList<Message> shown;
    QList<int> answers; // consumed from the front

    QStringList texts() const;
};

// Installs a RecordingDialogs for the lifetime of the object.
class ScopedRecordingDialogs : public RecordingDialogs {
public:
    ScopedRecordingDialogs() { setDialogs(this); }
    ~ScopedRecordingDialogs() override { setDialogs(nullptr); }
};

} // namespace klb
