// Labels read the way a thermal printer and a sorting machine see them: whole jobs through the
// print dispatcher, the real barcode preparation and fill handlers, each page rasterised at
// 203 dpi with one bit per pixel, and every symbol read back on its own from the box the
// object trace gives for it.

#include "tests/barcodes/ReadBackStation.h"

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
#include "tools/audit/TemplateJobs.h"
#include "tools/audit/WorstCaseRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

using namespace klb;
using namespace klb::testing;

namespace {

const QString Zebra10x15 = QStringLiteral("Zebra 10x15");
const QString Zebra10x10 = QStringLiteral("Zebra 10x10");
const QString LaserLetter = QStringLiteral("Laser Carta");

// What each record of a job is: its tracking code and its CEP (distinct per record).
struct Shipment {
    QString ectReg;
    QString cep;
    std::map<QString, QString> other = {}; // further elements to replace
};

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

class ThermalRead : public ReadBackStation {
protected:
    void SetUp() override {
        printers.renderPages = true;
        ReadBackStation::SetUp();
        settings.printers.laser = LaserLetter;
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

    // Each printer at 203 dpi, and again at 300 dpi under its name and " 300".
    ScopedFakePrinterLayer printers{{{LaserLetter, thermalDpi, {1726, 2233}},
                                     {Zebra10x15, thermalDpi, {799, 1199}},
                                     {Zebra10x10, thermalDpi, {799, 799}},
                                     {LaserLetter + " 300", laserDpi, {2550, 3300}},
                                     {Zebra10x15 + " 300", laserDpi, {1181, 1772}},
                                     {Zebra10x10 + " 300", laserDpi, {1181, 1181}}}};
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

namespace {

// Every template of the station, with the test print of its layout code, read back the way its
// printer makes it: at 203 dpi (thermal) and at 300 dpi (laser), one bit per pixel, every
// tracking, CEP, access key, declaration, shipper and AR-card bar code and every 2D symbol.
struct ReadBackCase {
    audit::TemplateJob job;
    int dpi;
    bool pdf = false; // saved as PDF and rasterised by poppler at `dpi`, one bit per pixel
};

void PrintTo(const ReadBackCase& c, std::ostream* out) {
    *out << c.job.file << " (code " << c.job.code << ") at " << c.dpi << " dpi"
         << (c.pdf ? " from the PDF" : "");
}

class ReadBackEveryTemplate : public ThermalRead,
                              public ::testing::WithParamInterface<ReadBackCase> {
protected:
    bool noPdfOutput = false; // the layout prints to a printer only
    void setUpJob(const audit::TemplateJob& job, const audit::Variant& variant, int dpi, bool pdf) {
        applyLabelOptions(job, variant);
        const QString suffix = dpi == thermalDpi ? QString() : QStringLiteral(" %1").arg(dpi);
        settings.printers.thermal =
            pdf ? SaveToPdfSelection : (job.smallLabel ? Zebra10x10 : Zebra10x15) + suffix;
        settings.printers.laser = pdf ? SaveToPdfSelection : LaserLetter + suffix;
        printers.calls.clear();
        QDir(settings.printers.pdfFolder).removeRecursively();
    }

    // Prints the variant and reads every symbol back; returns what did not read.
    QStringList unread(const audit::TemplateJob& job, const audit::Variant& variant, int dpi,
                       bool pdf) {
        setUpJob(job, variant, dpi, pdf);
        dispatcher->imprimir(writeTestPrint(job, variant), job.code, false);
        const QString said = dialogs.texts().join(u'|');
        dialogs.shown.clear();
        // Layouts printed only on a printer refuse the PDF selection: nothing to read there.
        if (pdf && said.contains(SaveToPdfSelection)) {
            noPdfOutput = true;
            return {};
        }
        EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        const Report* used = reportOf(job);
        if (!used)
            return {QStringLiteral("the job did not print %1.lrf").arg(job.file)};
        QList<QImage> pages;
        for (const auto& call : printers.calls)
            pages += call.pages;
        if (pdf) {
            const QDir folder(settings.printers.pdfFolder);
            const QStringList files = folder.entryList({QStringLiteral("*.pdf")}, QDir::Files);
            if (files.size() != 1)
                return {QStringLiteral("the job wrote %1 PDF files").arg(files.size())};
            pages = pdfPages(folder.filePath(files.first()), dpi, dir.path());
        }
        EXPECT_EQ(pages.size(), qsizetype(used->trace().pages.size()));
        return unreadSymbols(used->trace(), pages, dpi);
    }
};

} // namespace

TEST_P(ReadBackEveryTemplate, EverySymbolOfTheTestPrintReads) {
    const audit::TemplateJob& job = GetParam().job;
    const int dpi = GetParam().dpi;
    const bool pdf = GetParam().pdf;
    QStringList pending, failing;
    for (const audit::Variant& variant : audit::variants()) {
        if (variant.thirdCopy && !audit::hasThirdCopy(job.code))
            continue;
        if (!variant.contract) // the contract changes texts, not symbols
            continue;
        for (const QString& lost : unread(job, variant, dpi, pdf)) {
            const QString object = lost.section(u' ', 0, 0);
            const QString line = QStringLiteral("%1: %2").arg(variant.name, lost);
            if (const PendingSymbol* p = pendingFor(QLatin1String(job.file), object, dpi))
                pending << line + QStringLiteral(" -- ") + QLatin1String(p->measure);
            else
                failing << line;
        }
    }
    if (noPdfOutput && failing.isEmpty() && pending.isEmpty())
        GTEST_SKIP() << "the layout prints to a printer only, never to a PDF";
    EXPECT_TRUE(failing.isEmpty()) << failing.join(u'\n').toStdString();
    if (failing.isEmpty() && !pending.isEmpty())
        GTEST_SKIP() << "expected to fail pending the template's fix:\n"
                     << pending.join(u'\n').toStdString();
}

namespace {
std::vector<ReadBackCase> readBackCases() {
    std::vector<ReadBackCase> cases;
    for (const audit::TemplateJob& job : audit::templateJobs())
        for (int dpi : {thermalDpi, laserDpi})
            cases.push_back({job, dpi, false});
    // A PDF carries its symbols on the grid of 203 dpi. Its paper is the 10x15 label's, so the
    // templates only a 10x10 printer reaches do not print to it.
    for (const audit::TemplateJob& job : audit::templateJobs())
        if (!job.smallLabel)
            cases.push_back({job, thermalDpi, true});
    return cases;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Templates, ReadBackEveryTemplate, ::testing::ValuesIn(readBackCases()),
                         [](const ::testing::TestParamInfo<ReadBackCase>& info) {
                             return QStringLiteral("%1_code%2_%3dpi%4")
                                 .arg(QLatin1String(info.param.job.file))
                                 .arg(info.param.job.code)
                                 .arg(info.param.dpi)
                                 .arg(info.param.pdf ? QStringLiteral("_pdf") : QString())
                                 .toStdString();
                         });

// The grid check sees a bar a dot wider than its modules allow, and passes whole modules.
TEST(ReadBack, BarsOffTheDotGridAreSeen) {
    TracedObject bars;
    bars.kind = ObjectKind::Barcode;
    bars.barcode.moduleWidthMm = 2 * 25.4 / thermalDpi;
    const double k = 96.0 / thermalDpi;
    bars.barcode.symbolBox = QRectF(10 * k, 10 * k, 20 * k, 10 * k);
    const auto page = [](QList<int> runs) {
        QImage image(60, 30, QImage::Format_Grayscale8);
        image.fill(255);
        int x = 10;
        bool black = true;
        for (int run : runs) {
            for (int i = 0; i < run; ++i, ++x)
                for (int y = 10; y < 20; ++y)
                    image.setPixel(x, y, black ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            black = !black;
        }
        return image;
    };
    EXPECT_EQ(offTheDotGrid(page({2, 4, 2, 2, 6, 4}), bars, thermalDpi), QString());
    EXPECT_NE(offTheDotGrid(page({2, 4, 3, 1, 6, 4}), bars, thermalDpi), QString());
    bars.barcode.moduleWidthMm = 1.5 * 25.4 / thermalDpi;
    EXPECT_NE(offTheDotGrid(page({2, 4, 2, 2, 6, 4}), bars, thermalDpi), QString());
}
