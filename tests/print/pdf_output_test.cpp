// PDF output end to end: real files checked with poppler.
#include "tests/print/PrintTestSupport.h"

#include "print/PdfFileName.h"
#include "report/ReportError.h"

#include <QRegularExpression>

namespace klb::test {
namespace {

// Both printer selections are set to SaveToPdfSelection here, so every layout these tests print is
// written as a PDF file rather than sent to a printer queue.
class PdfOutputTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        settings.printers.thermal = SaveToPdfSelection;
        settings.printers.laser = SaveToPdfSelection;
    }
};

// writeDataFile(6, 9) gives six records for layout code 9. At four labels per sheet, six records
// need two pages: the first sheet is full and the second holds two.
TEST_F(PdfOutputTest, WritesAFourUpSheetJobAsARealPdf) {
    installTemplate("ECT4Folha.lrf", "sheet.lrf");
    settings.printers.openPdf = true;
    const QString file = writeDataFile(6, 9);
    dispatcher.imprimir(file, 0, false);

    // The file name is the prefix "ECT_4_Folha" joined directly to the test clock's moment
    // (13/12/2026 10:30:05) in ddMMyyyy_HHmmss form, inside the configured PDF folder.
    const QString pdf = settings.printers.pdfFolder + "/ECT_4_Folha13122026_103005.pdf";
    ASSERT_EQ(pdfFiles(), QStringList{"ECT_4_Folha13122026_103005.pdf"});
    // pdfinfo reads the real file. 612 x 792 pts is a Letter sheet: 8.5 x 11 inches at 72 points
    // per inch.
    const QString info = runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("612 x 792 pts")) << info.toStdString();
    // Titled after the document, not after the component that drew it.
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Etiquetas Correios 4 por folha\\n")))
        << info.toStdString();
    // With -layout the columns stay in place, and "-" sends the text to standard output so it can
    // be searched here.
    const QString text = runTool("pdftotext", {"-layout", pdf, "-"});
    for (const char* expected :
         {"Objeto REG001", "Objeto REG004", "Objeto REG006", "Destinatario 6"})
        EXPECT_TRUE(text.contains(expected)) << expected;
    // Exactly six occurrences means each record was drawn once, with none repeated or lost across
    // the two pages.
    EXPECT_EQ(text.count("Objeto REG"), 6);

    // openPdf is ticked, so the file is opened once through the OS layer, by its full path.
    ASSERT_EQ(os.calls.size(), 1);
    EXPECT_EQ(os.calls[0].action, "openDocument");
    EXPECT_EQ(os.calls[0].target, pdf);
    // After a successful job the data file is deleted.
    EXPECT_FALSE(QFile::exists(file));
    // The last three wait-window events are the PDF caption, the generic caption and then close,
    // in that order.
    EXPECT_EQ(
        wait.events.mid(wait.events.size() - 3),
        (QStringList{"caption:Aguarde, Criando Arquivo PDF...", "caption:Aguarde...", "close"}));
    // The intermediate file, with the shipments' names and addresses, goes with the job.
    EXPECT_FALSE(QFile::exists(intermediateFilePath()));
    // The third argument of imprimir is false, so the program is not ended after the job.
    EXPECT_EQ(terminations, 0);
}

TEST_F(PdfOutputTest, ThermalLabelsGoOnTheTenByFifteenPageWithoutTheCaption) {
    installTemplate("ZebraLogo.lrf");
    dispatcher.imprimir(writeDataFile(2, 1), 0, false);
    ASSERT_EQ(pdfFiles(), QStringList{"Zebra_13122026_103005.pdf"});
    const QString info = runTool("pdfinfo", {settings.printers.pdfFolder + "/" + pdfFiles()[0]});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n")));
    EXPECT_TRUE(info.contains("283 x 425 pts")) << info.toStdString();
    // This thermal job never shows the "Criando Arquivo PDF" caption that the sheet job shows.
    EXPECT_FALSE(wait.events.join("|").contains("Criando Arquivo PDF"));
    EXPECT_TRUE(os.calls.isEmpty()); // chkOpenPDF unticked
}

// Two PDFs of the same kind within one second: the first one is kept.
TEST_F(PdfOutputTest, KeepsAnEarlierPdfOfTheSameSecond) {
    // Both jobs run in the same clock second. The second file gets the suffix _2 instead of
    // replacing the first one, which must still open and hold its text.
    installTemplate("AR.lrf");
    dispatcher.imprimir(writeDataFile(1, 5, {{"des_nom", "Primeiro"}}), 0, false);
    dispatcher.imprimir(writeDataFile(1, 5, {{"des_nom", "Segundo"}}), 0, false);
    EXPECT_EQ(pdfFiles(), (QStringList{"AR_13122026_103005.pdf", "AR_13122026_103005_2.pdf"}));
    const QString first =
        runTool("pdftotext", {settings.printers.pdfFolder + "/AR_13122026_103005.pdf", "-"});
    EXPECT_TRUE(first.contains("Objeto REG001"));
}

