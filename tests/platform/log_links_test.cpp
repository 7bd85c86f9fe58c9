// The logs below the program folder: never written through a link another account planted,
// and an outside value never adds a line of its own.
#include "fakes/FixedClock.h"
#include "fakes/RecordingDialogs.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/JobLog.h"
#include "platform/LogFile.h"
#include "platform/ProgramFolder.h"
#include "platform/UnattendedRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace klb;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// A link as another account would plant it; only root can make one owned by someone else.
bool plantForeignLink(const QString& target, const QString& link) {
    return QFile::link(target, link) && ::geteuid() == 0 &&
           ::lchown(QFile::encodeName(link).constData(), 65534, 65534) == 0;
}

class LogLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid() && victimDir.isValid());
        setProgramFolder(dir.path() + "/KLB");
        ASSERT_TRUE(QDir().mkpath(programFolder()));
        setClock(&clock);
        startJobLog();
        victim = victimDir.filePath(".bashrc");
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("original\n");
    }
    void TearDown() override {
        stopJobLog();
        setClock(nullptr);
        setProgramFolder({});
    }
    // The link itself goes, never what it points at.
    void clearLogs() const {
        const QString logs = programFolder() + "Logs";
        if (QFileInfo(logs).isSymLink())
            QFile::remove(logs);
        else
            QDir(logs).removeRecursively();
    }
    void writeBothLogs() {
        logJob("Trabalho: arquivo " + logValue("pedido\necho dono >> ~/.ssh/x\n.klb"));
        appendToUnattendedLog("Busca automática iniciada");
    }

    QTemporaryDir dir;
    QTemporaryDir victimDir;
    QString victim;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 30, 5))};
    const QString jobLog = "Logs/klb-20261213.log";
    const QString dayLog = "Logs/13122026/ImpressaoAutomatica.log";
};

TEST_F(LogLinksTest, ALinkPlantedForTheLogFileIsNotFollowed) {
    ASSERT_TRUE(QDir().mkpath(programFolder() + "Logs/13122026"));
    for (const QString& log : {jobLog, dayLog})
        ASSERT_TRUE(QFile::link(victim, programFolder() + log));
    writeBothLogs();
    EXPECT_EQ(contents(victim), "original\n");

    // Nor a second name of the victim, nor a pipe that would hold the writer.
    for (const QString& log : {jobLog, dayLog})
        ASSERT_TRUE(QFile::remove(programFolder() + log));
    ASSERT_EQ(::link(QFile::encodeName(victim).constData(),
                     QFile::encodeName(programFolder() + jobLog).constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(programFolder() + dayLog).constData(), 0600), 0);
    writeBothLogs();
    EXPECT_EQ(contents(victim), "original\n");
}

TEST_F(LogLinksTest, LogFoldersThatAreLinksOfAnotherUserAreRefused) {
    const QString victimFolder = victimDir.path();
    for (const QString& folder : {QString("Logs"), QString("Logs/13122026")}) {
        SCOPED_TRACE(folder.toStdString());
        clearLogs();
        if (folder != "Logs")
            ASSERT_TRUE(QDir().mkpath(programFolder() + "Logs"));
        if (!plantForeignLink(victimFolder, programFolder() + folder))
            GTEST_SKIP() << "a link of another user needs root to make";
        writeBothLogs();
        EXPECT_FALSE(makeDayLogFolder());
        EXPECT_EQ(
            QDir(victimFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{".bashrc"});
        EXPECT_EQ(contents(victim), "original\n");
    }
    // Old day files are cleared only in the station's own folder.
    QFile old(victimDir.filePath("klb-20200101.log"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    clearLogs();
    ASSERT_TRUE(plantForeignLink(victimFolder, programFolder() + "Logs"));
    startJobLog();
    EXPECT_TRUE(old.exists());
}

// The station's owner may put the logs elsewhere with a link of their own.
TEST_F(LogLinksTest, ALinkOfTheUserWhoRunsTheStationIsFollowed) {
    ASSERT_TRUE(QFile::link(victimDir.path(), programFolder() + "Logs"));
    writeBothLogs();
    EXPECT_TRUE(contents(victimDir.filePath("klb-20261213.log")).startsWith("10:30:05 Trabalho"));
    EXPECT_TRUE(QFile::exists(victimDir.filePath("13122026/ImpressaoAutomatica.log")));
    QFileInfo log(victimDir.filePath("klb-20261213.log"));
    EXPECT_EQ(log.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(LogLinksTest, AValueWithLineBreaksStaysOneLine) {
    writeBothLogs();
    EXPECT_EQ(contents(programFolder() + jobLog),
              "10:30:05 Trabalho: arquivo pedido\\necho dono >> ~/.ssh/x\\n.klb\n");

    // A message naming such a file: one entry of one line in each log.
    ScopedRecordingDialogs recording;
    showError("Arquivo não encontrado: a\r\nb\x1b[2J.klb");
    EXPECT_TRUE(QString::fromUtf8(contents(programFolder() + jobLog))
                    .endsWith("10:30:05 Mensagem \"Erro:\" Arquivo não encontrado: "
                              "a\\r\\nb\\x1b[2J.klb\n"));
}

// What a scheduled run writes to its standard output and error lands in the day's log, and
// nowhere when the log is a planted link.
TEST_F(LogLinksTest, ARunsOwnOutputGoesToTheDayLogNeverThroughALink) {
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedErr = ::dup(STDERR_FILENO);
    const auto writeAndRestore = [&] {
        sendOutputToDayLog();
        std::fputs("saida\n", stdout);
        std::fflush(stdout);
        ASSERT_EQ(::write(STDERR_FILENO, "erro\n", 5), 5);
        ::dup2(savedOut, STDOUT_FILENO);
        ::dup2(savedErr, STDERR_FILENO);
    };
    writeAndRestore();
    EXPECT_EQ(contents(programFolder() + dayLog), "saida\nerro\n");

    ASSERT_TRUE(QFile::remove(programFolder() + dayLog));
    ASSERT_TRUE(QFile::link(victim, programFolder() + dayLog));
    writeAndRestore();
    ::close(savedOut);
    ::close(savedErr);
    EXPECT_EQ(contents(victim), "original\n");
}

TEST(LogValue, EscapesEveryControlCharacterCStyle) {
    const struct {
        QString value;
        QString logged;
    } cases[] = {
        {"C:\\KLB\\a.klb", "C:\\\\KLB\\\\a.klb"},
        {"a\tb\rc\nd", "a\\tb\\rc\\nd"},
        {QString("a") + QChar(0) + "b" + QChar(0x7F), "a\\x00b\\x7f"},
        {QString("l") + QChar(0x2028) + QChar(0x85) + "m", "l\\u2028\\u0085m"},
        {"São Paulo; 50% \"x\"", "São Paulo; 50% \"x\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(logValue(c.value), c.logged) << c.value.toStdString();
}

} // namespace
