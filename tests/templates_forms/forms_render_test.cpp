// The AR, content-declaration and simplified-DANFE templates, rendered for real: every one loads,
// prints two sample records to PDF with the expected number of pages, shows both addressees in
// the PDF text, and carries a tracking or access-key barcode that reads back from a page image.

#include "intake/PrintRecord.h"
#include "report/Report.h"
#include "report/ReportDataSource.h"
#include "report/SdfDataSet.h"

#include <ZXing/ReadBarcode.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using klb::pf::Field;

enum class Check { Tracking, AccessKey, None };

struct FormCase {
    const char* file;
    int perPage; // records on one sheet
    Check barcode;
};

const FormCase kForms[] = {
    {"AR.lrf", 3, Check::Tracking},
    {"ARCompacto.lrf", 2, Check::Tracking},
    {"ARCompacto10x15.lrf", 1, Check::Tracking},
    {"ARDigital2Digitos.lrf", 3, Check::Tracking},
    {"ARDigital3Digitos.lrf", 3, Check::Tracking},
    {"ARDigitalCompacto2Digitos.lrf", 2, Check::Tracking},
    {"ARDigitalCompacto3Digitos.lrf", 2, Check::Tracking},
    {"ARDigitalIntegrado2Digitos.lrf", 1, Check::Tracking},
    {"ARDigitalIntegrado3Digitos.lrf", 1, Check::Tracking},
    {"AREletronico10x15.lrf", 1, Check::Tracking},
    {"ARIntegrado.lrf", 1, Check::Tracking},
    {"ARe3xFolha.lrf", 3, Check::Tracking},
    {"ARe3xFolhaIntegrado.lrf", 3, Check::Tracking},
    {"DeclaracaoConteudo15.lrf", 1, Check::None},
    {"DeclaracaoConteudoIntegrado4Folha.lrf", 2, Check::Tracking},
    {"DeclaracaoConteudoIntegradoMercadoLivre.lrf", 1, Check::Tracking},
    {"DeclaracaoConteudoZebra.lrf", 1, Check::None},
    {"DeclaracaoConteudo_v2.lrf", 1, Check::None},
    {"MiniDanfe10x10.lrf", 1, Check::AccessKey},
    {"MiniDanfe10x15.lrf", 1, Check::AccessKey},
    {"MiniDanfe4xFolha.lrf", 4, Check::AccessKey},
    {"MiniDanfe6xFolha.lrf", 6, Check::AccessKey},
    {"MiniDanfeIntegrado10x10.lrf", 1, Check::AccessKey},
    {"MiniDanfeIntegrado10x15.lrf", 1, Check::AccessKey},
    {"MiniDanfeIntegrado4xFolha.lrf", 4, Check::AccessKey},
    {"MiniDanfeIntegrado6xFolha.lrf", 6, Check::AccessKey},
    {"MiniDanfeIntegradoItens10x15.lrf", 1, Check::AccessKey},
    {"MiniDanfeIntegradoItens4xFolha.lrf", 4, Check::AccessKey},
    {"MiniDanfeItens10x15.lrf", 1, Check::AccessKey},
    {"MiniDanfeItens4xFolha.lrf", 4, Check::AccessKey},
};

// Two shipments as the reader writes them: the second with long texts and a full item list.
klb::PrintRecord sampleRecord(int which) {
    klb::PrintRecord r;
    const bool first = which == 0;
    r[Field::tip_rel] = first ? "5" : "2";
    r[Field::rem_nom] = first ? "Papelaria Horizonte Ltda" : "Casa das Ferramentas Sao Joao";
    r[Field::rem_log] = "AV. PAULISTA";
    r[Field::rem_nro] = "1578";
    r[Field::rem_cpl] = "Sala 12";
    r[Field::rem_brr] = "Bela Vista";
    r[Field::rem_cid] = "São Paulo";
    r[Field::rem_cep] = "01310200";
    r[Field::rem_uf] = "SP ";
    r[Field::rem_doc] = "12.345.678/0001-90";
    r[Field::rem_ie] = "110.042.490.114";
    r[Field::des_nom] = first ? "Mariana Quintela Borges" : "Joaquim Ferreira Lopes";
    r[Field::des_log] =
        first ? "RUA DAS FLORES, 12" : "AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK, 4500";
    r[Field::des_cpl] = first ? "Apto 31" : "Bloco B Conjunto 1203";
    r[Field::des_brr] = first ? "Jardim Botânico" : "Itaim Bibi";
    r[Field::des_cid] = first ? "Curitiba" : "São José dos Campos";
    r[Field::des_uf] = first ? "PR" : "SP";
    r[Field::des_cep] = first ? "80210090" : "12245000";
    r[Field::des_doc] = first ? "123.456.789-09" : "98.765.432/0001-10";
    r[Field::ect_reg] = first ? "PD325270157BR" : "OB123456785BR";
    r[Field::ect_adc] = first ? "AR MP" : "e-AR VD";
    r[Field::MP] = first ? "MP" : "";
    r[Field::sigla_AD] = first ? "ABC" : "AB";
    r[Field::ser_dsc] = first ? "SEDEX CONTRATO AG" : "PAC CONTRATO AG";
    r[Field::ctt_nro] = "9912345678";
    r[Field::nom_acf] = "AC CENTRAL DE CURITIBA";
    r[Field::sto_mcu] = "00012345";
    r[Field::dta_ar] = "12/12/2026";
    r[Field::vol_pos] = "1";
    r[Field::vol_qtd] = "1";
    r[Field::vol_pes] = "850";
    r[Field::vol_obs1] = first ? "Frágil" : "Entregar em horário comercial";
    r[Field::conteudo] = "Material de escritório";
    r[Field::not_num] = first ? "123456" : "7654321";
    r[Field::not_ser] = "1";
    r[Field::not_vlr] = first ? "1.234,50" : "98.765,43";
    r[Field::nro_pedido] = "PED4521";
    r[Field::data_notafiscal] = "11/12/2026";
    r[Field::protocolo_autorizacao] = "135260000123456 11/12/2026 14:32:10";
    r[Field::chave_acesso] = first ? "35261212345678000190550010001234561000012345"
                                   : "41261298765432000110550020076543211987654321";
    r[Field::obs_notafiscal] = "Documento emitido por ME ou EPP optante pelo Simples Nacional.";
    r[Field::SimboloRemessa] = first ? "Expressa.png" : "Standard.png";
    const int items = first ? 3 : 25;
    for (int n = 1; n <= items; ++n) {
        r[klb::pf::discQuantity(n)] = QString::number(n % 4 + 1);
        r[klb::pf::discDescription(n)] =
            n == 2 && !first ? QString("Jogo De Chaves Combinadas Em Aco Cromo Vanadio Com "
                                       "Estojo Plastico Reforcado E Alca, 12 Pecas")
                             : QString("Item De Teste Numero %1").arg(n);
        r[klb::pf::discValue(n)] = QString("%1,90").arg(n * 10);
        r[klb::pf::discWeight(n)] = "100";
    }
    r[Field::disc_total_qntd] = first ? "9" : "63";
    r[Field::disc_total_valor] = first ? "64,70" : "3.272,50";
    r[Field::disc_total_peso] = first ? "0,300" : "2,500";
    return r;
}

