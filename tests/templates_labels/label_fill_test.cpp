// The label templates with the station's own fill handlers, as a print job runs them: the
// symbol pictures and the 2D symbol from the program folder, the new models' neighbour
// delivery, and the barcodes still readable where the handlers left them.

#include "intake/PrintRecord.h"
#include "layouts/FillHandlers.h"
#include "layouts/ImageNaming.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "report/Report.h"
#include "report/ReportDataSource.h"
#include "report/SdfDataSet.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// The same code is the record's ect_reg, the name of the saved symbol file, and a Code128 that the
// page must carry.
const QString trackingCode = QStringLiteral("PD325270157BR");
// Written as des_cep and checked as a Code128 of its own.
const QString addresseeCep = QStringLiteral("80010000");
// Written as cod_rast; on the 4-up sheets listed in the test it must appear as text.
const QString shipperCode = QStringLiteral("SK325270157");
// The DataMatrix saved as the record's symbol carries this text, padded with 120 '3' characters,
// and the symbol decoded from the page must equal it exactly.
const QString symbolPayload =
    QStringLiteral("80010000001230131010000012PD325270157BR") + QString(120, QLatin1Char('3'));

// A SEDEX parcel for delivery at the neighbour's, with a contract.
QString recordLine() {
    // Only these fields are set; every other column of the record stays empty.
    const QList<std::pair<const char*, QString>> fields = {
        {"tip_rel", "1"},
        {"rem_nom", "Loja Exemplo Comercio Ltda"},
        {"rem_log", "Avenida Paulista"},
        {"rem_nro", "1000"},
        {"rem_cid", "São Paulo"},
        {"rem_cep", "01310100"},
        {"rem_uf", "SP "},
        {"des_nom", "Mariana Albuquerque"},
        {"des_log", "RUA DAS FLORES, 12"},
        {"des_cpl", "Apto 3"},
        {"des_brr", "Centro"},
        {"des_cid", "Curitiba"},
        {"des_uf", "PR"},
        {"des_cep", addresseeCep},
        {"ect_reg", trackingCode},
        {"ect_adc", "AR"},
        {"vol_pos", "1"},
        {"vol_qtd", "1"},
        {"vol_pes", "900"},
        {"ctt_nro", "9912345678"},
        {"ctt_cbo", "2"},
        {"ser_dsc", "SEDEX"},
        {"lumo", "LU123456789BR"},
        {"EtqSigla", "*"},
        {"dta_ar", "12/12/2026"},
        {"ect_srv", "3220"},
        {"SimboloRemessa", "Expressa.png"},
        {"mlivre", "0"},
        {"nro_viz", "Casa 14, Sra. Ana"},
        {"ent_viz", "S"},
        {"cod_rast", shipperCode},
    };
    // The list is sized to the full field count so each value lands at the index
    // printRecordFieldIndex gives its name.
    QStringList values(klb::PrintRecordFieldCount);
    for (const auto& [name, value] : fields)
        values[klb::printRecordFieldIndex(QLatin1String(name))] = value;
    // Fields are joined by ';' and the line ends with a ';' and CRLF, making one CSV line.
    return values.join(QLatin1Char(';')) + QStringLiteral(";\r\n");
}

// The program folder of a station: the pictures installed in img/ and the record's 2D symbol
// in TempDM/, as the barcode preparation leaves it. Settings and folder go back afterwards.
class StationFolder {
public:
    // The run flags are saved before offlineMode changes, so the destructor can restore them. The
    // program folder is set before barcodeImageFolder and barcodeImagePath are asked for, so the
    // symbol lands in the station folder.
    StationFolder() {
        savedRun_ = klb::runFlags();
        klb::setProgramFolder(dir_.path());
        klb::runFlags().offlineMode = true; // no logo downloads
        const QDir pictures(QStringLiteral(KLB_SOURCE_DIR "/assets/img"));
        QDir(dir_.path()).mkpath(QStringLiteral("img"));
        for (const QString& file : pictures.entryList(QDir::Files))
            QFile::copy(pictures.filePath(file), dir_.filePath(QStringLiteral("img/") + file));
        QDir().mkpath(klb::barcodeImageFolder());
        // The symbol is saved as a BMP under the name barcodeImagePath gives for the tracking
        // code, where the handler loads it during preparation.
        symbolImage().save(klb::barcodeImagePath(trackingCode), "BMP");
    }
    // The temporary folder is removed after this body, when dir_ is destroyed, so restoring the
    // flags and folder happens first.
    ~StationFolder() {
        klb::runFlags() = savedRun_;
        klb::setProgramFolder({});
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    // One pixel per module with no margin, black on white, matching the bitmaps the preparation
    // leaves.
    static QImage symbolImage() {
        const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::DataMatrix)
                                            .setMargin(0)
                                            .encode(symbolPayload.toStdWString(), 0, 0);
        QImage image(matrix.width(), matrix.height(), QImage::Format_RGB32);
        for (int y = 0; y < matrix.height(); ++y)
            for (int x = 0; x < matrix.width(); ++x)
                image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        return image;
    }

