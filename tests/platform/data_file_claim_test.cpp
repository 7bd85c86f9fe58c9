// Claims of the watched folder: who holds one, and when a station that ended mid-job left it.
#include "platform/DataFileClaim.h"
#include "platform/ProcessIds.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace klb {
namespace {

const QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
constexpr qint64 gone = 2147483000; // above any process number the system hands out

QString claim(qint64 pid, qint64 startTime, const QString& host) {
    return QStringLiteral("pedido.klb.%1-%2@%3.imprimindo").arg(pid).arg(startTime).arg(host);
}

// This machine's name as the claims write it.
QString thisHost() {
    return claimHolder(claimNameFor("a.klb")).host;
}

TEST(DataFileClaimTest, AClaimNamesItsProcessByNumberStartTimeAndHost) {
    const ClaimHolder holder = claimHolder(claimNameFor("/e/a b.klb"));
    EXPECT_EQ(holder.pid, currentProcessId());
    EXPECT_GT(holder.startTime, 0);
    EXPECT_EQ(holder.startTime, processStartTime(currentProcessId()));
    EXPECT_FALSE(holder.host.isEmpty());
    EXPECT_FALSE(holder.host.contains('/'));
    // An older station's claim says neither.
    const ClaimHolder old = claimHolder("/e/a.klb.4242.imprimindo");
    EXPECT_EQ(old.pid, 4242);
    EXPECT_EQ(old.startTime, 0);
    EXPECT_TRUE(old.host.isEmpty());
}

// The start time tells a process from the one that had its number before: a command named with
// blanks and parentheses does not shift the fields.
TEST(DataFileClaimTest, StartTimesNameOneProcess) {
    QTemporaryDir dir;
    const QString oddName = dir.filePath("x) (y z");
    ASSERT_TRUE(QFile::copy("/bin/sleep", oddName));
    QProcess child;
    child.start(oddName, {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 childStart = processStartTime(child.processId());
    EXPECT_GE(childStart, processStartTime(currentProcessId()));
    EXPECT_GT(processStartTime(1), 0);
    EXPECT_LE(processStartTime(1), processStartTime(currentProcessId()));
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(processStartTime(child.processId()), 0);
    EXPECT_EQ(processStartTime(0), 0);
    EXPECT_EQ(processStartTime(gone), 0);
}

TEST(DataFileClaimTest, AbandonedClaims) {
    QProcess child;
    child.start("sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 childPid = child.processId();
    const qint64 childStart = processStartTime(childPid);
    ASSERT_GT(childStart, 0);
    const qint64 ownStart = processStartTime(currentProcessId());
    const qint64 parent = qint64(::getppid());
    const QString here = thisHost();
    const QString other = here + "-outra";

    struct Case {
        const char* what;
        QString name;
        qint64 ageSeconds;
        bool abandoned;
    };
    const Case cases[] = {
        {"this process's own claim", claim(currentProcessId(), ownStart, here), 0, false},
        {"a live process with its start time, days old", claim(childPid, childStart, here),
         3 * 86400, false},
        // The number was handed out again: the process that runs is not the claim's.
        {"init under another start time", claim(1, processStartTime(1) + 7, here), 0, true},
        {"our parent under another start time", claim(parent, processStartTime(parent) + 7, here),
         0, true},
        {"our own number under another start time", claim(currentProcessId(), ownStart + 7, here),
         0, true},
        {"a process that is gone, just claimed", claim(gone, 12345, here), 0, true},
        // Another machine's processes cannot be seen: only the age counts.
        {"another host, 23 hours", claim(gone, 12345, other), 23 * 3600, false},
        {"another host, a live number here", claim(childPid, childStart, other), 86399, false},
        {"another host, 24 hours", claim(childPid, childStart, other), 86400, true},
        {"another host, 25 hours", claim(gone, 12345, other), 25 * 3600, true},
        // An older station's claims: the process number and 15 minutes, as they always were.
        {"old claim, process gone, 1 hour", "a.klb." + QString::number(gone) + ".imprimindo", 3600,
         true},
        {"old claim, process gone, 1 minute", "a.klb." + QString::number(gone) + ".imprimindo", 60,
         false},
        {"old claim, live process, 1 hour", "a.klb.1.imprimindo", 3600, false},
        {"no claim at all", "a.klb", 3 * 86400, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAbandonedClaim(c.name, now.addSecs(-c.ageSeconds), now), c.abandoned)
            << c.what << ": " << c.name.toStdString();
    child.kill();
    child.waitForFinished();
}

} // namespace
} // namespace klb
