#pragma once

// Printing a layout the way the station does and reading its symbols back: the station's print
// path with the real barcode preparation and fill handlers, the test print of every template
// (tools/audit), and the reading of every symbol where the object trace says it was drawn. The
// barcode read-back tests print on fake printers; the spooler tests through a real scheduler.

#include "fakes/RecordingDialogs.h"
#include "layouts/BarcodeImages.h"
#include "layouts/FillHandlers.h"
#include "maintenance/TestFile.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "platform/WaitWindow.h"
#include "print/PrintDispatcher.h"
#include "print/ReportComponents.h"
#include "report/ObjectTrace.h"
#include "settings/SettingsModel.h"
#include "tools/audit/TemplateJobs.h"
#include "tools/audit/WorstCaseRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace klb::testing {

constexpr int thermalDpi = 203;
constexpr int laserDpi = 300;
constexpr double smallestReadableModuleMm = 0.19;

// The page as a thermal head prints it: every pixel black or white.
inline QImage oneBit(const QImage& page) {
    QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < gray.height(); ++y) {
        uchar* line = gray.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            line[x] = line[x] < 128 ? 0 : 255;
    }
    return gray;
}

// The one symbol in a part of the page; nullopt when nothing reads there.
inline std::optional<QByteArray> readSymbol(const QImage& page, const QRectF& box,
                                            ZXing::BarcodeFormats formats) {
    const QRect area = box.toAlignedRect() & page.rect();
    if (area.isEmpty())
        return std::nullopt;
    const QImage crop = page.copy(area);
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView view(crop.constBits(), crop.width(), crop.height(),
                                ZXing::ImageFormat::Lum, int(crop.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(result.bytes().data()),
                      qsizetype(result.bytes().size()));
}

// The pages of a PDF as poppler rasterises them at `dpi`, one bit per pixel (as PBM, which it
// writes in half the time of PNG).
inline QList<QImage> pdfPages(const QString& pdf, int dpi, const QString& folder) {
    QProcess poppler;
    const QString prefix = folder + QStringLiteral("/pagina");
    poppler.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-mono"),
                   QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                   QStringLiteral("no"), pdf, prefix});
    EXPECT_TRUE(poppler.waitForFinished(120000));
    QList<QImage> pages;
    QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("pagina*.pbm")}, QDir::Files, QDir::Name)) {
        pages << QImage(dir.filePath(name));
        dir.remove(name);
    }
    return pages;
}

// Symbols that a template's geometry still keeps from reading, pending the template's fix:
// template, object and resolution, with the measure that keeps it from reading.
struct PendingSymbol {
    const char* templateName;
    const char* object;
    int dpi; // 0: at both resolutions
    const char* measure;
};

inline const std::vector<PendingSymbol> pendingSymbols = {
    {"ARe3xFolhaIntegrado", "CodBarAR", 0,
     "the e-AR card's tracking bars are 19.6 mm wide for 156 modules: 1 dot (0.125 mm) at 203 "
     "dpi and 2 dots (0.169 mm) at 300 dpi; a scanner needs 0.19 mm and the AR forms 3 dots "
     "(about 59 mm), which is the template's to give"},
};

inline const PendingSymbol* pendingFor(const QString& templateName, const QString& object,
                                       int dpi) {
    for (const PendingSymbol& p : pendingSymbols)
        if (templateName == QLatin1String(p.templateName) && object == QLatin1String(p.object) &&
            (p.dpi == 0 || p.dpi == dpi))
            return &p;
    return nullptr;
}

