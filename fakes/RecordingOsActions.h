#pragma once

#include "platform/OsActions.h"

#include <QList>
#include <QStringList>

namespace klb {

// Records every request and does nothing.
class RecordingOsActions : public OsActions {
public:
    struct Call {
        QString action; // "openDocument", "openUrl", "startDetached", "runAndWait"
        QString target;
        QStringList arguments;
    };
    bool openDocument(const QString& path) override;
    bool openUrl(const QString& url) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    int runAndWait(const QString& program, const QStringList& arguments) override;

    QList<Call> calls;
    int exitCode = 0;
};

class ScopedRecordingOsActions : public RecordingOsActions {
public:
    ScopedRecordingOsActions();
    ~ScopedRecordingOsActions() override;
};

} // namespace klb
