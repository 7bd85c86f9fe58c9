// Labels read the way a thermal printer and a sorting machine see them: whole jobs through the
// print dispatcher, the real barcode preparation and fill handlers, each page rasterised at
// 203 dpi with one bit per pixel, and every symbol read back on its own from the box the
// object trace gives for it.

#include "fakes/FakePrinterLayer.h"
#include "fakes/RecordingDialogs.h"
#include "layouts/BarcodeImages.h"
#include "layouts/FillHandlers.h"
#include "layouts/ImageNaming.h"
#include "maintenance/TestFile.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "platform/WaitWindow.h"
#include "print/PrintDispatcher.h"
#include "print/ReportComponents.h"
#include "report/DisplayFormats.h"
#include "report/ObjectTrace.h"
#include "settings/SettingsModel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace klb;

namespace {

const QString Zebra10x15 = QStringLiteral("Zebra 10x15");
const QString Zebra10x10 = QStringLiteral("Zebra 10x10");
const QString LaserLetter = QStringLiteral("Laser Carta 203");
constexpr int thermalDpi = 203;

// What each record of a job is: its tracking code and its CEP (distinct per record).
struct Shipment {
    QString ectReg;
    QString cep;
    std::map<QString, QString> other = {}; // further elements to replace
};

// The page as a thermal head prints it: every pixel black or white.
QImage oneBit(const QImage& page) {
    QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < gray.height(); ++y) {
        uchar* line = gray.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            line[x] = line[x] < 128 ? 0 : 255;
    }
    return gray;
}