// Whether a symbol lies on the printer's dot grid as printed: a 2D picture with every module a
// whole number of dots, and the bars of a linear code, scanned across the middle of the raster,
// each a whole number of modules wide (a bar off the grid grows or shrinks by a dot). Empty when
// it does; else what is wrong.
inline QString offTheDotGrid(const QImage& page, const TracedObject& object, int dpi) {
    const double dotMm = 25.4 / dpi;
    if (object.kind == ObjectKind::Picture) {
        const double dots = object.picture.pixelMm / dotMm;
        return std::abs(dots - std::round(dots)) < 0.01
                   ? QString()
                   : QStringLiteral("%1 dots per module").arg(dots, 0, 'f', 3);
    }
    const TracedBarcode& code = object.barcode;
    const int moduleDots = qRound(code.moduleWidthMm / dotMm);
    if (moduleDots < 1 || std::abs(code.moduleWidthMm / dotMm - moduleDots) > 0.01)
        return QStringLiteral("%1 dots per module").arg(code.moduleWidthMm / dotMm, 0, 'f', 3);
    const double k = dpi / 96.0;
    const QRectF box(code.symbolBox.x() * k, code.symbolBox.y() * k, code.symbolBox.width() * k,
                     code.symbolBox.height() * k);
    // Bars run across the longer side of a linear symbol.
    const bool sideways = box.height() > box.width();
    const int length = sideways ? qRound(box.height()) : qRound(box.width());
    const QPoint start = sideways ? QPoint(qRound(box.center().x()), qRound(box.top()))
                                  : QPoint(qRound(box.left()), qRound(box.center().y()));
    QList<int> runs;
    bool black = false;
    for (int i = -2; i < length + 2; ++i) {
        const QPoint at = sideways ? start + QPoint(0, i) : start + QPoint(i, 0);
        const bool dark = page.rect().contains(at) && qGray(page.pixel(at)) < 128;
        if (runs.isEmpty() || dark != black) {
            if (!dark && runs.isEmpty())
                continue;
            runs.append(0);
            black = dark;
        }
        ++runs.last();
    }
    if (!runs.isEmpty() && !black)
        runs.removeLast(); // the quiet zone after the last bar
    for (int run : runs)
        if (run % moduleDots != 0)
            return QStringLiteral("a bar or space of %1 dots where modules are %2 dots")
                .arg(run)
                .arg(moduleDots);
    return {};
}

// What of a printed job does not read back: every traced tracking, CEP, access key,
// declaration, shipper and AR-card bar code and every 2D symbol of `pages` (rastered at `dpi`)
// read in its box, compared with what was drawn, and checked on the dot grid. One line per
// symbol that fails: its object name first. Without `onDotGrid` the grid is not checked (a PDF
// printer's pages have none of their own).
inline QStringList unreadSymbols(const ObjectTrace& trace, const QList<QImage>& pages, int dpi,
                                 bool onDotGrid = true) {
    QStringList lost;
    const double k = dpi / 96.0;
    const auto onPageAt = [k](const QRectF& r) {
        return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
    };
    for (size_t p = 0; p < trace.pages.size() && p < size_t(pages.size()); ++p) {
        const QImage page = oneBit(pages[qsizetype(p)]);
        for (const TracedObject& object : trace.pages[p].objects) {
            if (!object.visible)
                continue;
            std::optional<QByteArray> text;
            QByteArray expected;
            if (object.kind == ObjectKind::Barcode && object.barcode.drawn) {
                const TracedBarcode& code = object.barcode;
                const double quiet = code.quietZoneMm * 96 / 25.4 + 4;
                text = readSymbol(page,
                                  onPageAt(code.symbolBox.adjusted(-quiet, -quiet, quiet, quiet)),
                                  ZXing::BarcodeFormatFromString(code.symbology.toStdString()));
                expected = code.payload.toUtf8();
            } else if (object.kind == ObjectKind::Picture && object.name == u"DataMatrix" &&
                       object.picture.file.contains(QLatin1String("TempDM"))) {
                text = readSymbol(page, onPageAt(object.picture.imageBox.adjusted(-8, -8, 8, 8)),
                                  ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::QRCode);
                expected = text.value_or(QByteArray());
            } else {
                continue;
            }
            QString fault = !text || text->isEmpty() || *text != expected ? QStringLiteral("unread")
                            : onDotGrid ? offTheDotGrid(page, object, dpi)
                                        : QString();
            // A clean raster reads bars finer than any scanner does: below 0.19 mm (7.5 mil)
            // a bar code is not readable off paper, whatever the decoder says here.
            if (fault.isEmpty() && object.kind == ObjectKind::Barcode &&
                object.barcode.moduleWidthMm < smallestReadableModuleMm)
                fault = QStringLiteral("modules under %1 mm").arg(smallestReadableModuleMm);
            if (fault.isEmpty())
                continue;
            lost << QStringLiteral("%1 (record %2, %3 mm module): %4")
                        .arg(object.name)
                        .arg(object.record + 1)
                        .arg(object.kind == ObjectKind::Barcode ? object.barcode.moduleWidthMm
                                                                : object.picture.pixelMm,
                             0, 'f', 3)
                        .arg(fault);
        }
    }
    return lost;
}

