// A printed job's data file waits for the spooler: its jobs are found by their unique titles,
// followed to their end, and the file goes only when every job completed; a job aborted,
// cancelled or lost sends the records it held to "Falhas". The spooler here is the fake one of
// the printer layer; tests/spooler/ does the same against a real scheduler.
#include "tests/print/CustodyTestSupport.h"

#include "print/HeldJobs.h"
#include "print/JobFollower.h"

#include <QScopeGuard>
#include <QTest>

namespace klb::test {
namespace {

using State = SpoolerJobState;

// One message from the follower, kept in arrival order so a test can check its text and whether it
// was raised as an alert.
struct News {
    QString text;
    bool alert;
};

// `followed` prints through hooks that count held reports, and `follower` appends every message it
// gives to `news`. Both are member initializers, so they are built with the fixture, before SetUp
// runs.
class JobFollowingTest : public CustodyTest {
protected:
    void SetUp() override {
        CustodyTest::SetUp();
        printers.followJobs = true;
        printers.setIdentificationWait(std::chrono::milliseconds(0));
        startJobLog();
    }
    // Teardown runs in the reverse order of SetUp: the job log stops before the base fixture is
    // torn down.
    void TearDown() override {
        stopJobLog();
        CustodyTest::TearDown();
    }

    // Starts from the base hooks and replaces only jobsHeld. heldCalls then counts how many times
    // the dispatcher reports a file as held, while every other hook behaves as in the base
    // fixture.
    PrintHooks followingHooks() {
        PrintHooks h = hooks();
        h.jobsHeld = [this] { ++heldCalls; };
        return h;
    }

    // A direct print of `count` AR forms, one spooler job.
    QString printDirect(int count = 2) {
        installTemplate("AR.lrf");
        settings.printers.laserDirect = true;
        // Count records under layout code 5, which prints AR.lrf as one laser job.
        const QString file = writeDataFile(count, 5);
        followed.imprimir(file, 0, false);
        return file;
    }
    // Declarations printed directly in batches of two: one spooler job each.
    QString printBatches(int count) {
        installTemplate("DeclaracaoConteudo_v2.lrf");
        settings.printers.laserDirect = true;
        settings.printers.batchSize = 2;
        // Layout code 14 prints in batches. With a batch size of two, five records give three
        // jobs, holding records 1–2, 3–4 and 5.
        const QString file = writeDataFile(count, 14);
        followed.imprimir(file, 0, false);
        return file;
    }

    // Sorted by name, so a data file comes just before its ".json" record.
    QStringList held() const { return QDir(holdingFolder()).entryList(QDir::Files, QDir::Name); }
    QStringList newsTexts() const {
        QStringList texts;
        for (const News& n : news)
            texts << n.text;
        return texts;
    }

    int heldCalls = 0;
    std::vector<News> news;
    // Its jobsHeld hook captures this. heldCalls is declared above, so it is initialized before
    // the dispatcher exists.
    PrintDispatcher followed{components, model, followingHooks()};
    JobFollower follower{[this](const QString& text, bool alert) {
        news.push_back({text, alert});
    }};
};

TEST_F(JobFollowingTest, ADirectJobIsFoundByItsOwnTitleAndItsFileWaitsUntilItCompleted) {
    // Another job of the same user on the queue, with the title a careless search would take.
    printers.spooler.receive(Laser, "AR comum");
    const QString file = printDirect();
    ASSERT_EQ(printers.calls.size(), 1);
    const QString title = printers.calls[0].documentName;
    EXPECT_TRUE(title.startsWith("KLB job ")) << title.toStdString();
    // The queue already held the other job, so ours is job 2, at index 1.
    ASSERT_EQ(printers.spooler.jobs.size(), 2);
    EXPECT_EQ(printers.spooler.jobs[1].title, title);

    // Handed to the spooler is not printed: the file waits with the record of its job.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(held(), (QStringList{"job.klb", "job.klb.json"}));
    EXPECT_EQ(heldCalls, 1);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // The record names job 2, the one carrying our title, not job 1, which was queued first.
    const std::vector<HeldEntry> entries = heldEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].queue, Laser);
    ASSERT_EQ(entries[0].jobs.size(), 1u);
    EXPECT_EQ(entries[0].jobs[0].id, 2);
    EXPECT_EQ(entries[0].jobs[0].title, title);

    // checkOnce returns true while a held job has not ended. The move to Processing adds no
    // message. Completion ends the follow and deletes the file and its record.
    EXPECT_TRUE(follower.checkOnce());
    printers.spooler.setState(2, State::Processing);
    EXPECT_TRUE(follower.checkOnce());
    printers.spooler.setState(2, State::Completed);
    EXPECT_FALSE(follower.checkOnce());
    EXPECT_EQ(
        newsTexts(),
        (QStringList{
            QString("Enviado para %1: %2 páginas").arg(Laser).arg(printers.calls[0].pageCount),
            "Concluído na fila"}));
    EXPECT_TRUE(held().isEmpty());
    EXPECT_TRUE(jobLog().contains("Concluído na fila"));
}

