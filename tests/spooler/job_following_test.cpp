// A job printed directly through the real scheduler is found by its title and followed to its
// end: the data file waits in "EmImpressao" and goes once the spooler reports the job
// completed; a job cancelled or aborted in the spooler sends it to "Falhas"; a job the queue
// refuses keeps it where it was.

#include "TestSpooler.h"

#include "fakes/RecordingDialogs.h"
#include "fakes/RecordingWaitWindow.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "print/HeldJobs.h"
#include "print/JobFollower.h"
#include "print/PrintDispatcher.h"
#include "print/PrinterLayer.h"
#include "print/ReportComponents.h"
#include "settings/SettingsModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

#include <cups/cups.h>

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::testing;

namespace {

// Each test gets a fresh temporary program folder holding the AR template, with the Qt printer
// layer installed. Members are built in declaration order: `settings` refers into `model`, and
// `dispatcher` uses `components`, `model` and `wait`, so all of these must be declared before the
// members that use them.
class SpoolerJobFollowing : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test needs the test scheduler, and stops here when it is not reachable.
        ASSERT_FALSE(spoolerFolder().isEmpty());
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        // The flags are reset so that an earlier test's flags cannot leak into this one; TearDown
        // resets them again.
        runFlags() = RunFlags{};
        runFlags().bulkPrint = true; // the records carry no authentication keys
        QDir(dir.path()).mkdir("relatorios");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KLB_SOURCE_DIR "/assets/relatorios/AR.lrf"),
                                templateFolder() + "AR.lrf"));
        settings.printers.laserDirect = true;
        printers.setIdentificationWait(std::chrono::milliseconds(1000));
        setPrinterLayer(&printers);
    }
    void TearDown() override {
        // The layer is unset before the fixture's members, `printers` among them, are destroyed.
        setPrinterLayer(nullptr);
        setProgramFolder({});
        runFlags() = RunFlags{};
    }

    // Two AR forms (layout code 5) printed directly on `queue`.
    QString print(const QString& queue) {
        // Both printers name the queue, so whichever output the layout code picks, the job goes to
        // this queue.
        settings.printers.laser = queue;
        settings.printers.thermal = queue;
        QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RECORDS>";
        // The two records get the tracking codes REG001 and REG002, since arg(i) fills every %1.
        for (int i = 1; i <= 2; ++i)
            xml +=
                QString("<RECORD><tip_rel>5</tip_rel><ect_reg>REG00%1</ect_reg><ect_adc></ect_adc>"
                        "<ect_srv>04014</ect_srv><des_nom>Destinatario %1</des_nom>"
                        "<protocolo_autorizacao>135</protocolo_autorizacao>"
                        "<chave_acesso>3519</chave_acesso><dta_ar>13/12/2026</dta_ar></RECORD>")
                    .arg(i);
        xml += "</RECORDS>\n";
        const QString file = dir.filePath("job.klb");
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(xml.toUtf8());
        out.close();
        dispatcher.imprimir(file, 0, false);
        // The path is returned so that a test can check whether the data file stayed where it was
        // written.
        return file;
    }

    // Looks until every held job ended (a minute at most).
    bool followToTheEnd() {
        // Up to 600 checks 100 ms apart; checkOnce() returning false means no held job is left
        // open.
        for (int i = 0; i < 600; ++i) {
            if (!follower.checkOnce())
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    QStringList newsTexts() const {
        QStringList texts;
        for (const auto& [text, alert] : news)
            texts << text;
        return texts;
    }
    int spooledJobId() const {
        // Gives 0 unless there is exactly one held entry with exactly one job, so
        // ASSERT_GT(spooledJobId(), 0) also checks that a single job was spooled.
        const std::vector<HeldEntry> entries = heldEntries();
        return entries.size() == 1 && entries[0].jobs.size() == 1 ? entries[0].jobs[0].id : 0;
    }

    QTemporaryDir dir;
    QtPrinterLayer printers;
    ScopedRecordingDialogs dialogs;
    RecordingWaitWindow wait;
    SettingsModel model;
    Settings& settings = model.edit();
    ReportComponents components;
    // The hooks are built by a lambda that is called at once, so that the dispatcher's wait window
    // is the recording one that the fixture owns.
    PrintDispatcher dispatcher{components, model, [this] {
                                   PrintHooks hooks;
                                   hooks.waitWindow = [this]() -> WaitWindow& { return wait; };
                                   return hooks;
                               }()};
    std::vector<std::pair<QString, bool>> news;
    // Every message the follower sends is kept in order, with its alert flag; the tests read the
    // whole list or its last entry.
    JobFollower follower{
        [this](const QString& text, bool alert) { news.emplace_back(text, alert); }};
};

TEST_F(SpoolerJobFollowing, ACompletedJobRemovesTheDataFile) {
    ThrowawayQueue queue(QStringLiteral("kj_done"));
    ASSERT_TRUE(queue.created());
    const QString file = print(queue.name());
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    // Once the job is spooled, the data file is gone from where it was written.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_GT(spooledJobId(), 0);
    ASSERT_TRUE(followToTheEnd());
    EXPECT_EQ(newsTexts(), (QStringList{"Enviado para kj_done: 1 página", "Concluído na fila"}));
    // After completion nothing is held, the holding folder is empty and no failed folder is
    // created.
    EXPECT_TRUE(heldEntries().empty());
    EXPECT_TRUE(QDir(holdingFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QDir(stationFailedFolder()).exists());
}

TEST_F(SpoolerJobFollowing, AJobCancelledWhileHeldGoesToFalhas) {
    // With an indefinite default hold, the job waits on the queue and can only end through the
    // cancel below.
    ThrowawayQueue queue(QStringLiteral("kj_held"), {},
                         {"-o", "job-hold-until-default=indefinite"});
    ASSERT_TRUE(queue.created());
    print(queue.name());
    const int id = spooledJobId();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(follower.checkOnce()); // held: still open
    // Cancels through the CUPS API on the default connection, the scheduler that CUPS_SERVER
    // names, while the job is still held.
    ASSERT_EQ(cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.name().toUtf8().constData(), id, 0),
              IPP_STATUS_OK)
        << cupsLastErrorString();
    ASSERT_TRUE(followToTheEnd());
    ASSERT_FALSE(news.empty());
    // The closing message is an alert.
    EXPECT_TRUE(news.back().second);
    EXPECT_TRUE(news.back().first.contains(
        QString("O trabalho %1 foi cancelado na fila da impressora \"kj_held\"").arg(id)))
        << news.back().first.toStdString();
    // The data file and a .txt file beside it both go to the failed folder.
    EXPECT_TRUE(QFile::exists(stationFailedFolder() + "/job.klb"));
    EXPECT_TRUE(QFile::exists(stationFailedFolder() + "/job.klb.txt"));
    EXPECT_TRUE(heldEntries().empty());
}

TEST_F(SpoolerJobFollowing, AnAbortedJobGoesToFalhas) {
    // The device option "fail", together with the abort-job error policy, makes the spooler abort
    // the job.
    ThrowawayQueue queue(QStringLiteral("kj_abort"), QStringLiteral("fail"),
                         {"-o", "printer-error-policy=abort-job"});
    ASSERT_TRUE(queue.created());
    print(queue.name());
    ASSERT_GT(spooledJobId(), 0);
    ASSERT_TRUE(followToTheEnd());
    ASSERT_FALSE(news.empty());
    EXPECT_TRUE(news.back().second);
    EXPECT_TRUE(news.back().first.contains("abortado")) << news.back().first.toStdString();
    EXPECT_TRUE(QFile::exists(stationFailedFolder() + "/job.klb"));
}

TEST_F(SpoolerJobFollowing, APrinterThatStopsIsToldWithItsReasonAndTheJobStaysOpen) {
    ThrowawayQueue queue(QStringLiteral("kj_stop"), QStringLiteral("stop"));
    ASSERT_TRUE(queue.created());
    print(queue.name());
    ASSERT_GT(spooledJobId(), 0);
    const auto toldStop = [this] {
        return std::any_of(news.begin(), news.end(), [](const auto& n) {
            return n.first.startsWith("Impressora \"kj_stop\" parada");
        });
    };
    // For up to 300 rounds of 100 ms, every check must still report an open job until the stop
    // message appears.
    for (int i = 0; i < 300 && !toldStop(); ++i) {
        EXPECT_TRUE(follower.checkOnce());
        QThread::msleep(100);
    }
    EXPECT_TRUE(toldStop()) << newsTexts().join("|").toStdString();
    // The stopped queue leaves the job held.
    EXPECT_EQ(heldEntries().size(), 1u);
}

TEST_F(SpoolerJobFollowing, AJobTheQueueRefusesKeepsTheDataFile) {
    ThrowawayQueue queue(QStringLiteral("kj_reject"));
    ASSERT_TRUE(queue.created());
    // cupsreject makes the queue refuse new jobs while it stays present.
    ASSERT_EQ(runSpoolerTool("cupsreject", {queue.name()}).exitCode, 0);
    // The queue's state is asked first; the clerk sends anyway, and the spooler takes nothing.
    dialogs.answers = {0};
    const QString file = print(queue.name());
    // Exactly two dialogs: the question about the queue's state, then the refusal.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.shown.first().text.contains("Deseja enviar mesmo assim?"));
    EXPECT_TRUE(dialogs.shown.last().text.contains("A impressora \"kj_reject\" recusou o trabalho"))
        << dialogs.shown.last().text.toStdString();
    // A refused job leaves the data file in place and holds nothing.
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(heldEntries().empty());
}

} // namespace
