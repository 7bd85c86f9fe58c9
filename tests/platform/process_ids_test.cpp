// Process numbers of the watched folder's claims: a claim of a live process is never taken back.
#include "platform/ProcessIds.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <limits>

namespace klb {
namespace {

TEST(ProcessIdsTest, TellsLiveProcessesFromEndedOnes) {
    EXPECT_EQ(currentProcessId(), QCoreApplication::applicationPid());
    EXPECT_TRUE(isProcessAlive(currentProcessId()));
    EXPECT_TRUE(isProcessAlive(1)); // init, of another user when the tests do not run as root

    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 pid = child.processId();
    EXPECT_TRUE(isProcessAlive(pid));
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_FALSE(isProcessAlive(pid));
}

// 0 and -1 would ask about a whole process group or every process; a number too large for the
// system's process numbers would wrap onto another.
TEST(ProcessIdsTest, NumbersThatNameNoSingleProcessAreNotAlive) {
    for (const qint64 pid :
         {qint64(0), qint64(-1), qint64(-currentProcessId()), std::numeric_limits<qint64>::max(),
          (qint64(1) << 32) + currentProcessId()})
        EXPECT_FALSE(isProcessAlive(pid)) << pid;
}

} // namespace
} // namespace klb