TEST_F(JobFollowingTest, AJobThatNeverReachesTheQueueIsARefusalAndKeepsTheFile) {
    // A refused job leaves its records where they were, so nothing is held and jobsHeld is never
    // called.
    printers.spooler.refuseJobs = true;
    const QString file = printDirect();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_TRUE(dialogs.shown.last().text.startsWith(
        QString("A impressora \"%1\" recusou o trabalho").arg(Laser)))
        << dialogs.shown.last().text.toStdString();
    EXPECT_TRUE(dialogs.shown.last().text.contains("Mantido Em " + file));
    // Both records written by printDirect are still in the file.
    EXPECT_EQ(recordsIn(file), registrations(1, 2));
    EXPECT_TRUE(held().isEmpty());
    EXPECT_EQ(heldCalls, 0);
}

TEST_F(JobFollowingTest, WhereTheSpoolerCannotBeAskedTheHandOverEndsTheJobAsBefore) {
    // With no spooler to ask, the hand-over is the end of the job: the file is deleted and nothing
    // is held.
    printers.spooler.unreachable = true;
    const QString file = printDirect();
    EXPECT_EQ(printers.calls.size(), 1);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(held().isEmpty());
}

TEST_F(JobFollowingTest, AnAbortedBatchSendsOnlyItsRecordsToFalhas) {
    const QString file = printBatches(5);
    // Five records in batches of two give three jobs.
    ASSERT_EQ(printers.spooler.jobs.size(), 3);
    EXPECT_FALSE(QFile::exists(file));
    const std::vector<HeldEntry> entries = heldEntries();
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].jobs.size(), 3u);
    // first is counted from zero and end is one past the last record, so first 2 and end 4 mean
    // records 3 and 4.
    EXPECT_EQ(entries[0].jobs[1].first, 2);
    EXPECT_EQ(entries[0].jobs[1].end, 4);

    // The clerk hears of the abort at once; the file waits for the last batch.
    printers.spooler.setState(1, State::Completed);
    printers.spooler.setState(2, State::Aborted);
    printers.spooler.setState(3, State::Processing);
    // Still true because job 3 is processing. news[0] is the hand-over message and news[1] the
    // abort alert.
    EXPECT_TRUE(follower.checkOnce());
    ASSERT_EQ(news.size(), 2u);
    EXPECT_TRUE(news[1].alert);
    EXPECT_TRUE(news[1].text.contains(QString("O trabalho 2 foi abortado na fila da impressora "
                                              "\"%1\"")
                                          .arg(Laser)));
    // The data file and its record stay until the last job ends.
    EXPECT_EQ(held().size(), 2);

    printers.spooler.setState(3, State::Completed);
    EXPECT_FALSE(follower.checkOnce());
    // Only the aborted batch's records go to the failed folder, with a ".txt" beside them naming
    // the reason. Records 1–2 and 5 were printed.
    const QString failed = stationFailedFolder() + "/job.klb";
    EXPECT_EQ(recordsIn(failed), registrations(3, 4));
    QFile reason(failed + ".txt");
    ASSERT_TRUE(reason.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(reason.readAll()).contains("abortado"));
    EXPECT_TRUE(held().isEmpty());
    ASSERT_EQ(news.size(), 3u);
    EXPECT_TRUE(news[2].alert);
    EXPECT_TRUE(news[2].text.contains(QDir::toNativeSeparators(failed)));
    EXPECT_TRUE(jobLog().contains("abortado")) << jobLog().toStdString();
}

TEST_F(JobFollowingTest, BatchesPrintedInPartHoldACopyBesideTheKeptRecords) {
    // Job 2 fails at the printer, so only the first batch reaches the queue, and records 3–5
    // remain in the original file.
    printers.failWith = "A impressora ficou sem papel";
    printers.failFromJob = 2;
    const QString file = printBatches(5);
    // The records that never went out stay where the file was, as before.
    EXPECT_EQ(recordsIn(file), registrations(3, 5));
    ASSERT_EQ(heldEntries().size(), 1u);
    EXPECT_EQ(heldEntries()[0].jobs.size(), 1u);

    // Cancelling the one held job ends the follow. Its records 1–2 go to the failed folder, while
    // the original file keeps 3–5 untouched.
    printers.spooler.setState(1, State::Canceled);
    EXPECT_FALSE(follower.checkOnce());
    EXPECT_EQ(recordsIn(stationFailedFolder() + "/job.klb"), registrations(1, 2));
    EXPECT_TRUE(news.back().text.contains("cancelado"));
    EXPECT_EQ(recordsIn(file), registrations(3, 5));
}

