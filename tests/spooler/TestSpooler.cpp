/*
 * Helpers that point the tests at a private print scheduler, run its command-line tools and read
 * what its test device writes. spoolerFolder accepts only a CUPS_SERVER socket under /tmp ending
 * in "/s" that exists; every helper goes through it and gives up when it returns empty.
 * ThrowawayQueue adds a queue whose device writes out/<name>.out, and its destructor cancels the
 * queue's jobs, deletes the queue and removes the device files. waitForQueueIdle polls lpstat
 * until the queue has no jobs left.
 */
#include "TestSpooler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace klb::testing {

namespace {

// Run by hand (not through ctest), the tests still reach the scheduler of their build tree,
// never the machine's own: set before the first spooler call reads the variable.
const bool spoolerChosen = [] {
    // A CUPS_SERVER already set by the runner is kept. The lambda runs during static
    // initialization, so the variable is in place before any test calls the spooler.
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        qputenv("CUPS_SERVER", KLB_TEST_SPOOLER "/s");
    return true;
}();

// The device's copy and those of a "perjob" device.
void removeCopies(const QString& deviceFile) {
    const QFileInfo copy(deviceFile);
    QFile::remove(copy.filePath());
    for (const QString& job : copy.dir().entryList({copy.fileName() + ".*"}, QDir::Files))
        QFile::remove(copy.dir().filePath(job));
}

} // namespace

QString spoolerFolder() {
    const QString socket = qEnvironmentVariable("CUPS_SERVER");
    // Any other socket, such as the machine's own scheduler, fails the test instead of being used.
    if (!socket.startsWith(QStringLiteral("/tmp/")) || !socket.endsWith(QStringLiteral("/s"))) {
        ADD_FAILURE() << "CUPS_SERVER is '" << socket.toStdString()
                      << "', not the tests' own scheduler";
        return {};
    }
    if (!QFileInfo(socket).exists()) {
        ADD_FAILURE() << "The test scheduler is not running; start it with: bash "
                      << KLB_SOURCE_DIR "/tools/test_spooler/test_spooler.sh start "
                      << QFileInfo(socket).path().toStdString();
        return {};
    }
    return QFileInfo(socket).path();
}

SpoolerTool runSpoolerTool(const QString& program, const QStringList& arguments) {
    SpoolerTool result;
    if (spoolerFolder().isEmpty())
        return result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits at most 60 seconds; on timeout the output names the program.
    if (!process.waitForFinished(60000)) {
        result.output = program + QStringLiteral(" did not finish");
        return result;
    }
    // A crashed tool reports exit code -1, so it never passes as success.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

QString deviceFile(const QString& queue) {
    return spoolerFolder() + QStringLiteral("/out/") + queue + QStringLiteral(".out");
}

void clearDevice(const QString& queue) {
    QFile file(deviceFile(queue));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        << file.fileName().toStdString();
}

QByteArray deviceBytes(const QString& queue) {
    QFile file(deviceFile(queue));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return {};
    }
    return file.readAll();
}

bool waitForQueueIdle(const QString& queue, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // The do-while runs at least once, so even a zero timeout queries lpstat one time.
    do {
        // lpstat -o lists the jobs not yet completed, aborted or cancelled.
        const SpoolerTool jobs = runSpoolerTool(QStringLiteral("lpstat"), {"-o", queue});
        // Requires exit code 0 as well, so a failed lpstat with empty output does not count as
        // idle.
        if (jobs.exitCode == 0 && jobs.output.trimmed().isEmpty())
            return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

ThrowawayQueue::ThrowawayQueue(const QString& name, const QString& deviceOptions,
                               const QStringList& lpadminArguments)
    : name_(name) {
    const QString folder = spoolerFolder();
    if (folder.isEmpty())
        return;
    // Removes copies left by an earlier run that stopped half way.
    removeCopies(deviceFile()); // of an earlier run that stopped half way
    // The device URI is "klbtest:<device file>", followed by "?<options>" when options are given.
    QString uri = QStringLiteral("klbtest:") + deviceFile();
    if (!deviceOptions.isEmpty())
        uri += u'?' + deviceOptions;
    const SpoolerTool added = runSpoolerTool(
        QStringLiteral("lpadmin"),
        QStringList{"-p", name, "-E", "-v", uri, "-P", folder + QStringLiteral("/zebra.ppd"), "-o",
                    "PageSize=w288h432", "-o", "Resolution=203dpi"} +
            lpadminArguments);
    // Cleanup in the destructor runs only when lpadmin succeeded.
    created_ = added.exitCode == 0;
    EXPECT_TRUE(created_) << added.output.toStdString();
}

ThrowawayQueue::~ThrowawayQueue() {
    if (!created_)
        return;
    // Jobs are cancelled before the queue is deleted.
    runSpoolerTool(QStringLiteral("cancel"), {"-a", name_});
    const SpoolerTool removed = runSpoolerTool(QStringLiteral("lpadmin"), {"-x", name_});
    EXPECT_EQ(removed.exitCode, 0) << removed.output.toStdString();
    removeCopies(deviceFile());
}

// Builds the same path as the free deviceFile(name_).
QString ThrowawayQueue::deviceFile() const {
    return spoolerFolder() + QStringLiteral("/out/") + name_ + QStringLiteral(".out");
}

} // namespace klb::testing