    QTemporaryDir dir_;
    klb::RunFlags savedRun_;
};

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns the distinct texts of every symbol of one format found in the image. The view reads the
// bytes as 8-bit luminance with QImage's padded row stride, so callers must pass a Grayscale8
// image.
std::set<QString> decode(const QImage& image, ZXing::BarcodeFormat format) {
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryRotate(false); // zxing 1.4 asserts when it merges rotated 1D finds
    hints.setTryDownscale(false);
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                                ZXing::ImageFormat::Lum, int(image.bytesPerLine()));
    std::set<QString> texts;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
        texts.insert(QString::fromStdWString(result.text()));
    return texts;
}

// component is the report name, and fillHandlerFor picks the handler by it.
struct FillCase {
    const char* file;
    const char* component;
    bool neighbourMarks; // the handler shows TitViz and EndViz with the new models
};

const FillCase fillCases[] = {
    {"ZebraLogo.lrf", "ZebraLogo", true},
    {"Ect10x15R2.lrf", "ZebraLogo", true},
    {"Ect10x15M2R2.lrf", "ZebraLogo", true},
    {"Ect10x15.lrf", "ZebraLogo", true},
    {"ZebraMercadoEnvios.lrf", "ZebraLogo", true},
    {"ZebraLogoATM.lrf", "ZebraLogo", true},
    {"ZebraLogoNovoModeloATM.lrf", "ZebraLogo", true},
    {"CartaRegistradaEtiqueta.lrf", "ZebraLogo", true},
    {"CartaRegistrada4xFolha.lrf", "ZebraLogo", true},
    {"ECT4Folha.lrf", "ECT4Folha", true},
    {"Ect4xFolhaR2.lrf", "ECT4Folha", true},
    {"ECT4xFolhaM2R2.lrf", "ECT4Folha", true},
    {"Ect4xFolha.lrf", "ECT4Folha", true},
    {"ECT4FolhaMercadoLivre.lrf", "ECT4Folha", true},
    {"EctCtt10x15.lrf", "DiscConteudo", true},
    {"ZebraMercadoEnviosConteudos.lrf", "DiscConteudo", true},
    {"EctCttCarta.lrf", "DiscConteudo", true},
    {"EctCttCarta15.lrf", "DiscConteudo", true},
    {"EctCtd4xFolha.lrf", "DiscConteudo", true},
    {"Zebra.lrf", "Zebra", false},
    {"Ect10x10R2.lrf", "Zebra", false},
    {"ZebraMercadoLivre.lrf", "Zebra", false},
    {"ECT6Folha.lrf", "ECT6Folha", false},
    {"ECT6FolhaM2R2.lrf", "ECT6Folha", false},
    {"CartaRegistrada6xFolha.lrf", "ECT6Folha", false},
    {"Lumo.lrf", "Lumo", false},
    {"LumoATM.lrf", "Lumo", false},
    {"Lumo4Folha.lrf", "Lumo4Folha", false},
    {"Lumo6Folha.lrf", "Lumo6Folha", false},
    {"EnderecamentoZebra.lrf", "Lumo", false},
    {"EntregaVizinhoZebraR2.lrf", "Lumo", false},
};

class FilledLabel : public testing::TestWithParam<FillCase> {};