TEST_F(JobFollowingTest, TheNextStartSettlesWhatTheLastOneLeftOpen) {
    printDirect();
    // The station closed with the job still pending; the next one finds the spooler has lost it.
    printers.spooler.unreachable = true;
    // A second follower stands for the next start. It shares nothing with `follower` except where
    // its messages go.
    JobFollower nextStart{[this](const QString& text, bool alert) {
        news.push_back({text, alert});
    }};
    EXPECT_TRUE(nextStart.checkOnce()); // a spooler that cannot be asked decides nothing
    EXPECT_TRUE(nextStart.checkOnce());
    ASSERT_EQ(news.size(), 1u); // and says so once
    EXPECT_EQ(news[0].text, QString("A fila da impressora \"%1\" não responde; o trabalho será "
                                    "conferido de novo.")
                                .arg(Laser));
    EXPECT_FALSE(news[0].alert);
    // The undecided job keeps its data file and its record.
    EXPECT_EQ(held().size(), 2);

    printers.spooler.unreachable = false;
    // With job 1 gone from the queue, the job counts as lost: an alert is raised and its records
    // go to the failed folder.
    printers.spooler.remove(1);
    EXPECT_FALSE(nextStart.checkOnce());
    EXPECT_TRUE(news.back().alert);
    EXPECT_TRUE(news.back().text.contains("sumiu da fila")) << news.back().text.toStdString();
    EXPECT_EQ(recordsIn(stationFailedFolder() + "/job.klb"), registrations(1, 2));
}

TEST_F(JobFollowingTest, AHeldFileWithoutItsRecordGoesToFalhasAndIsTold) {
    printDirect();
    QFile::remove(holdingFolder() + "/job.klb.json");
    // The data file alone is moved to the failed folder with an alert. With nothing left to
    // follow, checkOnce returns false.
    EXPECT_FALSE(follower.checkOnce());
    EXPECT_TRUE(held().isEmpty());
    EXPECT_EQ(recordsIn(stationFailedFolder() + "/job.klb"), registrations(1, 2));
    ASSERT_EQ(news.size(), 1u);
    EXPECT_TRUE(news[0].alert);
    EXPECT_TRUE(news[0].text.contains("sem o registro")) << news[0].text.toStdString();
}

TEST_F(JobFollowingTest, AStoppedPrinterIsToldOnceWithItsOwnWords) {
    printDirect();
    printers.spooler.setState(1, State::Stopped);
    printers.spooler.printerStopped = true;
    printers.spooler.printerReasons = {"media-empty-error"};
    // newsTexts().mid(1) below skips the hand-over message. The second check sees the same state
    // and adds nothing. A new printer message adds one more line, with the message appended.
    EXPECT_TRUE(follower.checkOnce());
    EXPECT_TRUE(follower.checkOnce());
    printers.spooler.printerMessage = "Sem etiquetas";
    EXPECT_TRUE(follower.checkOnce());
    EXPECT_EQ(
        newsTexts().mid(1),
        (QStringList{QString("Impressora \"%1\" parada: está sem papel ou etiquetas.").arg(Laser),
                     QString("Impressora \"%1\" parada: está sem papel ou etiquetas. "
                             "Mensagem da impressora: Sem etiquetas")
                         .arg(Laser)}));
    EXPECT_FALSE(news.back().alert);
}

TEST_F(JobFollowingTest, TheFollowerLooksAgainOnItsTimerUntilEveryJobEnded) {
    printDirect();
    // A 1 ms interval. The loop waits at most 1000 × 5 ms and stops as soon as the timer is
    // inactive, which happens once every job has ended.
    follower.setInterval(1);
    follower.follow();
    EXPECT_TRUE(follower.timer().isActive());
    printers.spooler.setState(1, State::Completed);
    for (int i = 0; i < 1000 && follower.timer().isActive(); ++i)
        QTest::qWait(5);
    EXPECT_FALSE(follower.timer().isActive());
    EXPECT_TRUE(held().isEmpty());
}

TEST(HeldRecords, ARecordNeverPointsOutsideTheHoldingFolder) {
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    // The guard resets the program folder even when an ASSERT returns early.
    const auto restore = qScopeGuard([] { setProgramFolder({}); });
    QDir().mkpath(holdingFolder());
    QFile record(holdingFolder() + "/x.klb.json");
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    // The record's dataFile climbs out of the holding folder with "..", so heldEntries drops it.
    record.write(R"({"dataFile":"../ini/KLB.ini","queue":"Q","jobs":[{"id":1}]})");
    record.close();
    EXPECT_TRUE(heldEntries().empty());
}

} // namespace
} // namespace klb::test
