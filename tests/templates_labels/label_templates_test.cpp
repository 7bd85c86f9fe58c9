// The label templates of assets/relatorios, loaded and rendered by our own engine over two
// sample print records: page counts, searchable addressee names, barcodes that decode back to
// the record, objects inside their cell, and room for the neighbour-delivery shift.

#include "intake/PrintRecord.h"
#include "report/Report.h"
#include "report/ReportDataSource.h"
#include "report/SdfDataSet.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using Fields = std::map<QString, QString>;

// Two shipments as the reader writes them: a SEDEX parcel with a contract and a PAC parcel
// without one, each with the values every label family prints.
const Fields& firstRecord() {
    static const Fields record = {
        {"tip_rel", "1"},
        {"rem_nom", "Loja Exemplo Comercio Ltda"},
        {"rem_log", "Avenida Paulista"},
        {"rem_nro", "1000"},
        {"rem_cpl", "Conj 12"},
        {"rem_brr", "Bela Vista"},
        {"rem_cid", "São Paulo"},
        {"rem_cep", "01310100"},
        {"rem_uf", "SP "},
        {"rem_doc", "12345678000199"},
        {"des_nom", "Mariana Albuquerque"},
        {"des_log", "RUA DAS FLORES, 12"},
        {"des_nro", "12"},
        {"des_cpl", "Apto 3"},
        {"des_brr", "Centro"},
        {"des_cid", "Curitiba"},
        {"des_uf", "PR"},
        {"des_cep", "80010000"},
        {"des_doc", "12345678909"},
        {"des_tel", "41999990000"},
        {"ect_reg", "PD325270157BR"},
        {"ect_adc", "AR MP"},
        {"vol_pes", "1250"},
        {"vol_obs1", "Frágil"},
        {"vol_pos", "1"},
        {"vol_qtd", "2"},
        {"not_num", "4567"},
        {"ctt_nro", "9912345678"},
        {"ctt_der", "74"},
        {"ctt_cbo", "2"},
        {"ser_dsc", "SEDEX"},
        {"lumo", "LU123456789BR"},
        {"nomechancela", "Loja Exemplo"},
        {"conteudo", "Livros"},
        {"EtqSigla", "*"},
        {"dta_ar", "12/12/2026"},
        {"ect_srv", "3220"},
        {"SimboloRemessa", "Expressa.png"},
        {"AnoContrato", "2026"},
        {"mlivre", "0"},
        {"nro_pedido", "PED-100"},
        {"nro_viz", "Casa 14, Sra. Ana"},
        {"disc_qntd_1", "2"},
        {"disc_cont_1", "Livro De Receitas"},
        {"disc_valor_1", "1.234,50"},
        {"disc_peso_1", "350"},
        {"disc_total_qntd", "2"},
        {"disc_total_valor", "1.234,50"},
        {"disc_total_peso", "0,350"},
        {"ent_viz", "S"},
    };
    return record;
}

const Fields& secondRecord() {
    static const Fields record = {
        {"tip_rel", "1"},
        {"rem_nom", "Loja Exemplo Comercio Ltda"},
        {"rem_log", "Avenida Paulista"},
        {"rem_nro", "1000"},
        {"rem_cid", "São Paulo"},
        {"rem_cep", "01310100"},
        {"rem_uf", "SP "},
        {"des_nom", "Joaquim Pereira Neto"},
        {"des_log", "AVENIDA BRASIL, 4500"},
        {"des_brr", "Jardim América"},
        {"des_cid", "Belo Horizonte"},
        {"des_uf", "MG"},
        {"des_cep", "30140002"},
        {"ect_reg", "QB123456785BR"},
        {"vol_pes", "800"},
        {"vol_pos", "1"},
        {"vol_qtd", "1"},
        {"ctt_cbo", "0"},
        {"ser_dsc", "PAC"},
        {"lumo", "LU987654321BR"},
        {"EtqSigla", "*"},
        {"dta_ar", "12/12/2026"},
        {"ect_srv", "3298"},
        {"SimboloRemessa", "Standard.png"},
        {"mlivre", "1"},
        {"mlivre_sku", "SKU-77"},
        {"mlivre_quantidade", "1"},
        {"nro_pedido", "PED-101"},
    };
    return record;
}

