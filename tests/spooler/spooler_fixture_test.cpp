// The test scheduler itself: its queues as the station sees them, and the test printer's
// troubles as the spooler reports them, which the printer state and job tests build on.

#include "TestSpooler.h"

#include "print/PrinterLayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::testing;

namespace {

// A one-page PostScript job, small and understood by every queue's filters.
QString onePageJob(const QTemporaryDir& dir) {
    // The QFile closes when it leaves scope at the return, so the page is on disk before the
    // caller submits the path.
    const QString path = dir.filePath(QStringLiteral("page.ps"));
    QFile file(path);
    // EXPECT rather than ASSERT because the function returns a value; a failed open is recorded
    // and the path is still returned.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%!PS\n/Helvetica findfont 24 scalefont setfont 72 200 moveto (KLB) show "
               "showpage\n");
    return path;
}

// cupsPrintFile gives the new job id, or 0 when the spooler refuses the job; in that case the
// message is cupsLastErrorString and the 0 is passed on to the caller.
int submit(const QString& queue, const QString& file) {
    const int id = cupsPrintFile(queue.toUtf8().constData(), file.toUtf8().constData(), "klb test",
                                 0, nullptr);
    EXPECT_GT(id, 0) << cupsLastErrorString();
    return id;
}

// Asks for all jobs, not only active ones, because a completed, aborted or cancelled job has left
// the active list. When the id is not found the result stays 0, which is no IPP job state, since
// IPP job states start at 3 (pending).
ipp_jstate_t jobState(const QString& queue, int id) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs(&jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    ipp_jstate_t state = ipp_jstate_t(0);
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == id)
            state = jobs[i].state;
    cupsFreeJobs(count, jobs);
    return state;
}

// Reads one attribute as the queue's options report it, such as "printer-state" or
// "printer-state-reasons". An unknown queue or an absent option both give an empty string.
QString queueOption(const QString& queue, const char* option) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), nullptr);
    if (!dest)
        return {};
    const QString value =
        QString::fromUtf8(cupsGetOption(option, dest->num_options, dest->options));
    // cupsGetNamedDest allocates a single destination, so it is freed as a list of one.
    cupsFreeDests(1, dest);
    return value;
}

} // namespace

// The driver's paper reaches the station in points: 4x6 in is 288x432, a 4x4 in label is 288x288,
// and A4 rounds to 595x842.
TEST(TestSpooler, StationSeesTheQueuesWithTheirDriversPaper) {
    ASSERT_FALSE(spoolerFolder().isEmpty());
    QtPrinterLayer layer;
    const struct {
        const char* queue;
        QSizeF points;
    } queues[] = {{"Zebra203", {288, 432}},
                  {"Zebra300", {288, 432}},
                  {"Zebra4x4", {288, 288}},
                  {"Laser", {595, 842}}};
    for (const auto& [queue, points] : queues) {
        SCOPED_TRACE(queue);
        EXPECT_TRUE(layer.printers().contains(QString::fromLatin1(queue)));
        const std::optional<QPageLayout> page = layer.pageLayout(QString::fromLatin1(queue));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->pageSize().size(QPageSize::Point), points);
    }
}

// Each block gives the test printer one trouble in a queue of its own. The queue is removed when
// its block ends, before the next queue is made.
TEST(TestSpooler, TestPrinterPlaysTheTroublesItIsToldTo) {
    ASSERT_FALSE(spoolerFolder().isEmpty());
    QTemporaryDir dir;
    const QString job = onePageJob(dir);

    {
        ThrowawayQueue queue(QStringLiteral("klb_reason"),
                             QStringLiteral("reason=media-empty-error"));
        ASSERT_TRUE(queue.created());
        const int id = submit(queue.name(), job);
        ASSERT_TRUE(waitForQueueIdle(queue.name()));
        EXPECT_EQ(jobState(queue.name(), id), IPP_JSTATE_COMPLETED);
        // The reason stays on the queue after the job, as a real printer's would.
        EXPECT_TRUE(
            queueOption(queue.name(), "printer-state-reasons").contains("media-empty-error"));
        // The device file holds the job's bytes, so the job was really printed while the reason
        // was reported.
        EXPECT_TRUE(QFile(queue.deviceFile()).size() > 0);
    }
    {
        // With the abort-job policy, a failing device aborts the job and leaves the queue idle
        // instead of stopping it.
        ThrowawayQueue queue(QStringLiteral("klb_fail"), QStringLiteral("fail"),
                             {"-o", "printer-error-policy=abort-job"});
        ASSERT_TRUE(queue.created());
        const int id = submit(queue.name(), job);
        ASSERT_TRUE(waitForQueueIdle(queue.name()));
        EXPECT_EQ(jobState(queue.name(), id), IPP_JSTATE_ABORTED);
        // IPP printer-state 3 is idle, 4 is processing and 5 is stopped.
        EXPECT_EQ(queueOption(queue.name(), "printer-state"), QStringLiteral("3")); // idle
    }
    {
        ThrowawayQueue queue(QStringLiteral("klb_cancel"), QStringLiteral("cancel"));
        ASSERT_TRUE(queue.created());
        const int id = submit(queue.name(), job);
        ASSERT_TRUE(waitForQueueIdle(queue.name()));
        EXPECT_EQ(jobState(queue.name(), id), IPP_JSTATE_CANCELED);
    }
    {
        ThrowawayQueue queue(QStringLiteral("klb_stop"), QStringLiteral("stop"));
        ASSERT_TRUE(queue.created());
        const int id = submit(queue.name(), job);
        // The job stays, waiting for the stopped queue.
        for (int i = 0; i < 600 && queueOption(queue.name(), "printer-state") != "5"; ++i)
            QThread::msleep(50);
        EXPECT_EQ(queueOption(queue.name(), "printer-state"), QStringLiteral("5")); // stopped
        EXPECT_EQ(jobState(queue.name(), id), IPP_JSTATE_PENDING);
    }
}