// With the third argument true, the program is ended once after the PDF is written, and the
// intermediate file is already gone by then.
TEST_F(PdfOutputTest, EndsTheProgramAfterThePdfWhenAsked) {
    installTemplate("AR.lrf");
    dispatcher.imprimir(writeDataFile(1, 5), 0, true);
    EXPECT_EQ(pdfFiles().size(), 1);
    EXPECT_FALSE(QFile::exists(intermediateFilePath()));
    EXPECT_EQ(terminations, 1);
}

// pdfFilePath puts no separator of its own between the prefix and the time. For 02/01/2026
// 03:04:05, "ECT_4_Folha" gives ...Folha02012026_030405.pdf, while "Zebra_" supplies its own
// underscore.
TEST(PdfFileNameTest, JoinsPrefixAndTimeWithoutASeparatorOfItsOwn) {
    QTemporaryDir dir;
    const QDateTime moment(QDate(2026, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(pdfFilePath(dir.path(), "ECT_4_Folha", moment),
              dir.path() + "/ECT_4_Folha02012026_030405.pdf");
    EXPECT_EQ(pdfFilePath(dir.path(), "Zebra_", moment), dir.path() + "/Zebra_02012026_030405.pdf");
}

} // namespace
} // namespace klb::test

namespace klb::test {
namespace {

// Two thermal layouts write their PDF by the laser selection and print on the thermal printer
// otherwise.
TEST_F(PrintTest, SomeThermalLayoutsWritePdfByTheLaserSelection) {
    // Layout codes 20 and 36 are thermal layouts. Only the laser selection is PDF here, yet both
    // jobs produce PDFs named AR_Compacto... and CartaZebra_....
    installTemplate("ARCompacto10x15.lrf");
    installTemplate("CartaRegistradaEtiqueta.lrf");
    settings.printers.laser = SaveToPdfSelection;
    dispatcher.imprimir(writeDataFile(1, 20), 0, false);
    dispatcher.imprimir(writeDataFile(1, 36), 0, false);
    EXPECT_EQ(pdfFiles(),
              (QStringList{"AR_Compacto13122026_103005.pdf", "CartaZebra_13122026_103005.pdf"}));
    // No dialog appears: neither job failed or needed a question.
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(PrintTest, AnErrorWhileWritingThePdfIsShown) {
    installTemplate("ECT4Folha.lrf", "sheet.lrf");
    settings.printers.laser = SaveToPdfSelection;
    // A plain file sits where the PDF folder should be, so creating the folder fails before any
    // file name is built.
    settings.printers.pdfFolder = dir.filePath("ocupado");
    QFile blocker(settings.printers.pdfFolder); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The end-program flag is true, but terminations stays 0: a failed job does not end the
    // program.
    dispatcher.imprimir(writeDataFile(1, 9), 0, true);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
    // The folder is in the way before any file is named.
    EXPECT_TRUE(dialogs.shown[0].text.contains(settings.printers.pdfFolder))
        << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(wait.events.last(), "close");
    EXPECT_EQ(terminations, 0);
}

} // namespace
} // namespace klb::test

namespace klb::test {
namespace {

TEST(PrinterLayerTest, OffersThePdfPagesBesideTheInstalledPrinters) {
    // The fake layer installs two printers, each with a name, a resolution and a paper size in
    // pixels. One of them has the same name as a PDF page entry.
    ScopedFakePrinterLayer printers({{"Laser", 600, {4961, 7016}}, {"PDF_Carta", 300, {100, 100}}});
    ReportPrinter& engine = reportPrinter();
    // Only PDF_10x15 is appended. The installed PDF_Carta is listed once, in its installed place.
    EXPECT_EQ(engine.printerNames(), (QStringList{"Laser", "PDF_Carta", "PDF_10x15"}));
    const auto label = engine.pageLayout("PDF_10x15");
    ASSERT_TRUE(label.has_value());
    EXPECT_EQ(label->fullRect(QPageLayout::Millimeter).size().toSize(), QSize(100, 150));
    // An installed printer of that name keeps its own paper.
    EXPECT_EQ(engine.pageLayout("PDF_Carta")->fullRect(QPageLayout::Point).size().toSize(),
              QSize(24, 24));
    // An unknown printer name yields an empty optional rather than a default layout.
    EXPECT_FALSE(engine.pageLayout("Nenhuma").has_value());

    ReportPrintJob job;
    job.printerName = "PDF_10x15";
    // A job addressed to the PDF page entry through engine.print raises ReportError instead of
    // printing.
    EXPECT_THROW(engine.print(job), ReportError);
}

} // namespace
} // namespace klb::test
