// The AR, content-declaration and simplified-DANFE templates, rendered for real: every one loads,
// prints two sample records to PDF with the expected number of pages, shows both addressees in
// the PDF text, and carries a tracking or access-key barcode that reads back from a page image.

#include "tests/templates_forms/FormsTestSupport.h"

#include "intake/PrintRecord.h"
#include "report/Report.h"
#include "report/ReportDataSource.h"
#include "report/SdfDataSet.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using klb::pf::Field;

// Chooses the barcode the first page image must carry. Tracking looks for the first record's
// ect_reg, AccessKey for its chave_acesso, and None skips rendering and decoding the page image.
enum class Check { Tracking, AccessKey, None };

// One template under test. perPage sets the expected page count and items sets the item-row check.
struct FormCase {
    const char* file;
    int perPage; // records on one sheet
    Check barcode;
    // Zero skips the item check; a positive value n expects item n in the text and not item n + 1.
    int items = 0; // content item rows the form prints (the second record has 25)
};

// Each entry becomes one parameterised test, named after its file by the generator at the end of
// the file.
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
    {"DeclaracaoConteudo15.lrf", 1, Check::None, 25},
    {"DeclaracaoConteudoIntegrado4Folha.lrf", 2, Check::Tracking, 5},
    {"DeclaracaoConteudoIntegradoMercadoLivre.lrf", 1, Check::Tracking, 20},
    {"DeclaracaoConteudoZebra.lrf", 1, Check::None, 5},
    {"DeclaracaoConteudo_v2.lrf", 1, Check::None, 20},
    {"MiniDanfe10x10.lrf", 1, Check::AccessKey},
    {"MiniDanfe10x15.lrf", 1, Check::AccessKey},
    {"MiniDanfe4xFolha.lrf", 4, Check::AccessKey},
    {"MiniDanfe6xFolha.lrf", 6, Check::AccessKey},
    {"MiniDanfeIntegrado10x10.lrf", 1, Check::AccessKey},
    {"MiniDanfeIntegrado10x15.lrf", 1, Check::AccessKey},
    {"MiniDanfeIntegrado4xFolha.lrf", 4, Check::AccessKey},
    {"MiniDanfeIntegrado6xFolha.lrf", 6, Check::AccessKey},
    {"MiniDanfeIntegradoItens10x15.lrf", 1, Check::AccessKey, 8},
    {"MiniDanfeIntegradoItens4xFolha.lrf", 4, Check::AccessKey, 8},
    {"MiniDanfeItens10x15.lrf", 1, Check::AccessKey, 10},
    {"MiniDanfeItens4xFolha.lrf", 4, Check::AccessKey, 8},
};

// Only standard output is returned, after up to 30 s; the exit code is never checked, so a failing
// tool shows up as a failed contains or find in the caller.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class FormsRender : public ::testing::TestWithParam<FormCase> {
protected:
    // The sample records are opened once and shared by every case. The data set is deleted before
    // the temporary folder whose CSV it reads.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        // release() hands ownership to the static raw pointer, which TearDownTestSuite deletes.
        data_ = klb::test::openSampleRecords(dir_->filePath("ImpKlb.csv")).release();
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
    // Ceiling division of the two sample records over perPage. For example, perPage 1 gives (2 +
    // 0) / 1 = 2 pages, and perPage 3 gives (2 + 2) / 3 = 1 page.
    const int pages = (2 + form.perPage - 1) / form.perPage;
    EXPECT_EQ(report.preparedPages().count(), pages);

    // Rendered pages go to a folder under the build tree, so they can be looked at.
    const QString outDir = QString(KLB_BINARY_DIR) + "/templates_forms";
    QDir().mkpath(outDir);
    // chopped(4) drops ".lrf", so "AR.lrf" writes AR.pdf here and AR.png later.
    const QString base = outDir + "/" + QString(form.file).chopped(4);
    report.exportToPdf(base + ".pdf");
    // The expected string copies pdfinfo's padding after "Pages:" exactly, so any other spacing
    // fails the match.
    EXPECT_TRUE(
        run("pdfinfo", {base + ".pdf"}).contains(QString("Pages:           %1").arg(pages)));

    const QString text = run("pdftotext", {"-layout", base + ".pdf", "-"});
    // Finding both addressee names shows that both records reached the PDF.
    for (int n = 0; n < 2; ++n)
        EXPECT_TRUE(text.contains(klb::test::sampleRecord(n)[Field::des_nom])) << "record " << n;

    // Items 1 to the form's last row print, the next one does not.
    if (form.items > 0) {
        const QString item = QStringLiteral("Item De Teste Numero %1");
        // For example, with items 25 the text must show "Item De Teste Numero 25" but not "Item De
        // Teste Numero 26".
        EXPECT_TRUE(text.contains(item.arg(form.items)));
        EXPECT_FALSE(text.contains(item.arg(form.items + 1)));
    }

    if (form.barcode == Check::None)
        return;
    // Only page 1 is rendered, at 200 dpi in gray. -singlefile makes pdftoppm write base + ".png"
    // with no page suffix, which is the name opened next.
    run("pdftoppm",
        {"-r", "200", "-f", "1", "-l", "1", "-singlefile", "-gray", "-png", base + ".pdf", base});
    const auto texts =
        klb::test::decodedTexts(QImage(base + ".png"), ZXing::BarcodeFormat::Code128, {900, 300});
    // Record 0 is the one expected, because the first record always prints on page 1.
    const Field field = form.barcode == Check::Tracking ? Field::ect_reg : Field::chave_acesso;
    const std::string expected = klb::test::sampleRecord(0)[field].toStdString();
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end())
        << "no Code128 reads " << expected;
}

// Names drop the extension and underscores, so "DeclaracaoConteudo_v2.lrf" becomes
// DeclaracaoConteudov2.
INSTANTIATE_TEST_SUITE_P(Templates, FormsRender, ::testing::ValuesIn(kForms), [](const auto& info) {
    QString name = QString(info.param.file).chopped(4);
    name.remove(u'_');
    return name.toStdString();
});

} // namespace
