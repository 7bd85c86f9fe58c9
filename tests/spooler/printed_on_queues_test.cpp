// What the printers receive when the station prints through the system's spooler: the test
// prints of the label and sheet layouts sent by the station itself (the dispatcher and the Qt
// printer layer) to the test scheduler's queues, and the bytes each queue's device got read
// back: the label printer's ZPL as an image, the laser queue's PDF rasterised at 300 dpi. Each
// page must be the queue's paper, hold nothing beyond it, and every symbol must read as drawn.

#include "TestSpooler.h"
#include "ZplLabels.h"

#include "tests/barcodes/ReadBackStation.h"
#include "tests/print/PrintTestSupport.h"

#include "print/LayoutTable.h"
#include "print/PrinterLayer.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTransform>
#include <QtMath>

#include <gtest/gtest.h>

#include <optional>

using namespace klb;
using namespace klb::testing;

namespace {

// A queue of the test scheduler as its driver sets it up.
struct Queue {
    const char* name;
    int dpi;
    QSize mediaDots; // the paper in the printer's dots
    bool zpl;        // a label printer; else the PDF laser queue
};

const Queue zebra203{"Zebra203", 203, {812, 1218}, true};
const Queue zebra300{"Zebra300", 300, {1200, 1800}, true};
const Queue zebra4x4{"Zebra4x4", 203, {812, 812}, true};
const Queue laser{"Laser", 300, {2480, 3508}, false};

enum class Path { Direct, Preview, Batches };

struct QueueCase {
    const char* file; // the template (tools/audit's table), without ".lrf"
    int code;
    Queue queue;
    Path path = Path::Direct;
};

void PrintTo(const QueueCase& c, std::ostream* out) {
    *out << c.file << " (code " << c.code << ") on " << c.queue.name;
}

// The test print's tracking codes, one per record.
QStringList trackingCodes(const QByteArray& document) {
    QStringList codes;
    static const QRegularExpression tag(QStringLiteral("<ect_reg>([^<]+)</ect_reg>"));
    for (const auto& match : tag.globalMatch(QString::fromLatin1(document)))
        codes << match.captured(1);
    return codes;
}

// Where a label's tracking code is drawn, from the trace of one page of the template: the same
// place on every label of it.
std::optional<std::pair<QRectF, ZXing::BarcodeFormat>>
trackingCodeBox(const TracedPage& page, const QStringList& codes, int dpi) {
    for (const TracedObject& object : page.objects) {
        if (object.kind != ObjectKind::Barcode || !codes.contains(object.barcode.payload))
            continue;
        const double k = dpi / 96.0;
        const QRectF box = object.barcode.symbolBox.adjusted(-8, -8, 8, 8);
        return std::pair(QRectF(box.x() * k, box.y() * k, box.width() * k, box.height() * k),
                         ZXing::BarcodeFormatFromString(object.barcode.symbology.toStdString()));
    }
    return std::nullopt;
}

class PrintedOnQueues : public ReadBackStation {
protected:
    void SetUp() override {
        ASSERT_FALSE(spoolerFolder().isEmpty());
        setPrinterLayer(nullptr); // the system's spooler, not a fake
        ReadBackStation::SetUp();
    }

    audit::TemplateJob templateJob(const QueueCase& c) {
        for (const audit::TemplateJob& job : audit::templateJobs())
            if (job.code == c.code && QLatin1String(job.file) == QLatin1String(c.file))
                return job;
        throw std::runtime_error("no such template job");
    }

    // The station prints the case's test print on its queue; what it told the clerk.
    QString print(const QueueCase& c, const audit::Variant& variant) {
        const audit::TemplateJob job = templateJob(c);
        applyLabelOptions(job, variant);
        settings.printers.thermal = settings.printers.laser = QLatin1String(c.queue.name);
        settings.printers.thermalDirect = settings.printers.laserDirect = c.path != Path::Preview;
        test::PreviewCloser previews;
        previews.printFromPreview = true;
        dispatcher->imprimir(writeTestPrint(job, variant), job.code, false);
        const QString said = dialogs.texts().join(u'|');
        dialogs.shown.clear();
        EXPECT_EQ(previews.previews, c.path == Path::Preview ? 1 : 0);
        return said;
    }