// The one symbol in a part of the page; nullopt when nothing reads there.
std::optional<QByteArray> readSymbol(const QImage& page, const QRectF& box,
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

QRectF onPage(const QRectF& units) {
    const double k = thermalDpi / 96.0;
    return QRectF(units.x() * k, units.y() * k, units.width() * k, units.height() * k);
}

struct JobCase {
    const char* name;
    int code;
    QString thermalPrinter;
    bool novosModelos;
    bool mercadoLivre;
    const char* expectedTemplate;
};

class ThermalRead : public ::testing::Test {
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
        printers.renderPages = true;
        stage(QStringLiteral("relatorios"), QStringLiteral("*.lrf"));
        stage(QStringLiteral("img"), QStringLiteral("*"));
        settings.printers.laser = LaserLetter;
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

    // The station's own sample records for the layout code, each with its own CEP and the
    // given tracking codes (and the Mercado Livre mark when asked for).
    QString writeJob(int code, const QList<Shipment>& shipments, bool mercadoLivre) {
        const QString sample = QString::fromLatin1(testFileContent(code, 0));
        QStringList parts = sample.split(QStringLiteral("<RECORD>"));
        EXPECT_GE(parts.size() - 1, shipments.size());
        QString xml = parts.takeFirst();
        for (int i = 0; i < shipments.size(); ++i) {
            QString record = parts.at(i);
            record.replace(QRegularExpression(QStringLiteral("<des_cep>[^<]*</des_cep>")),
                           "<des_cep>" + shipments[i].cep + "</des_cep>");
            record.replace(QRegularExpression(QStringLiteral("<ect_reg>[^<]*</ect_reg>")),
                           "<ect_reg>" + shipments[i].ectReg + "</ect_reg>");
            for (const auto& [name, value] : shipments[i].other)
                record.replace(QRegularExpression("<" + name + ">[^<]*</" + name + ">"),
                               "<" + name + ">" + value.toHtmlEscaped() + "</" + name + ">");
            if (mercadoLivre)
                record.prepend(QStringLiteral("<mlivre>1</mlivre>"));
            xml += QStringLiteral("<RECORD>") + record;
        }
        if (!xml.endsWith(QStringLiteral("</RECORDS>\n")))
            xml += QStringLiteral("</RECORDS>\n");
        const QString path = dir.filePath(QStringLiteral("job.klb"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toLatin1());
        return path;
    }

    // Runs the job and reads every symbol of every page back; returns the texts read per record.
    std::map<int, QList<QByteArray>> printAndRead(const JobCase& job,
                                                  const QList<Shipment>& shipments) {
        settings.printers.thermal = job.thermalPrinter;
        settings.labels.newModel = job.novosModelos;
        dispatcher->imprimir(writeJob(job.code, shipments, job.mercadoLivre), 0, false);
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join(u'|').toStdString();

        const Report* used = nullptr;
        for (int c = 0; c < ComponentCount; ++c)
            if (!components.report(Component(c)).trace().pages.empty())
                used = &components.report(Component(c));
        std::map<int, QList<QByteArray>> read;
        if (!used) {
            ADD_FAILURE() << "nothing was printed";
            return read;
        }
        EXPECT_EQ(QFileInfo(used->reportTemplate()->fileName).fileName(),
                  QString::fromLatin1(job.expectedTemplate));
        QList<QImage> pages;
        for (const auto& call : printers.calls)
            pages += call.pages;
        const ObjectTrace& trace = used->trace();
        EXPECT_EQ(pages.size(), qsizetype(trace.pages.size()));

        for (size_t p = 0; p < trace.pages.size() && p < size_t(pages.size()); ++p) {
            const QImage page = oneBit(pages[qsizetype(p)]);
            for (const TracedObject& object : trace.pages[p].objects) {
                if (!object.visible)
                    continue;
                SCOPED_TRACE(object.name.toStdString() + " on page " + std::to_string(p));
                if (object.kind == ObjectKind::Barcode && object.barcode.drawn) {
                    const TracedBarcode& code = object.barcode;
                    const double quiet = code.quietZoneMm * 96 / 25.4 + 4;
                    const auto text = readSymbol(
                        page, onPage(code.symbolBox.adjusted(-quiet, -quiet, quiet, quiet)),
                        ZXing::BarcodeFormatFromString(code.symbology.toStdString()));
                    EXPECT_EQ(text.value_or("(unread)"), code.payload.toUtf8());
                    if (text)
                        read[object.record] << *text;
                } else if (object.kind == ObjectKind::Picture &&
                           object.picture.pixelSize.width() > 0 && object.name == u"DataMatrix") {
                    const QRectF box = object.picture.imageBox.adjusted(-8, -8, 8, 8);
                    const auto text =
                        readSymbol(page, onPage(box),
                                   ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::QRCode);
                    EXPECT_TRUE(text.has_value());
                    if (text)
                        read[object.record] << *text;
                }
            }
        }
        return read;
    }

    QTemporaryDir dir;
    ScopedFakePrinterLayer printers{{{LaserLetter, thermalDpi, {1726, 2233}},
                                     {Zebra10x15, thermalDpi, {799, 1199}},
                                     {Zebra10x10, thermalDpi, {799, 799}}}};
    ScopedRecordingDialogs dialogs;
    NullWaitWindow wait;
    SettingsModel model;
    Settings& settings = model.edit();
    ReportComponents components;
    FillContext context{&components.dataSet(), nullptr, {}};
    std::unique_ptr<PrintDispatcher> dispatcher;
    RunFlags savedRun;
};

// Whether a label's 2D payload is its own record's: the addressee's CEP leads it and the
// tracking code follows the fixed fields.
bool payloadOf(const QByteArray& payload, const Shipment& shipment) {
    return payload.startsWith(shipment.cep.toLatin1()) &&
           payload.mid(29, shipment.ectReg.size()) == shipment.ectReg.toLatin1();
}

} // namespace

class ThermalReadLabels : public ThermalRead, public ::testing::WithParamInterface<JobCase> {};

// Every tracking, CEP and 2D symbol of the representative label families reads back at 203 dpi
// in one bit per pixel, and carries its own record's data.
TEST_P(ThermalReadLabels, EverySymbolReadsBackAndIsItsOwnRecords) {
    const QList<Shipment> shipments = {
        {QStringLiteral("SS000000015BR"), QStringLiteral("13010011")},
        {QStringLiteral("SS000000025BR"), QStringLiteral("69900000")},
        {QStringLiteral("SS000000035BR"), QStringLiteral("01452001")},
        {QStringLiteral("SS000000045BR"), QStringLiteral("04547130")},
        {QStringLiteral("SS000000055BR"), QStringLiteral("80010000")}};
    const auto read = printAndRead(GetParam(), shipments);
    ASSERT_EQ(read.size(), size_t(shipments.size()));
    for (const auto& [record, texts] : read) {
        const Shipment& own = shipments.at(record);
        EXPECT_TRUE(texts.contains(own.ectReg.toLatin1())) << record;
        bool twoD = false;
        for (const QByteArray& text : texts)
            twoD = twoD || payloadOf(text, own);
        EXPECT_TRUE(twoD) << record;
        for (int other = 0; other < shipments.size(); ++other) {
            if (other == record)
                continue;
            for (const QByteArray& text : texts) {
                EXPECT_FALSE(text.contains(shipments[other].ectReg.toLatin1()) ||
                             text == shipments[other].cep.toLatin1())
                    << record << " carries " << text.constData();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, ThermalReadLabels,
    ::testing::Values(
        JobCase{"10x15", 1, Zebra10x15, false, false, "ZebraLogo.lrf"},
        JobCase{"10x15 new model", 1, Zebra10x15, true, false, "Ect10x15R2.lrf"},
        JobCase{"10x10 new model", 1, Zebra10x10, true, false, "Ect10x10R2.lrf"},
        JobCase{"Mercado Livre 10x10", 1, Zebra10x10, true, true, "ZebraMercadoLivre.lrf"},
        JobCase{"Mercado Envios 10x15", 19, Zebra10x15, false, false, "ZebraMercadoEnvios.lrf"},
        JobCase{"4-up", 9, Zebra10x15, false, false, "ECT4Folha.lrf"},
        JobCase{"6-up new model", 10, Zebra10x15, true, false, "ECT6FolhaM2R2.lrf"}),
    [](const ::testing::TestParamInfo<JobCase>& info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

// Records that share a tracking code, and records without one, each print their own symbol.
void checkOwnSymbols(const std::map<int, QList<QByteArray>>& read,
                     const QList<Shipment>& shipments) {
    for (int record = 0; record < 2; ++record) {
        ASSERT_TRUE(read.count(record)) << record;
        int ownSymbols = 0;
        for (const QByteArray& text : read.at(record)) {
            if (text.size() > 100) {
                EXPECT_TRUE(payloadOf(text, shipments[record])) << text.constData();
                ++ownSymbols;
            }
        }
        EXPECT_EQ(ownSymbols, 1) << record;
    }
    // Without a tracking code the handlers print no 2D symbol; none of another record.
    for (int record = 2; record < 4; ++record) {
        if (!read.count(record))
            continue;
        for (const QByteArray& text : read.at(record)) {
            if (text.size() > 100) {
                EXPECT_TRUE(payloadOf(text, shipments[record])) << text.constData();
            }
        }
    }
}

const QList<Shipment> sharedCodes = {{QStringLiteral("SS000000015BR"), QStringLiteral("01452001")},
                                     {QStringLiteral("SS000000015BR"), QStringLiteral("69900000")},
                                     {QString(), QStringLiteral("13010011")},
                                     {QString(), QStringLiteral("04547130")}};

TEST_F(ThermalRead, LabelsSharingATrackingCodeCarryTheirOwnSymbols) {
    checkOwnSymbols(
        printAndRead({"10x15", 1, Zebra10x15, false, false, "ZebraLogo.lrf"}, sharedCodes),
        sharedCodes);
}

TEST_F(ThermalRead, SheetCellsSharingATrackingCodeCarryTheirOwnSymbols) {
    checkOwnSymbols(
        printAndRead({"4-up", 9, Zebra10x15, false, false, "ECT4Folha.lrf"}, sharedCodes),
        sharedCodes);
}

// Names that look like field references are the addressee's data, not template: they print as
// the record has them, on the label and in no other field's place.
TEST_F(ThermalRead, HostileRecordValuesPrintAsTheyAre) {
    const QList<Shipment> shipments = {{QStringLiteral("SS000000015BR"),
                                        QStringLiteral("01452001"),
                                        {{QStringLiteral("des_nom"), QStringLiteral("[rem_nom]")},
                                         {QStringLiteral("des_log"), QStringLiteral("[ect_reg]")},
                                         {QStringLiteral("des_brr"), QStringLiteral("[PAGE#]")}}}};
    printAndRead({"10x15", 1, Zebra10x15, false, false, "ZebraLogo.lrf"}, shipments);
    const Report& report = components.report(Component::ZebraLogo);
    ASSERT_EQ(report.trace().pages.size(), 1u);
    QString addressee;
    QStringList page;
    for (const TracedObject& object : report.trace().pages[0].objects) {
        if (!object.visible || object.kind != ObjectKind::Memo)
            continue;
        page << object.memo.text;
        if (object.name == u"txtDestinatario")
            addressee = object.memo.text;
    }
    EXPECT_TRUE(addressee.contains(QStringLiteral("[rem_nom]")));
    EXPECT_FALSE(addressee.contains(QStringLiteral("TARVOS"))) << addressee.toStdString();
    // The reader writes the street in capitals; it stays a bracketed name all the same.
    for (const char* value : {"[rem_nom]", "[ect_reg]", "[PAGE#]"})
        EXPECT_TRUE(page.join(u'|').contains(QLatin1String(value), Qt::CaseInsensitive)) << value;
}
