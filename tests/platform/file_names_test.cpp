// Names the station keeps files under: never replacing a file, numbered the way each caller
// asks, and the program folder's lock that keeps two jobs apart.
#include "platform/DataFileClaim.h"
#include "platform/FreeFileName.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace klb;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FreeFileNameTest, NumbersBeforeTheExtension) {
    EXPECT_EQ(numberedFileName("/p/a.pdf", 0), "/p/a.pdf");
    EXPECT_EQ(numberedFileName("/p/a.pdf", 1), "/p/a_2.pdf");
    EXPECT_EQ(numberedFileName("/p/TempImp.klb", 3), "/p/TempImp_4.klb");
    EXPECT_EQ(numberedFileName("/p.d/sem", 1), "/p.d/sem_2");
    EXPECT_EQ(numberedFileName("/p/x.klb.imprimindo", 1), "/p/x.klb_2.imprimindo");
}

// A taken name (a file, or a link that leads nowhere) is never replaced: the file moves to the
// next free number, and the files already there keep their bytes.
TEST(FreeFileNameTest, MovesToTheNextFreeNameWithoutReplacingAnything) {
    QTemporaryDir dir;
    const QString wanted = dir.filePath("AR_13122026_103005.pdf");
    writeFile(wanted, "primeiro");
    ASSERT_TRUE(QFile::link(dir.filePath("nada"), dir.filePath("AR_13122026_103005_2.pdf")));
    EXPECT_EQ(nextFreeFileName(wanted), dir.filePath("AR_13122026_103005_3.pdf"));

    const QString temporary = hiddenTemporaryNameFor(wanted);
    EXPECT_TRUE(QFileInfo(temporary).fileName().startsWith(".AR_13122026_103005.pdf."));
    EXPECT_NE(temporary, hiddenTemporaryNameFor(wanted));
    writeFile(temporary, "segundo");
    EXPECT_EQ(moveToFreeName(temporary, wanted), dir.filePath("AR_13122026_103005_3.pdf"));
    EXPECT_EQ(contentOf(wanted), "primeiro");
    EXPECT_EQ(contentOf(dir.filePath("AR_13122026_103005_3.pdf")), "segundo");
    EXPECT_FALSE(QFile::exists(temporary));

    // The scheduled run's kept answers: TempImp, TempImp_2 ...
    writeFile(dir.filePath("novo"), "1");
    writeFile(dir.filePath("outro"), "2");
    EXPECT_EQ(moveToFreeName(dir.filePath("novo"), dir.filePath("TempImp.klb")),
              dir.filePath("TempImp.klb"));
    EXPECT_EQ(moveToFreeName(dir.filePath("outro"), dir.filePath("TempImp.klb")),
              dir.filePath("TempImp_2.klb"));

    int error = 0;
    EXPECT_FALSE(moveToFreeName(dir.filePath("sumiu"), wanted, &error));
    EXPECT_EQ(error, ENOENT);

    // A name that is not UTF-8 moves by its bytes, past a file that holds the name already.
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/S\xE3o.klb";
    FILE* handle = std::fopen(latin1.constData(), "w");
    ASSERT_NE(handle, nullptr);
    std::fputs("latin", handle);
    std::fclose(handle);
    writeFile(dir.filePath("São.klb"), "ocupado");
    EXPECT_EQ(moveRawToFreeName(latin1, dir.filePath("São.klb")), dir.filePath("São_2.klb"));
    EXPECT_EQ(contentOf(dir.filePath("São.klb")), "ocupado");
    EXPECT_EQ(contentOf(dir.filePath("São_2.klb")), "latin");
    EXPECT_NE(::access(latin1.constData(), F_OK), 0);
}

