// The job log: one file a day in Logs/, appended to, old days cleared, every message box in it.
#include "fakes/FixedClock.h"
#include "fakes/RecordingDialogs.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/JobLog.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace klb;

namespace {

class JobLogTest : public ::testing::Test {
protected:
    // Points the program folder at the temporary directory and the clock at 10:30:05 on the day
    // held in today. TearDown stops the log before clearing the clock and the folder it was set up
    // with.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        setClock(&clock);
    }
    void TearDown() override {
        stopJobLog();
        setClock(nullptr);
        setProgramFolder({});
    }

    QString read(const QDate& day) const {
        QFile file(jobLogPath(day));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void touch(const QString& relative) const {
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(relative)).path());
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("antigo\n");
    }

    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 30, 5))};
    // Must be the fixed clock's date, or read(today) would look at another day's file.
    const QDate today{2026, 12, 13};
};

TEST_F(JobLogTest, AppendsStampedEntriesToTheDayFileAndKeepsWhatWasThere) {
    // Day files are named Logs/klb-YYYYMMDD.log below the program folder.
    EXPECT_EQ(jobLogPath(today), dir.path() + "/Logs/klb-20261213.log");
    touch("Logs/klb-20261213.log");
    startJobLog();
    logJob("Trabalho: arquivo /tmp/a.klb");
    clock.set(QDateTime(today, QTime(10, 31, 0)));
    // The CRLF and the trailing newline become one entry. The continuation line is indented four
    // spaces, and the final newline adds no empty line.
    logJob("Mensagem \"Erro:\" primeira linha\r\nsegunda linha\n");
    EXPECT_EQ(read(today), "antigo\n"
                           "10:30:05 Trabalho: arquivo /tmp/a.klb\n"
                           "10:31:00 Mensagem \"Erro:\" primeira linha\n"
                           "    segunda linha\n");

    // The next day goes into a file of its own.
    clock.set(QDateTime(today.addDays(1), QTime(8, 0, 0)));
    logJob("Trabalho concluído");
    EXPECT_EQ(read(today.addDays(1)), "08:00:00 Trabalho concluído\n");
}

TEST_F(JobLogTest, WritesNothingUntilStartedAndNeverFailsTheCaller) {
    // Before startJobLog nothing is written, and the Logs folder is not even created.
    logJob("antes de começar");
    EXPECT_FALSE(QDir(dir.filePath("Logs")).exists());

    // A file where the Logs folder should be: the entry is lost, quietly.
    touch("Logs");
    // A file named Logs blocks the folder. logJob must return normally and leave that file as it
    // was.
    startJobLog();
    logJob("sem pasta");
    EXPECT_TRUE(QFileInfo(dir.filePath("Logs")).isFile());
}

TEST_F(JobLogTest, StartingRemovesDayFilesOlderThanTheDaysKeptAndNothingElse) {
    for (const char* file :
         {"Logs/klb-20261213.log", "Logs/klb-20261114.log", "Logs/klb-20261113.log",
          "Logs/klb-20250101.log", "Logs/outro.log", "Logs/13112026/TempImp_1.klb"})
        touch(file);
    // Keeps 30 days counted back from 2026-12-13. 20261114 is 29 days old and stays; 20261113 is
    // 30 days old and goes, as does 20250101. outro.log and the 13112026 folder do not match the
    // day-file name and are left alone.
    startJobLog(30);
    const QStringList left =
        QDir(dir.filePath("Logs"))
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, (QStringList{"13112026", "klb-20261114.log", "klb-20261213.log", "outro.log"}));
    EXPECT_TRUE(QFile::exists(dir.filePath("Logs/13112026/TempImp_1.klb")));
}

// Whoever shows a message, and whatever dialogs are in use, the log gets it with the answer.
TEST_F(JobLogTest, EveryMessageBoxShownIsLoggedWithItsAnswer) {
    startJobLog();
    ScopedRecordingDialogs dialogs;
    showError("Impressora \"Zebra\" não encontrada.");
    // Answer 0 is taken as Sim: askSimCancelar returns true, and the entry ends with "-> Sim".
    dialogs.answers = {0};
    EXPECT_TRUE(askSimCancelar("Confirme:", "Continuar?"));
    ASSERT_EQ(dialogs.shown.size(), 2);
    // Both entries carry the same stamp because the clock is not moved. showError is logged under
    // the title "Erro:".
    EXPECT_EQ(read(today), "10:30:05 Mensagem \"Erro:\" Impressora \"Zebra\" não encontrada.\n"
                           "10:30:05 Mensagem \"Confirme:\" Continuar? -> Sim\n");
}

} // namespace