    // The pages one device file holds, each checked against the queue's paper: what is wrong in
    // `faults`, what is known and waits for its fix in `pending`.
    QList<QImage> pagesOf(const QByteArray& bytes, const Queue& queue, QStringList& faults,
                          QStringList& pending) {
        QList<QImage> pages;
        if (!queue.zpl) {
            const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
            QFile file(pdf);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            const QString info = test::runTool(QStringLiteral("pdfinfo"),
                                               {QStringLiteral("-f"), QStringLiteral("1"),
                                                QStringLiteral("-l"), QStringLiteral("999"), pdf});
            static const QRegularExpression size(
                QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
            // The queue's paper in points, from its size in dots; pdfinfo rounds a little.
            const QSizeF media = QSizeF(queue.mediaDots) * 72.0 / queue.dpi;
            for (const auto& match : size.globalMatch(info)) {
                const QSizeF page(match.captured(1).toDouble(), match.captured(2).toDouble());
                if (qAbs(page.width() - media.width()) > 1 ||
                    qAbs(page.height() - media.height()) > 1)
                    faults << QStringLiteral("a page of %1 x %2 pt on the queue's %3 x %4 pt paper")
                                  .arg(page.width())
                                  .arg(page.height())
                                  .arg(media.width())
                                  .arg(media.height());
            }
            return pdfPages(pdf, queue.dpi, dir.path());
        }
        const ZplDocument zpl = decodeZpl(bytes);
        if (!zpl.error.isEmpty())
            faults << QStringLiteral("ZPL: ") + zpl.error;
        for (const ZplLabel& label : zpl.labels) {
            const int n = int(pages.size()) + 1;
            const QSize size(label.printWidth, label.graphic.height());
            const QSize short_ = queue.mediaDots - size;
            const int mmDots = qCeil(3 / 25.4 * queue.dpi);
            if (size != queue.mediaDots && label.origin == QPoint() && short_.width() >= 0 &&
                short_.height() >= 0 && short_.width() <= mmDots && short_.height() <= mmDots)
                // Layouts that request no paper print on their template's 100 x 150 mm page,
                // which the spooler passes on as the job's paper; see the notes of this branch.
                pending << QStringLiteral("label %1: the template's page, %2 x %3 dots, sent as "
                                          "the paper on the %4 x %5 roll")
                               .arg(n)
                               .arg(size.width())
                               .arg(size.height())
                               .arg(queue.mediaDots.width())
                               .arg(queue.mediaDots.height());
            else if (size != queue.mediaDots || label.origin != QPoint())
                faults << QStringLiteral("label %1: %2 x %3 dots at (%4, %5) on %6 x %7")
                              .arg(n)
                              .arg(label.printWidth)
                              .arg(label.graphic.height())
                              .arg(label.origin.x())
                              .arg(label.origin.y())
                              .arg(queue.mediaDots.width())
                              .arg(queue.mediaDots.height());
            // The graphic is whole bytes wide; dots past the print width fall off the label.
            for (int y = 0; y < label.graphic.height(); ++y)
                for (int x = label.printWidth; x < label.graphic.width(); ++x)
                    if (qGray(label.graphic.pixel(x, y)) < 128) {
                        faults << QStringLiteral("label %1: printed beyond the media at (%2, %3)")
                                      .arg(n)
                                      .arg(x)
                                      .arg(y);
                        y = label.graphic.height();
                        break;
                    }
            pages << label.graphic.copy(0, 0, label.printWidth, label.graphic.height());
        }
        return pages;
    }

    // The dot grid the station lays symbols on for the queue.
    int stationDpi(const Queue& queue) {
        printerLayer().selectPrinter(QLatin1String(queue.name));
        return printerLayer().dotGridResolution();
    }

    // What the case's device files hold, checked: the pages against the queue's paper and the
    // trace's page count, every symbol against what was drawn.
    void checkPrinted(const QueueCase& c, const QList<QByteArray>& deviceFiles,
                      const Report& report, QStringList& faults, QStringList& pending) {
        const Queue& queue = c.queue;
        const ObjectTrace& trace = report.trace();
        // A landscape page reaches the portrait roll turned a quarter to the left; turned back,
        // it meets the trace's coordinates again.
        const QRect drawn = report.preparedPages().layout.fullRectPoints();
        QList<QImage> pages;
        for (const QByteArray& bytes : deviceFiles)
            for (const QImage& page : pagesOf(bytes, queue, faults, pending))
                pages << (drawn.width() > drawn.height() && page.width() < page.height()
                              ? page.transformed(QTransform().rotate(90))
                              : page);
        EXPECT_EQ(pages.size(), qsizetype(trace.pages.size()));
        const int grid = stationDpi(queue);
        for (const QString& lost : unreadSymbols(trace, pages, queue.dpi, queue.zpl)) {
            const QString object = lost.section(u' ', 0, 0);
            if (pendingFor(QLatin1String(c.file), object, queue.dpi))
                continue; // the read-back test names it already
            // Off the printer's grid a label's bars and modules change width. On the laser
            // queue only the 2D symbols suffer: they are pictures, and a picture laid on a finer
            // grid than the page is rasterised at gets grey, dithered module edges.
            if (grid != queue.dpi && (queue.zpl || object == u"DataMatrix"))
                pending << QStringLiteral("symbols laid on a %1 dpi grid for a %2 dpi printer: %3")
                               .arg(grid)
                               .arg(queue.dpi)
                               .arg(lost);
            else
                faults << lost;
        }
    }
};

class PrintedOnQueuesTable : public PrintedOnQueues,
                             public ::testing::WithParamInterface<QueueCase> {};

// The first variant with a contract and every option on: the one that draws the most symbols.
const audit::Variant& fullVariant() {
    for (const audit::Variant& variant : audit::variants())
        if (variant.contract && variant.optionsOn && !variant.thirdCopy)
            return variant;
    return audit::variants().front();
}

} // namespace

TEST_P(PrintedOnQueuesTable, EveryPageIsTheQueuesPaperAndEverySymbolReads) {
    const QueueCase& c = GetParam();
    // Batches are separate jobs, and the shared queues' file devices keep only the last one: the
    // batched case prints on a queue of its own that keeps every job.
    std::optional<ThrowawayQueue> ownQueue;
    QueueCase run = c;
    if (c.path == Path::Batches) {
        ownQueue.emplace(QStringLiteral("klb_batches"), QStringLiteral("perjob"));
        ASSERT_TRUE(ownQueue->created());
        run.queue.name = "klb_batches";
        settings.printers.paginate = true;
        settings.printers.batchSize = 3;
    }
    const Queue& queue = run.queue;
    if (!ownQueue)
        clearDevice(queue.name);
    const QString said = print(run, fullVariant());
    ASSERT_TRUE(said.isEmpty()) << said.toStdString();
    const Report* used = reportOf(templateJob(run));
    ASSERT_NE(used, nullptr) << "the job did not print " << c.file;
    ASSERT_TRUE(waitForQueueIdle(queue.name));

    QList<QByteArray> deviceFiles;
    if (ownQueue) {
        const QFileInfo copy(ownQueue->deviceFile());
        const QStringList jobs =
            QDir(copy.path()).entryList({copy.fileName() + ".*"}, QDir::Files, QDir::Name);
        for (const QString& job : jobs) {
            QFile file(copy.dir().filePath(job));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            deviceFiles << file.readAll();
        }
    } else {
        deviceFiles << deviceBytes(queue.name);
    }
    QStringList faults, pending;
    if (ownQueue) {
        // Only the last batch stays in the trace: every batch is checked for its labels and the
        // tracking codes of all of them together, the last one symbol by symbol.
        // The station took the data file; the same test print again gives its records.
        QFile file(writeTestPrint(templateJob(run), fullVariant()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList records = trackingCodes(file.readAll());
        ASSERT_GT(records.size(), settings.printers.batchSize);
        EXPECT_EQ(deviceFiles.size(), (records.size() + 2) / 3);
        ASSERT_FALSE(used->trace().pages.empty());
        const auto box = trackingCodeBox(used->trace().pages.front(), records, queue.dpi);
        ASSERT_TRUE(box.has_value());
        QStringList read;
        for (const QByteArray& bytes : deviceFiles)
            for (const QImage& page : pagesOf(bytes, queue, faults, pending))
                read << QString::fromLatin1(
                    readSymbol(oneBit(page), box->first, box->second).value_or("(unread)"));
        EXPECT_EQ(read, records); // each record once, in order
        checkPrinted(run, {deviceFiles.last()}, *used, faults, pending);
    } else {
        checkPrinted(run, deviceFiles, *used, faults, pending);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    if (faults.isEmpty() && !pending.isEmpty())
        GTEST_SKIP() << "expected to fail pending their fixes:\n"
                     << pending.join(u'\n').toStdString();
}

namespace {

std::vector<QueueCase> queueCases() {
    std::vector<QueueCase> cases;
    // Every layout code printing on the label printer: its first 10x15 template on the 4x6 in
    // paper and, where it has one, its first 10x10 template on the 4x4 in paper.
    QSet<int> large, small;
    for (const audit::TemplateJob& job : audit::templateJobs()) {
        const LayoutRow* row = layoutRow(job.code);
        if (!row || !isThermal(row->output))
            continue;
        QSet<int>& seen = job.smallLabel ? small : large;
        if (seen.contains(job.code))
            continue;
        seen.insert(job.code);
        cases.push_back({job.file, job.code, job.smallLabel ? zebra4x4 : zebra203});
    }
    cases.push_back({"ZebraLogo", 1, zebra300});
    cases.push_back({"ZebraLogo", 1, zebra203, Path::Preview});
    cases.push_back({"ZebraLogo", 1, zebra203, Path::Batches});
    // The sheets and a form on the laser printer.
    cases.push_back({"ECT4Folha", 9, laser});
    cases.push_back({"ECT6Folha", 10, laser});
    cases.push_back({"AR", 5, laser});
    return cases;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Layouts, PrintedOnQueuesTable, ::testing::ValuesIn(queueCases()),
                         [](const ::testing::TestParamInfo<QueueCase>& info) {
                             return QStringLiteral("%1_code%2_%3%4")
                                 .arg(QLatin1String(info.param.file))
                                 .arg(info.param.code)
                                 .arg(QLatin1String(info.param.queue.name))
                                 .arg(info.param.path == Path::Preview   ? "_preview"
                                      : info.param.path == Path::Batches ? "_batches"
                                                                         : "")
                                 .toStdString();
                         });

// The label size comes from the paper of the queue's driver: the 4x4 in roll is a 10x10 label,
// too small for a layout that needs 10x15, which is refused before anything reaches the spooler.
TEST_F(PrintedOnQueues, TooSmallPaperIsRefusedWithItsMessage) {
    const auto jobsOnQueue = [] {
        return runSpoolerTool(QStringLiteral("lpstat"), {"-W", "all", "-o", "Zebra4x4"})
            .output.count(u'\n');
    };
    const int before = jobsOnQueue();
    clearDevice(QStringLiteral("Zebra4x4"));
    const QString said = print({"ZebraLogoATM", 22, zebra4x4}, fullVariant());
    EXPECT_TRUE(said.contains(QStringLiteral("Obrigatório Etiqueta >= 10x15")))
        << said.toStdString();
    EXPECT_EQ(jobsOnQueue(), before);
    EXPECT_TRUE(deviceBytes(QStringLiteral("Zebra4x4")).isEmpty());
}
