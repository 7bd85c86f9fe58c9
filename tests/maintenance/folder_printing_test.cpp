#include "maintenance/FolderPrinting.h"
#include "platform/DataFileClaim.h"
#include "platform/JobLog.h"
#include "platform/ProcessIds.h"
#include "platform/UnattendedRun.h"
#include "tests/maintenance/MaintenanceFixture.h"

#include <QCoreApplication>

#include <cstdio>
#include <sys/stat.h>

namespace klb::test {
namespace {

// Hands every job on to the recording dispatcher and notes whether the folder timer ran while
// the job printed.
struct TimerWatchingJobs : PrintJobs {
    explicit TimerWatchingJobs(RecordingPrintJobs& recording) : recording(recording) {}
    void imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) override {
        timerDuringJobs.append(timer && timer->isActive());
        recording.imprimir(arquivo, tipoForcado, encerrarAoFinal);
    }
    RecordingPrintJobs& recording;
    const QTimer* timer = nullptr;
    QList<bool> timerDuringJobs;
};

class FolderPrintingTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        watching.timer = &folder.timer();
        settings.folderPrinting.on = true;
        settings.folderPrinting.folder = watched.path();
    }
    QString inWatched(const QString& name) const { return watched.path() + "/" + name; }
    QStringList printedNames() const {
        QStringList names;
        // The dispatcher gets the file under its claim name.
        for (const auto& job : jobs.jobs)
            names << unclaimedName(QFileInfo(job.file).fileName());
        return names;
    }

    QTemporaryDir watched;
    TimerWatchingJobs watching{jobs};
    FolderPrinting folder{model, watching};
};

TEST_F(FolderPrintingTest, EachTickPrintsOneFileUnderTheBulkFlagWithTheTimerOff) {
    writeFile(inWatched("a.klb"), "A");
    writeFile(inWatched("b.klb"), "B");
    writeFile(inWatched("c.xml"), "C"); // another extension: ignored
    for (int tick = 0; tick < 3; ++tick)
        folder.printWatchedFolder();
    QStringList names = printedNames();
    names.sort();
    EXPECT_EQ(names, QStringList({"a.klb", "b.klb"}));
    for (const auto& job : jobs.jobs) {
        EXPECT_EQ(job.file, inWatched(QFileInfo(job.file).fileName()));
        EXPECT_TRUE(job.file.endsWith(".imprimindo"));
        EXPECT_EQ(claimingProcess(job.file), QCoreApplication::applicationPid());
        EXPECT_EQ(job.type, 0);
        EXPECT_FALSE(job.end);
        EXPECT_TRUE(job.bulkPrint);
    }
    EXPECT_FALSE(runFlags().bulkPrint);
    // Off while each file printed, on again after every tick.
    EXPECT_EQ(watching.timerDuringJobs, QList<bool>({false, false}));
    EXPECT_TRUE(folder.timer().isActive());
    EXPECT_TRUE(QFile::exists(inWatched("c.xml")));
}

TEST_F(FolderPrintingTest, AFileAnotherStationClaimedFirstIsLeftToIt) {
    writeFile(inWatched("a.klb"), "A");
    // Another station has claimed a.klb: its claim name is no "*.klb" any more.
    QFile::rename(inWatched("a.klb"), inWatched("a.klb.1.imprimindo"));
    writeFile(inWatched("b.klb"), "B");
    folder.printWatchedFolder();
    EXPECT_EQ(printedNames(), QStringList{"b.klb"});
    EXPECT_TRUE(QFile::exists(inWatched("a.klb.1.imprimindo")));
}

// A station that ended in the middle of a job leaves its claim behind: the file prints again
// once the claiming process is gone, under a free name if a new file took its own. Claims of an
// older station (the process number only) wait 15 minutes besides; a claim whose process still
// runs stays.
TEST_F(FolderPrintingTest, AClaimLeftByAStationThatEndedMidJobPrintsAgain) {
    const auto claim = [&](const QString& name, const QString& holder, int minutesAgo) {
        const QString path = inWatched(name + "." + holder + ".imprimindo");
        writeFile(path, name.toUtf8());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo),
                         QFileDevice::FileModificationTime);
    };
    const qint64 gone = 2147483000; // above any process number the system hands out
    const qint64 parent = QCoreApplication::applicationPid() == 1 ? 2 : 1; // init: always runs
    const QString host = claimHolder(claimNameFor("x.klb")).host;
    const auto holder = [&](qint64 pid, qint64 startTime, const QString& onHost) {
        return QString::number(pid) + "-" + QString::number(startTime) + "@" + onHost;
    };
    claim("antigo.klb", QString::number(gone), 60);
    claim("novo.klb", QString::number(gone), 1);
    claim("vivo.klb", QString::number(parent), 60);
    claim("repetido.klb", QString::number(gone), 60);
    writeFile(inWatched("repetido.klb"), "novo conteudo");
    // init runs, but not as the process that made the claim: its number was given again.
    claim("reusado.klb", holder(parent, processStartTime(parent) + 1, host), 0);
    claim("meu.klb", holder(currentProcessId(), processStartTime(currentProcessId()), host), 0);
    claim("compartilhado.klb", holder(gone, 5, host + "-outra"), 23 * 60);
    claim("esquecido.klb", holder(gone, 5, host + "-outra"), 25 * 60);
    for (int tick = 0; tick < 6; ++tick)
        folder.printWatchedFolder();
    QStringList names = printedNames();
    names.sort();
    EXPECT_EQ(names, QStringList({"antigo.klb", "esquecido.klb", "repetido.klb", "repetido_2.klb",
                                  "reusado.klb"}));
    EXPECT_TRUE(QFile::exists(inWatched("novo.klb." + QString::number(gone) + ".imprimindo")));
    EXPECT_TRUE(QFile::exists(inWatched("vivo.klb." + QString::number(parent) + ".imprimindo")));
    EXPECT_TRUE(QFile::exists(inWatched(
        "meu.klb." + holder(currentProcessId(), processStartTime(currentProcessId()), host) +
        ".imprimindo")));
    EXPECT_TRUE(QFile::exists(
        inWatched("compartilhado.klb." + holder(gone, 5, host + "-outra") + ".imprimindo")));
}