// A station in a temporary program folder with the templates and pictures staged, every report
// traced, the real barcode preparation and fill handlers, and direct printing. The printers are
// the deriving test's: fake ones, or the system's spooler.
class ReadBackStation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        savedRun = runFlags();
        settings.printers.thermalDirect = true; // print directly, no preview
        settings.printers.laserDirect = true;
        runFlags() = RunFlags{};
        runFlags().bulkPrint = true; // the records are changed after their keys were made
        runFlags().offlineMode = true;
        stage(QStringLiteral("relatorios"), QStringLiteral("*.lrf"));
        stage(QStringLiteral("img"), QStringLiteral("*"));
        settings.printers.pdfFolder = dir.filePath(QStringLiteral("pdf"));
        settings.printers.openPdf = false;
        for (int c = 0; c < ComponentCount; ++c) {
            Report& report = components.report(Component(c));
            report.setFillHandler(fillHandlerFor(report.name(), context));
            report.setTraceEnabled(true);
        }
        PrintHooks hooks;
        hooks.prepareBarcodes = [](BarcodeRoutine routine, const QString& file, WaitWindow& w) {
            const auto preparation = routine == BarcodeRoutine::GerarQRCode
                                         ? BarcodePreparation::LabelQrCode
                                     : routine == BarcodeRoutine::GerarDataMatrixARDigital
                                         ? BarcodePreparation::ArDigitalDataMatrix
                                         : BarcodePreparation::LabelDataMatrix;
            return prepareBarcodeImages(preparation, file, BarcodeJob(w));
        };
        hooks.terminate = [] {};
        hooks.waitWindow = [this]() -> WaitWindow& { return wait; };
        dispatcher = std::make_unique<PrintDispatcher>(components, model, hooks);
        context.labels = &dispatcher->jobSettings().labels;
    }
    void TearDown() override {
        dispatcher.reset();
        setProgramFolder({});
        runFlags() = savedRun;
    }

    void stage(const QString& folder, const QString& pattern) {
        const QDir source(QStringLiteral(KLB_SOURCE_DIR "/assets/") + folder);
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        for (const QString& name : source.entryList({pattern}, QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(name), dir.filePath(folder + u'/' + name)));
    }

    // The test print of the job's layout code with the variant's changes, as the audit prints it.
    QString writeTestPrint(const audit::TemplateJob& job, const audit::Variant& variant) {
        const int code = variant.thirdCopy ? job.code + 100 : job.code;
        audit::RecordChanges changes;
        changes.contract = variant.contract;
        changes.customerLogo = variant.optionsOn;
        changes.longestFields = false;
        QByteArray content =
            audit::worstCaseDocument(testFileContent(code, variant.neighbour ? 1 : 0), changes);
        if (job.mercadoLivre)
            content.replace("</RECORD>", "<mlivre>1</mlivre></RECORD>");
        if (job.twoLetterSigla)
            content.replace("<sigla_AD>QRS</sigla_AD>", "<sigla_AD>QR</sigla_AD>");
        const QString path = dir.filePath(QStringLiteral("teste.klb"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    // The print tab's settings that reach the job's template, with the variant's options.
    void applyLabelOptions(const audit::TemplateJob& job, const audit::Variant& variant) {
        const audit::Models models = job.models.front();
        LabelOptions& labels = settings.labels;
        labels.newModel = models == audit::Models::Novos || models == audit::Models::Both;
        labels.newModel2 = models == audit::Models::Novos2 || models == audit::Models::Both;
        labels.declarationBesideLabel = job.declarationBeside;
        labels.danfeWithoutItems = job.danfeWithoutItems;
        labels.printDate = labels.printWeight = labels.indicia = variant.optionsOn;
        labels.printPostingCompany = labels.numberRecords = variant.optionsOn;
        labels.invoiceBarcodeOnDeclaration = variant.optionsOn;
    }

    // The report the job printed with the template, if it did.
    const Report* reportOf(const audit::TemplateJob& job) {
        for (int c = 0; c < ComponentCount; ++c) {
            const Report& report = components.report(Component(c));
            if (report.isLoaded() && !report.trace().pages.empty() &&
                QFileInfo(report.reportTemplate()->fileName).completeBaseName() ==
                    QLatin1String(job.file))
                return &report;
        }
        return nullptr;
    }

    QTemporaryDir dir;
    ScopedRecordingDialogs dialogs;
    NullWaitWindow wait;
    SettingsModel model;
    Settings& settings = model.edit();
    ReportComponents components;
    FillContext context{&components.dataSet(), nullptr, {}};
    std::unique_ptr<PrintDispatcher> dispatcher;
    RunFlags savedRun;
};

} // namespace klb::testing
