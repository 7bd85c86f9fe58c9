#pragma once

// The spooler tests' own print scheduler (tools/test_spooler): started by the test run,
// reached through CUPS_SERVER, with the queues "Zebra203", "Zebra300", "Zebra4x4" and "Laser",
// whose file devices are read back after each job.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace klb::testing {

// The scheduler's folder; empty (with a failure recorded) when CUPS_SERVER does not name the
// test scheduler or it does not answer.
QString spoolerFolder();

struct SpoolerTool {
    int exitCode = -1;
    QString output; // standard output and error together
};
// Runs one of the spooler's command-line tools (lpadmin, lpstat, cancel, cupsenable, ...)
// against the test scheduler.
SpoolerTool runSpoolerTool(const QString& program, const QStringList& arguments);

// The file a queue's device writes; each job rewrites it from its start.
QString deviceFile(const QString& queue);
// Empties the queue's device file, so a read-back sees only what comes after.
void clearDevice(const QString& queue);
// What the queue's device received last.
QByteArray deviceBytes(const QString& queue);

// Waits (polling, at most timeoutMs) until no job of the queue is pending, held or printing.
bool waitForQueueIdle(const QString& queue, int timeoutMs = 60000);

// A queue of one test, removed at its end: a label queue (the 203 dpi ZPL driver, 4x6 in) whose
// device is the test printer "klbtest", told by `deviceOptions` how to behave, '&' between
// them: "reason=media-empty-error" (any reason keyword), "sleep=N" (seconds in the device),
// "fail" (with lpadmin's -o printer-error-policy=abort-job the job is aborted), "stop" (the
// device stops the queue), "cancel", "perjob" (each job to deviceFile() + "." + its id).
// Further lpadmin arguments go in `lpadminArguments`.
class ThrowawayQueue {
public:
    ThrowawayQueue(const QString& name, const QString& deviceOptions = {},
                   const QStringList& lpadminArguments = {});
    ~ThrowawayQueue();
    ThrowawayQueue(const ThrowawayQueue&) = delete;
    ThrowawayQueue& operator=(const ThrowawayQueue&) = delete;

    const QString& name() const { return name_; }
    bool created() const { return created_; }
    // Where the test printer copies each job.
    QString deviceFile() const;

private:
    QString name_;
    bool created_ = false;
};

} // namespace klb::testing