TEST_P(FilledLabel, PrintsWhatItsHandlerFillsAndStaysReadable) {
    const FillCase& c = GetParam();
    // Built first, so the program folder, the pictures and the symbol exist before the handler
    // runs. It is restored on every exit from the test, including a failed ASSERT.
    StationFolder station;

    const QString csv = station.path(QStringLiteral("ImpKlb.csv"));
    {
        // The inner scope closes the file, flushing the record before SdfDataSet opens it.
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(recordLine().toUtf8());
    }
    klb::SdfDataSet data(klb::printRecordFieldNames());
    data.setFileName(csv);
    data.open();
    klb::ReportDataSource source(&data);
    klb::LabelOptions labels;
    // The neighbourMarks expectations hold for this choice of the new model without model 2.
    labels.newModel = true;
    labels.newModel2 = false;
    labels.printWeight = true;
    // The context points at data and labels, which must outlive prepareReport.
    const klb::FillContext context{&data, &labels, {}};
    klb::Report report(QLatin1String(c.component));
    report.setDataSource(&source);
    report.setFillHandler(klb::fillHandlerFor(report.name(), context));
    report.loadFromFile(QStringLiteral(KLB_SOURCE_DIR "/assets/relatorios/") +
                        QLatin1String(c.file));
    ASSERT_TRUE(report.prepareReport()) << report.errorString().toStdString();
    const QString pdf = station.path(QStringLiteral("label.pdf"));
    report.exportToPdf(pdf);
    // Looking at the filled labels: KLB_RENDER_DIR=/some/folder keeps a copy of every PDF.
    if (const QString keep = qEnvironmentVariable("KLB_RENDER_DIR"); !keep.isEmpty()) {
        const QString copy =
            QDir(keep).filePath(QLatin1String(c.file) + QStringLiteral(".filled.pdf"));
        QFile::remove(copy);
        // QFile::copy does not overwrite an existing file, hence the remove just before.
        QFile::copy(pdf, copy);
    }

    // Without -layout, the text comes in reading order.
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Mariana Albuquerque")));
    // The 4-up label sheets have no room for the bars of the shipper's code: it prints as text.
    static const QStringList shipperCodeAsText = {
        "CartaRegistrada4xFolha.lrf", "ECT4Folha.lrf",  "Ect4xFolhaR2.lrf",
        "ECT4xFolhaM2R2.lrf",         "Ect4xFolha.lrf", "ECT4FolhaMercadoLivre.lrf"};
    if (shipperCodeAsText.contains(QLatin1String(c.file)))
        EXPECT_TRUE(text.contains(shipperCode)) << "shipper's code";
    // Checked both ways: the neighbour line must appear when marks are expected and must be absent
    // otherwise.
    EXPECT_EQ(text.contains(QStringLiteral("ENTREGA AUTORIZADA NO VIZINHO")),
              c.neighbourMarks ||
                  QLatin1String(c.file).startsWith(QLatin1String("EntregaVizinho")));

    // At 300 dpi, -singlefile writes the first page alone as page.png.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, station.path("page")});
    const QImage page =
        QImage(station.path(QStringLiteral("page.png"))).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(page.isNull());
    const std::set<QString> bars = decode(page, ZXing::BarcodeFormat::Code128);
    // Lumo components skip both Code128 checks.
    const bool lumo = QLatin1String(c.component).startsWith(QLatin1String("Lumo"));
    if (!lumo) {
        EXPECT_TRUE(bars.count(trackingCode)) << "tracking code";
        EXPECT_TRUE(bars.count(addresseeCep)) << "CEP, after the neighbour shift";
    }
    if (const klb::ReportObject* box = report.findObject(QStringLiteral("DataMatrix"))) {
        // The symbol the handler loaded, read where the template put it (4 mm around).
        const klb::PageSetup& setup = report.reportTemplate()->page;
        // Object geometry is relative to the cell, so the page margins are added after conversion
        // from mm to 1/96-inch units. For example, 5 mm gives 5 * 96 / 25.4 ≈ 18.9 units.
        const QPointF cell(setup.marginLeftMm * 96 / 25.4, setup.marginTopMm * 96 / 25.4);
        // 15 units is 15 * 25.4 / 96 ≈ 3.97 mm. Offsetting by the margins alone places the box in
        // the first cell.
        const QRectF area = box->geometry().translated(cell).adjusted(-15, -15, 15, 15);
        // Converts 1/96-inch units to 300 dpi pixels: 96 units become 300 px.
        const double k = 300.0 / 96;
        const QImage symbol = page.copy(QRectF(area.topLeft() * k, area.size() * k).toRect());
        EXPECT_TRUE(decode(symbol, ZXing::BarcodeFormat::DataMatrix).count(symbolPayload));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Labels, FilledLabel, testing::ValuesIn(fillCases),
    [](const testing::TestParamInfo<FillCase>& info) {
        // Test names are the file name before its first dot, so "Ect10x15R2.lrf" becomes
        // Ect10x15R2.
        return QString::fromLatin1(info.param.file).section(QLatin1Char('.'), 0, 0).toStdString();
    });

} // namespace