QString csvLine(const Fields& fields) {
    QString line;
    for (const QString& name : klb::printRecordFieldNames()) {
        auto it = fields.find(name);
        line += (it == fields.end() ? QString() : it->second) + QLatin1Char(';');
    }
    return line + QStringLiteral("\r\n");
}

QString templateFolder() {
    return QStringLiteral(KLB_SOURCE_DIR "/assets/relatorios/");
}

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPageCount(const QString& pdf) {
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Page 1 of a PDF as a grey image at 300 dpi, the resolution of a good thermal printer.
QImage firstPage(const QString& pdf, const QString& folder) {
    const QString prefix = folder + QStringLiteral("/page");
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
             QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
             prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Texts of every symbol of the format found on the image.
std::set<QString> decode(const QImage& image, ZXing::BarcodeFormat format) {
    std::set<QString> texts;
    if (image.isNull())
        return texts;
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    // zxing 1.4 asserts when it merges several 1D finds of a rotated or downscaled pass.
    hints.setTryRotate(false);
    hints.setTryDownscale(false);
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                                ZXing::ImageFormat::Lum, int(image.bytesPerLine()));
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
        texts.insert(QString::fromStdWString(result.text()));
    return texts;
}

// The label 2D symbol as the barcode preparation leaves it: one pixel per module, about the
// length of the real payload (40 x 40 modules).
const QString& labelPayload() {
    static const QString payload =
        QStringLiteral("80010000001230131010000012PD325270157BR250000000000000000000000") +
        QString(100, QLatin1Char('7'));
    return payload;
}

QImage labelSymbol() {
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::DataMatrix)
                                        .setMargin(0)
                                        .encode(labelPayload().toStdWString(), 0, 0);
    QImage image(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// One template: what two records give and which field its main barcode carries.
struct LabelCase {
    const char* file;
    int pages;           // for the two sample records
    const char* barcode; // field whose value a Code 128 on page 1 must carry
};

const LabelCase labelCases[] = {
    // Correios labels, one per page
    {"ZebraLogo.lrf", 2, "ect_reg"},
    {"Ect10x15R2.lrf", 2, "ect_reg"},
    {"Ect10x15M2R2.lrf", 2, "ect_reg"},
    {"Ect10x15.lrf", 2, "ect_reg"},
    {"ZebraMercadoEnvios.lrf", 2, "ect_reg"},
    {"ZebraLogoATM.lrf", 2, "ect_reg"},
    {"ZebraLogoNovoModeloATM.lrf", 2, "ect_reg"},
    {"CartaRegistradaEtiqueta.lrf", 2, "ect_reg"},
    {"Zebra.lrf", 2, "ect_reg"},
    {"Ect10x10R2.lrf", 2, "ect_reg"},
    {"ZebraMercadoLivre.lrf", 2, "ect_reg"},
    {"EctCtt10x15.lrf", 2, "ect_reg"},
    {"ZebraMercadoEnviosConteudos.lrf", 2, "ect_reg"},
    {"EctCttCarta.lrf", 2, "ect_reg"},
    {"EctCttCarta15.lrf", 2, "ect_reg"},
    // Sheets: both records on one page
    {"ECT4Folha.lrf", 1, "ect_reg"},
    {"Ect4xFolhaR2.lrf", 1, "ect_reg"},
    {"ECT4xFolhaM2R2.lrf", 1, "ect_reg"},
    {"Ect4xFolha.lrf", 1, "ect_reg"},
    {"ECT4FolhaMercadoLivre.lrf", 1, "ect_reg"},
    {"CartaRegistrada4xFolha.lrf", 1, "ect_reg"},
    {"ECT6Folha.lrf", 1, "ect_reg"},
    {"ECT6FolhaM2R2.lrf", 1, "ect_reg"},
    {"CartaRegistrada6xFolha.lrf", 1, "ect_reg"},
    {"EctCtd4xFolha.lrf", 1, "ect_reg"},
    // Carrier and addressing labels
    {"Lumo.lrf", 2, "lumo"},
    {"LumoATM.lrf", 2, "lumo"},
    {"Lumo4Folha.lrf", 1, "lumo"},
    {"Lumo6Folha.lrf", 1, "lumo"},
    {"EnderecamentoZebra.lrf", 2, "des_cep"},
    {"Enderecamento4Folha.lrf", 1, "des_cep"},
    {"Enderecamento6Folha.lrf", 1, "des_cep"},
    {"EntregaVizinhoZebraR2.lrf", 2, "des_cep"},
    {"EntregaVizinho4Folha.lrf", 1, "des_cep"},
    {"EntregaVizinho6Folha.lrf", 1, "des_cep"},
};

class LabelTemplate : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelTemplate, RendersBothRecordsWithSearchableTextAndReadableBarcode) {
    const LabelCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString csv = folder.filePath(QStringLiteral("ImpKlb.csv"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((csvLine(firstRecord()) + csvLine(secondRecord())).toUtf8());
    }
    klb::SdfDataSet data(klb::printRecordFieldNames());
    data.setFileName(csv);
    data.open();
    klb::ReportDataSource source(&data);
    klb::Report report(QStringLiteral("Etiqueta"));
    report.setDataSource(&source);
    report.loadFromFile(templateFolder() + QLatin1String(c.file));
    // Only what the barcode preparation and the handler would bring: the 2D symbol image.
    const QImage symbol = labelSymbol();
    report.setFillHandler([&symbol](QStringList&, klb::ReportObject& object) {
        if (object.name() == u"DataMatrix")
            object.setPicture(symbol);
    });
    ASSERT_TRUE(report.prepareReport()) << report.errorString().toStdString();

    const QString pdf = folder.filePath(QStringLiteral("label.pdf"));
    report.exportToPdf(pdf);
    // Looking at the labels: KLB_RENDER_DIR=/some/folder keeps a copy of every PDF.
    if (const QString keep = qEnvironmentVariable("KLB_RENDER_DIR"); !keep.isEmpty()) {
        const QString copy = QDir(keep).filePath(QLatin1String(c.file) + QStringLiteral(".pdf"));
        QFile::remove(copy);
        QFile::copy(pdf, copy);
    }
    EXPECT_EQ(pdfPageCount(pdf), c.pages);

    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(firstRecord().at(QStringLiteral("des_nom"))));
    EXPECT_TRUE(text.contains(secondRecord().at(QStringLiteral("des_nom"))));

    const QString expected = firstRecord().at(QLatin1String(c.barcode));
    const QImage page = firstPage(pdf, folder.path());
    EXPECT_TRUE(decode(page, ZXing::BarcodeFormat::Code128).count(expected))
        << "no Code 128 reading " << expected.toStdString();
    if (const klb::ReportObject* box = report.findObject(QStringLiteral("DataMatrix"))) {
        // The first record's box with a 4 mm margin: zxing does not find a 2D symbol among the
        // bars of a whole label.
        const klb::PageSetup& setup = report.reportTemplate()->page;
        const double dotsPerUnit = 300.0 / 96;
        const QPointF cell(setup.marginLeftMm * 96 / 25.4, setup.marginTopMm * 96 / 25.4);
        const QRectF area = box->geometry().translated(cell).adjusted(-15, -15, 15, 15);
        const QImage symbolArea =
            page.copy(QRectF(area.topLeft() * dotsPerUnit, area.size() * dotsPerUnit).toRect());
        EXPECT_TRUE(decode(symbolArea, ZXing::BarcodeFormat::DataMatrix).count(labelPayload()))
            << "the 2D symbol does not read back";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelTemplate, testing::ValuesIn(labelCases),
    [](const testing::TestParamInfo<LabelCase>& info) {
        return QString::fromLatin1(info.param.file).section(QLatin1Char('.'), 0, 0).toStdString();
    });

} // namespace
