// The printer's state as the real spooler reports it: stopped, refusing, removed and faulty
// queues, a spooler that is not running, the driver's resolution as the dot grid, and the
// clerk's question before a job reaches a queue that is not ready.

#include "TestSpooler.h"

#include "fakes/RecordingDialogs.h"
#include "print/PrinterLayer.h"
#include "print/PrinterState.h"
#include "report/ReportError.h"

#include <QFile>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <functional>

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::testing;

namespace {

using Queue = PrinterState::Queue;
using Reach = PrinterState::Reach;

// Jobs of the queue that have not ended.
int openJobs(const QString& queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs(&jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count;
}

ReportPrintJob oneLabel(const QString& queue) {
    ReportPrintJob job;
    job.printerName = queue;
    job.documentName = QStringLiteral("estado da fila");
    job.layout = QPageLayout(QPageSize(QSizeF(4, 6), QPageSize::Inch), QPageLayout::Portrait, {});
    job.pageCount = 1;
    job.paintPage = [](QPainter& painter, int) {
        painter.fillRect(QRectF(100, 100, 400, 200), Qt::black);
    };
    return job;
}

TEST(PrinterStateOnSpooler, TheDriversResolutionIsTheDotGrid) {
    ASSERT_FALSE(spoolerFolder().isEmpty());
    for (const auto& [queue, dpi] : {std::pair{"Zebra203", 203}, std::pair{"Zebra300", 300}}) {
        SCOPED_TRACE(queue);
        const PrinterState state = readPrinterState(QString::fromLatin1(queue));
        EXPECT_EQ(state.reach, Reach::Known);
        EXPECT_EQ(state.queue, Queue::Idle);
        EXPECT_TRUE(state.acceptingJobs);
        EXPECT_EQ(state.resolution, dpi);
        EXPECT_TRUE(state.media.contains("4x6")) << state.media.toStdString();
        EXPECT_TRUE(printerProblems(state).isEmpty());

        QtPrinterLayer layer;
        layer.selectPrinter(QString::fromLatin1(queue));
        EXPECT_EQ(layer.dotGridResolution(), dpi);
    }
}

TEST(PrinterStateOnSpooler, StoppedAndRefusingQueues) {
    ASSERT_FALSE(spoolerFolder().isEmpty());
    ThrowawayQueue queue(QStringLiteral("ks_state_stop"));
    ASSERT_TRUE(queue.created());
    runSpoolerTool("cupsdisable", {"-r", QString::fromUtf8("Manutenção"), queue.name()});
    PrinterState state = readPrinterState(queue.name());
    EXPECT_EQ(state.queue, Queue::Stopped);
    EXPECT_EQ(printerProblemText(queue.name(), state),
              QString::fromUtf8("A impressora \"ks_state_stop\" está pausada.\nMensagem da "
                                "impressora: Manutenção"));

    runSpoolerTool("cupsenable", {queue.name()});
    runSpoolerTool("cupsreject", {queue.name()});
    state = readPrinterState(queue.name());
    EXPECT_EQ(state.queue, Queue::Idle);
    EXPECT_FALSE(state.acceptingJobs);
    EXPECT_EQ(printerProblems(state),
              QStringList{QString::fromUtf8("não está aceitando trabalhos")});
}

TEST(PrinterStateOnSpooler, AFaultTheDeviceReports) {
    ASSERT_FALSE(spoolerFolder().isEmpty());
    ThrowawayQueue queue(QStringLiteral("ks_state_media"),
                         QStringLiteral("reason=media-empty-error"));
    ASSERT_TRUE(queue.created());
    // The device reports the fault while printing; it stays, as a real printer's would.
    QtPrinterLayer layer;
    layer.print(oneLabel(queue.name()));
    ASSERT_TRUE(waitForQueueIdle(queue.name()));
    const PrinterState state = readPrinterState(queue.name());
    EXPECT_TRUE(state.reasons.contains("media-empty-error"))
        << state.reasons.join(',').toStdString();
    EXPECT_EQ(printerProblems(state), QStringList{"está sem papel ou etiquetas"});
}

TEST(PrinterStateOnSpooler, ARemovedQueueAndASpoolerThatIsNotRunning) {
    ASSERT_FALSE(spoolerFolder().isEmpty());
    // Made and removed here: a throwaway queue would be removed a second time.
    const QString gone = QStringLiteral("ks_state_gone");
    ASSERT_EQ(runSpoolerTool("lpadmin", {"-p", gone, "-E", "-v", "file:///dev/null", "-m",
                                         "drv:///sample.drv/zebra.ppd"})
                  .exitCode,
              0);
    EXPECT_EQ(readPrinterState(gone).reach, Reach::Known);
    runSpoolerTool("lpadmin", {"-x", gone});
    EXPECT_EQ(readPrinterState(gone).reach, Reach::NoSuchQueue);

    const QTemporaryDir nowhere;
    cupsSetServer(QFile::encodeName(nowhere.filePath("s")).constData());
    const auto restore = qScopeGuard([] { cupsSetServer(nullptr); });
    EXPECT_EQ(readPrinterState("Zebra203").reach, Reach::SpoolerDown);
    // Whether the station selects the printer (the label size) or prints on it.
    QtPrinterLayer layer;
    const auto refusal = [](const std::function<void()>& use) {
        try {
            use();
        } catch (const PrinterError& error) {
            return error.message();
        }
        return QString();
    };
    EXPECT_EQ(refusal([&] { layer.selectPrinter("Zebra203"); }), spoolerDownText("Zebra203"));
    EXPECT_EQ(refusal([&] { layer.print(oneLabel("Zebra203")); }), spoolerDownText("Zebra203"));
}

// The question comes before anything reaches the queue: "Não" leaves it without a job, "Sim"
// hands the job to the stopped queue, where it waits.
TEST(PrinterStateOnSpooler, AJobForAStoppedQueueWaitsForTheClerksWord) {
    ASSERT_FALSE(spoolerFolder().isEmpty());
    ThrowawayQueue queue(QStringLiteral("ks_state_ask"));
    ASSERT_TRUE(queue.created());
    runSpoolerTool("cupsdisable", {queue.name()});
    ScopedRecordingDialogs dialogs;
    QtPrinterLayer layer;

    EXPECT_THROW(layer.print(oneLabel(queue.name())), PrintCancelled);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(
        QString::fromUtf8("A impressora \"ks_state_ask\" está pausada.")));
    EXPECT_EQ(openJobs(queue.name()), 0);

    dialogs.answers = {0};
    layer.print(oneLabel(queue.name()));
    EXPECT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(openJobs(queue.name()), 1);
}

} // namespace
