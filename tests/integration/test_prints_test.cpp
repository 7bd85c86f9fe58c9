// Every test print the station offers goes through the real dispatcher, fill handlers and
// templates into a PDF (or, for the layouts that measure a real thermal printer, onto it).

#include "tests/integration/StationFixture.h"

#include "maintenance/MaintenanceStation.h"
#include "print/LayoutTable.h"

#include <QBuffer>

namespace klb::test {
namespace {

struct Entry {
    QString where;
    TestPrintEntry entry;
};

// The main menu's test prints, then those of the group "Testar Impressões".
QList<Entry> allTestPrints() {
    QList<Entry> entries;
    for (const TestPrintEntry& entry : mainMenuTestPrints())
        entries.append({"Menu", entry});
    for (const TestPrintButton& button : testPrintButtons())
        for (const TestPrintEntry& entry : button.entries)
            entries.append({button.name, entry});
    return entries;
}

// The layout code a test print's records carry ("3ra Via" prints reuse the label codes).
int layoutCodeOf(int testCode) {
    return testCode > 100 ? testCode - 100 : testCode;
}

class TestPrintThroughStation : public StationTest, public ::testing::WithParamInterface<Entry> {
protected:
    // Templates of the layout not in the source tree yet.
    QStringList missingTemplates(const LayoutRow& row) const {
        QStringList missing;
        for (const TemplateChoice& choice : row.templates)
            if (!templateLanded(choice.file) && !missing.contains(choice.file))
                missing << choice.file;
        return missing;
    }
};

TEST_P(TestPrintThroughStation, PrintsWithoutAnErrorMessage) {
    const TestPrintEntry& entry = GetParam().entry;
    const LayoutRow* row = layoutRow(layoutCodeOf(entry.code));
    ASSERT_NE(row, nullptr);
    // Layouts that always measure the thermal printer need a real one; the PDF selection of the
    // thermal list cannot be measured (the laser selection still sends them to PDF).
    const bool measuresPrinter = row->labelSize == LabelSizeRule::PrinterOnly;
    if (measuresPrinter)
        klb::writeValue("Impressora", "PrtZebra", Thermal10x15);
    if (!row->download && !missingTemplates(*row).isEmpty())
        GTEST_SKIP() << "template not in assets/relatorios yet: "
                     << missingTemplates(*row).join(", ").toStdString();

    TFrmPrincipal& main = start();
    main.maintenance().tests().run(entry);

    if (!requestedTemplates().isEmpty())
        GTEST_SKIP() << "template not in assets/relatorios yet: "
                     << requestedTemplates().join(", ").toStdString();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(previewGuard.previews, 0);
    EXPECT_FALSE(runFlags().terminateRequested);
    const int outputs = int(pdfFiles().size() + printers.calls.size());
    EXPECT_EQ(outputs, 1) << "PDFs: " << pdfFiles().join(", ").toStdString();
    for (const QString& pdf : pdfFiles())
        EXPECT_GT(pdfPageCount(QDir(pdfFolder()).filePath(pdf)), 0) << pdf.toStdString();
}

// The fill handlers fetch a missing user logo through the station's download.
TEST_F(StationTest, AMissingUserLogoIsFetchedWhilePrinting) {
    const TestPrintEntry* entry = findTestPrint("MnuMercadoIntegradaA4Click");
    ASSERT_NE(entry, nullptr);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    server.answer("/klb/logo_usr/amostra.png", {200, "OK", png, "image/png"});

    TFrmPrincipal& main = start();
    main.maintenance().tests().run(*entry);

    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(server.requestsTo("/klb/logo_usr/amostra.png").size(), 1);
    EXPECT_TRUE(QImage(programDir.filePath("img/amostra.png")).size() == logo.size());
    EXPECT_EQ(pdfFiles().size(), 1);
}

// The label's DataMatrix symbol is made by the station's barcode preparation before the report
// is prepared, and the fill handler puts it on the label.
TEST_F(StationTest, ThermalLabelsCarryTheSymbolOfTheirOwnRecord) {
    const TestPrintEntry* entry = findTestPrint("MenuECTZebraClick");
    ASSERT_NE(entry, nullptr);
    TFrmPrincipal& main = start();
    main.maintenance().tests().run(*entry);

    EXPECT_EQ(dialogs.texts(), QStringList());
    const QStringList pdfs = pdfFiles();
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = QDir(pdfFolder()).filePath(pdfs.first());
    const QString image = programDir.filePath("label");
    run("pdftoppm",
        {"-r", "400", "-f", "1", "-l", "1", "-singlefile", "-gray", "-png", pdf, image});
    // The symbol sits at the top centre of the label; the reader finds it only on a crop that
    // leaves out the texts beside it.
    const QImage page(image + ".png");
    const QImage symbol =
        page.copy(page.width() * 33 / 100, 0, page.width() * 35 / 100, page.height() / 5);
    const QStringList symbols =
        decodedTexts(symbol, ZXing::BarcodeFormat::DataMatrix, symbol.size());
    ASSERT_FALSE(symbols.isEmpty());
    EXPECT_TRUE(symbols.first().contains("SS000000015BR")) << symbols.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    AllEntries, TestPrintThroughStation, ::testing::ValuesIn(allTestPrints()),
    [](const auto& info) {
        return (info.param.where + "_" + info.param.entry.controlName()).toStdString();
    });

} // namespace
} // namespace klb::test
