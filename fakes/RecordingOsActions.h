#pragma once

#include "platform/OsActions.h"

#include <QList>
#include <QStringList>
#include <functional>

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
    // When set, the exit code of each program run, by its command line ("program arg arg").
    std::function<int(const QString& commandLine)> exitCodeOf;
};

class ScopedRecordingOsActions : public RecordingOsActions {
public:
    ScopedRecordingOsActions();
    ~ScopedRecordingOsActions() override;
};

} // namespace klb