// Bytes written for a name that is taken go whole to the next free one; where nothing can be
// written, nothing is left behind and the message names the file asked for.
TEST(FreeFileNameTest, WritesWholeUnderTheNextFreeNameOrLeavesNothing) {
    QTemporaryDir dir;
    const QString wanted = dir.filePath("TempImp_7.klb");
    writeFile(wanted, "mantido");
    QString failure;
    EXPECT_EQ(writeToFreeName(wanted, "novo", &failure), dir.filePath("TempImp_7_2.klb"));
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_EQ(contentOf(wanted), "mantido");
    EXPECT_EQ(contentOf(dir.filePath("TempImp_7_2.klb")), "novo");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    const QString nowhere = dir.filePath("nao-existe/TempImp_7.klb");
    EXPECT_FALSE(writeToFreeName(nowhere, "novo", &failure));
    EXPECT_TRUE(failure.contains(QDir::toNativeSeparators(nowhere))) << failure.toStdString();
    EXPECT_FALSE(failure.contains(".tmp")) << failure.toStdString();
}

TEST(DataFileClaimTest, TheClaimNameGoesBackToTheFilesOwnName) {
    const QString claimed = claimNameFor("/e/quebrado.klb");
    EXPECT_TRUE(claimed.startsWith("/e/quebrado.klb." +
                                   QString::number(QCoreApplication::applicationPid()) + "-"));
    EXPECT_TRUE(claimed.endsWith(".imprimindo"));
    EXPECT_EQ(unclaimedName(claimed), "/e/quebrado.klb");
    EXPECT_EQ(claimingProcess(claimed), QCoreApplication::applicationPid());
    // An older station's claim: the process number only.
    EXPECT_EQ(unclaimedName("/e/velho.klb.4242.imprimindo"), "/e/velho.klb");
    EXPECT_EQ(claimingProcess("/e/velho.klb.4242.imprimindo"), 4242);
    EXPECT_EQ(unclaimedName("/e/quebrado.klb"), "/e/quebrado.klb");
    EXPECT_EQ(claimingProcess("/e/x.txt.12.imprimindo"), 0);
}

// One job at a time per program folder: a second thread (as a second process) does not get the
// lock while the first holds it, the holder may take it again, and it is free once released.
TEST(ProgramFolderLockTest, OneHolderAtATime) {
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    std::promise<void> taken;
    std::promise<void> release;
    std::thread holder([&] {
        ProgramFolderLock lock;
        EXPECT_EQ(lock.acquire(), ProgramFolderLock::Result::Taken);
        ProgramFolderLock again;
        EXPECT_EQ(again.acquire(std::chrono::milliseconds(0)), ProgramFolderLock::Result::Taken);
        taken.set_value();
        release.get_future().wait();
    });
    taken.get_future().wait();
    {
        ProgramFolderLock second;
        int told = 0;
        EXPECT_EQ(second.acquire(std::chrono::milliseconds(0), [&] { ++told; }),
                  ProgramFolderLock::Result::TimedOut);
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(second.held());
    }
    release.set_value();
    holder.join();
    ProgramFolderLock after;
    EXPECT_EQ(after.acquire(std::chrono::milliseconds(0)), ProgramFolderLock::Result::Taken);
    after.release();

    // A folder where nothing can be made: the caller goes on and fails where it writes.
    setProgramFolder(dir.filePath("nao-existe"));
    ProgramFolderLock nowhere;
    EXPECT_EQ(nowhere.acquire(std::chrono::milliseconds(0)),
              ProgramFolderLock::Result::Unavailable);
    setProgramFolder({});
}

// The lock file another user made cannot be opened for writing here; it locks all the same.
TEST(ProgramFolderLockTest, ALockFileOfAnotherUserStillLocks) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    setProgramFolder(dir.path());
    const QByteArray lockFile = QFile::encodeName(ProgramFolderLock::lockFilePath());
    FILE* handle = std::fopen(lockFile.constData(), "w");
    ASSERT_NE(handle, nullptr);
    std::fclose(handle);
    ASSERT_EQ(::chmod(lockFile.constData(), 0644), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        ProgramFolderLock lock;
        const ProgramFolderLock::Result result = lock.acquire(std::chrono::milliseconds(0));
        ::_exit(result == ProgramFolderLock::Result::Taken         ? 0
                : result == ProgramFolderLock::Result::Unavailable ? 1
                                                                   : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: unavailable, 2: timed out, 3: no other user";
    setProgramFolder({});
}

} // namespace