QString csvLine(const klb::PrintRecord& record) {
    QString line;
    for (const QString& value : record)
        line += value + u';';
    return line;
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page is read in overlapping tiles: the reader asserts when one image holds the same
// linear symbol twice (a label and its AR both carry the tracking code). At 200 dpi a tile of
// 900 x 300 pixels holds one symbol of a row, and every symbol is whole in at least one tile.
std::vector<std::string> decodedTexts(const QString& pngFile) {
    const QImage image = QImage(pngFile).convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code128);
    hints.setTryHarder(true);
    constexpr int tileWidth = 900, tileHeight = 300;
    std::vector<std::string> texts;
    for (int top = 0; top < image.height(); top += tileHeight / 2) {
        for (int left = 0; left < image.width(); left += tileWidth / 2 - 50) {
            const int width = std::min(tileWidth, image.width() - left);
            const int height = std::min(tileHeight, image.height() - top);
            const ZXing::ImageView view(image.constScanLine(top) + left, width, height,
                                        ZXing::ImageFormat::Lum, int(image.bytesPerLine()));
            for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
                texts.push_back(QString::fromStdWString(result.text()).toStdString());
            if (left + width >= image.width())
                break;
        }
    }
    return texts;
}

class FormsRender : public ::testing::TestWithParam<FormCase> {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const QString csv = dir_->filePath("ImpKlb.csv");
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int n = 0; n < 2; ++n)
            file.write((csvLine(sampleRecord(n)) + "\r\n").toUtf8());
        file.close();
        data_ = new klb::SdfDataSet(klb::printRecordFieldNames());
        data_->setFileName(csv);
        data_->open();
    }
    static void TearDownTestSuite() {
        delete data_;
        delete dir_;
    }

    static QString templatePath(const char* file) {
        return QString(KLB_SOURCE_DIR) + "/assets/relatorios/" + file;
    }

    static QTemporaryDir* dir_;
    static klb::SdfDataSet* data_;
};

QTemporaryDir* FormsRender::dir_ = nullptr;
klb::SdfDataSet* FormsRender::data_ = nullptr;

TEST_P(FormsRender, PrintsBothRecordsWithReadableBarcode) {
    const FormCase& form = GetParam();
    klb::Report report(form.file);
    ASSERT_NO_THROW(report.loadFromFile(templatePath(form.file)));
    klb::ReportDataSource source(data_);
    report.setDataSource(&source);
    ASSERT_TRUE(report.prepareReport()) << report.errorString().toStdString();
    const int pages = (2 + form.perPage - 1) / form.perPage;
    EXPECT_EQ(report.preparedPages().count(), pages);

    // Rendered pages go to a folder under the build tree, so they can be looked at.
    const QString outDir = QString(KLB_BINARY_DIR) + "/templates_forms";
    QDir().mkpath(outDir);
    const QString base = outDir + "/" + QString(form.file).chopped(4);
    report.exportToPdf(base + ".pdf");
    EXPECT_TRUE(
        run("pdfinfo", {base + ".pdf"}).contains(QString("Pages:           %1").arg(pages)));

    const QString text = run("pdftotext", {"-layout", base + ".pdf", "-"});
    for (int n = 0; n < 2; ++n)
        EXPECT_TRUE(text.contains(sampleRecord(n)[Field::des_nom])) << "record " << n;

    if (form.barcode == Check::None)
        return;
    run("pdftoppm",
        {"-r", "200", "-f", "1", "-l", "1", "-singlefile", "-gray", "-png", base + ".pdf", base});
    const auto texts = decodedTexts(base + ".png");
    const Field field = form.barcode == Check::Tracking ? Field::ect_reg : Field::chave_acesso;
    const std::string expected = sampleRecord(0)[field].toStdString();
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end())
        << "no Code128 reads " << expected;
}

INSTANTIATE_TEST_SUITE_P(Templates, FormsRender, ::testing::ValuesIn(kForms), [](const auto& info) {
    QString name = QString(info.param.file).chopped(4);
    name.remove(u'_');
    return name.toStdString();
});

} // namespace