TEST_F(FolderPrintingTest, UnattendedRunNeverPrintsTheFolderAndStopsItsTimer) {
    writeFile(inWatched("a.klb"), "A");
    folder.setTimerActive(true);
    {
        UnattendedRun run(true);
        folder.printWatchedFolder();
    }
    EXPECT_TRUE(jobs.jobs.isEmpty());
    EXPECT_TRUE(QFile::exists(inWatched("a.klb")));
    EXPECT_FALSE(folder.timer().isActive());
}

TEST_F(FolderPrintingTest, BulkModeOfTheRunEndsLoweredAfterAFolderPrint) {
    runFlags().bulkPrint = true;
    writeFile(inWatched("a.klb"));
    folder.printWatchedFolder();
    ASSERT_EQ(jobs.jobs.size(), 1);
    EXPECT_FALSE(runFlags().bulkPrint);
}

TEST_F(FolderPrintingTest, RejectedFileStaysAndIsTakenAgain) {
    jobs.consumeFiles = false; // the dispatcher refused it
    writeFile(inWatched("ruim.klb"));
    folder.printWatchedFolder();
    folder.printWatchedFolder();
    EXPECT_EQ(printedNames(), QStringList({"ruim.klb", "ruim.klb"}));
    EXPECT_TRUE(QFile::exists(inWatched("ruim.klb")));
}

// Entries named like data files that are none (a folder, a pipe, a name with a blank) are passed
// over wherever the listing puts them: the files behind them print, and each is written to the
// job log once, however many ticks find it.
TEST_F(FolderPrintingTest, OddEntriesArePassedOverAndToldOnce) {
    startJobLog();
    QStringList statusLine;
    folder.entryPassedOver = [&statusLine](const QString& text) { statusLine << text; };
    ASSERT_TRUE(QDir().mkpath(inWatched("pasta.klb")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(inWatched("fila.klb")).constData(), 0600), 0);
    writeFile(inWatched("a a.klb"), "A");
    writeFile(inWatched("bom.klb"), "B");
    writeFile(inWatched("outro.klb"), "O");
    for (int tick = 0; tick < 4; ++tick)
        folder.printWatchedFolder();
    stopJobLog();

    QStringList names = printedNames();
    names.sort();
    EXPECT_EQ(names, QStringList({"bom.klb", "outro.klb"}));
    for (const char* odd : {"pasta.klb", "fila.klb", "a a.klb"})
        EXPECT_TRUE(QFileInfo::exists(inWatched(odd))) << odd;
    QFile log(jobLogPath(fixedClock.today()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    for (const auto& [odd, reason] :
         {std::pair{"pasta.klb", "é uma pasta"}, std::pair{"fila.klb", "não é um arquivo comum"},
          std::pair{"a a.klb", "o nome tem espaço"}}) {
        const QString told = inWatched(odd) + " não foi impresso: " + QString::fromUtf8(reason);
        EXPECT_EQ(text.count(told), 1) << odd << "\n" << text.toStdString();
        EXPECT_EQ(statusLine.filter(told).size(), 1) << odd;
    }
    EXPECT_EQ(statusLine.size(), 3);
}

TEST_F(FolderPrintingTest, NothingHappensWhenOffOrTheFolderIsGone) {
    writeFile(inWatched("a.klb"));
    settings.folderPrinting.on = false;
    folder.printWatchedFolder();
    settings.folderPrinting.on = true;
    settings.folderPrinting.folder = watched.path() + "/removida";
    folder.printWatchedFolder();
    settings.folderPrinting.folder.clear(); // never the current directory
    folder.printWatchedFolder();
    EXPECT_TRUE(jobs.jobs.isEmpty());
    // The timer goes on all the same: the option stays on.
    EXPECT_TRUE(folder.timer().isActive());
}

// A name written in Latin-1 is not lost, nor does it block the folder: it prints under the same
// name read as Latin-1, and the files behind it follow.
TEST_F(FolderPrintingTest, ANameThatIsNotUtf8PrintsUnderItsLatinOneReading) {
    const QByteArray latin1 = QFile::encodeName(watched.path()) + "/pedido_S\xE3o.klb";
    FILE* handle = std::fopen(latin1.constData(), "w");
    ASSERT_NE(handle, nullptr);
    std::fputs("A", handle);
    std::fclose(handle);
    writeFile(inWatched("zz.klb"), "Z");
    for (int tick = 0; tick < 3; ++tick)
        folder.printWatchedFolder();
    ASSERT_EQ(jobs.jobs.size(), 2);
    QStringList names = printedNames();
    names.sort();
    EXPECT_EQ(names, QStringList({"pedido_São.klb", "zz.klb"}));
    if (!QFileInfo(jobs.jobs[0].file).fileName().startsWith("pedido_São.klb."))
        std::swap(jobs.jobs[0], jobs.jobs[1]);
    EXPECT_TRUE(QFileInfo(jobs.jobs[0].file).fileName().startsWith("pedido_São.klb."));
    EXPECT_EQ(jobs.jobs[0].content, "A");
}

} // namespace
} // namespace klb::test
