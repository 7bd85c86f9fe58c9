// The job around the layout procedures: the checks before conversion, what happens to the data
// file and the intermediate file, the layout code, forced PDF and one job at a time.
#include "tests/print/PrintTestSupport.h"

#include "print/PdfFileName.h"

namespace klb::test {
namespace {

using enum Component;

// The text every unknown layout code must start with, before the kept-file note.
const QString unknownLayout = "Modelo De Relatório Não Localizado, Atualize O KLB, E Se O Erro "
                              "Persistir, Entre Em Contato Com A Tarvos";

class JobFlowTest : public PrintTest {};

// A successful job removes both the data file and the intermediate file, sends one job with one
// page per record, and leaves the program running.
TEST_F(JobFlowTest, ConsumesTheDataFileAndTheIntermediateFileOfASuccessfulJob) {
    installTemplate("AR.lrf");
    settings.printers.laserDirect = true;
    const QString file = writeDataFile(2, 5);
    dispatcher.imprimir(file, 0, false);

    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(intermediateFilePath()));
    ASSERT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(printers.calls[0].pageCount, 2);
    // The wait window is captioned twice, shown once and closed at the end.
    EXPECT_EQ(wait.events, (QStringList{"caption:Aguarde, Verificando dados...",
                                        "caption:Preparando Impressão ...", "show", "close"}));
    EXPECT_EQ(terminations, 0);
}

TEST_F(JobFlowTest, KeepsTheDataFileTheReaderRejects) {
    const QString file = dir.filePath("broken.klb");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<RECORDS><RECORD><tip_rel>5</tip_rel></RECORD></RECORDS>"); // no ect_srv
    out.close();
    // Even when asked to end the program after printing, a job the reader refuses stops early and
    // does not terminate.
    dispatcher.imprimir(file, 0, true);

    EXPECT_TRUE(QFile::exists(file));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Atenção:");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
    EXPECT_TRUE(dialogs.shown[0].text.endsWith(
        "\nReveja As Opções E Faça O Download Novamente.\nSe Permanecer Com Dúvidas, Entre em "
        "contato com o Suporte Tarvos\n\nO Arquivo De Dados Foi Mantido Em " +
        file + "."));
    EXPECT_TRUE(printers.calls.isEmpty());
    EXPECT_EQ(terminations, 0); // a job that stops early leaves the program open
}

TEST_F(JobFlowTest, AnEmptyPathDoesNothing) {
    // An empty path returns before the wait window or any dialog is touched.
    dispatcher.imprimir("", 0, true);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(wait.events.isEmpty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(JobFlowTest, AsksBeforePrintingWithoutAPrinterChosen) {
    installTemplate("AR.lrf");
    settings.printers.laserDirect = true;
    // A whitespace-only thermal printer counts as none chosen. The question's default button is
    // index 1, "Cancelar".
    settings.printers.thermal = "  ";
    dialogs.answers = {1}; // "Cancelar"
    const QString file = writeDataFile(1, 5);
    dispatcher.imprimir(file, 0, false);

    ASSERT_EQ(dialogs.shown.size(), 1);
    const Message& question = dialogs.shown[0];
    EXPECT_EQ(question.caption, "Confirme:");
    EXPECT_EQ(question.icon, MessageIcon::None);
    EXPECT_EQ(question.buttons, (QStringList{"Sim", "Cancelar"}));
    EXPECT_EQ(question.defaultButton, 1);
    EXPECT_TRUE(question.text.startsWith("Você Não Tem As Impressoras Configuradas Corretamente"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(printers.calls.isEmpty());

    dialogs.answers = {0}; // "Sim"
    // Answering "Sim" lets the same file print; the earlier cancel left it in place.
    dispatcher.imprimir(file, 0, false);
    EXPECT_EQ(printers.calls.size(), 1);
}

TEST_F(JobFlowTest, AForcedCodePrintsLabelRecordsAsArForms) {
    installTemplate("AR.lrf");
    settings.printers.laserDirect = true;
    // A forced code of 5 overrides code 1 in the file, so the AR template is used, ZebraLogo is
    // not loaded and the laser printer receives the job.
    dispatcher.imprimir(writeDataFile(2, 1), 5, false);

    EXPECT_EQ(loadedTemplate(AR), "AR.lrf");
    EXPECT_FALSE(components.report(ZebraLogo).isLoaded());
    ASSERT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(printers.calls[0].printerName, Laser);
}

TEST_F(JobFlowTest, Code27EndsWithoutOutputOrMessage) {
    const QString file = writeDataFile(1, 27);
    // Code 27 consumes both files, shows nothing, closes the wait window and ends the program
    // once, since the call asks for it.
    dispatcher.imprimir(file, 0, true);

    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(printers.calls.isEmpty());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(intermediateFilePath()));
    EXPECT_EQ(wait.events.last(), "close");
    EXPECT_EQ(terminations, 1);
}

TEST_F(JobFlowTest, AnUnknownCodeEndsTheProgram) {
    // Codes 0 and 49 both have no layout. Each shows an error with the kept-file note and ends the
    // program, even though the call did not ask for it.
    for (int code : {0, 49}) {
        SCOPED_TRACE(code);
        dialogs.shown.clear();
        wait.events.clear();
        // Terminations, dialogs and wait events are reset per code, so each iteration counts only
        // its own job.
        terminations = 0;
        dispatcher.imprimir(writeDataFile(1, code), 0, false);

        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown[0].text.startsWith(unknownLayout + "\n\nO Arquivo De Dados Foi "
                                                                     "Mantido Em "));
        EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(wait.events.last(), "close");
        EXPECT_EQ(terminations, 1);
    }
}

TEST_F(JobFlowTest, EndsTheProgramAfterAPrintedJobWhenAsked) {
    installTemplate("AR.lrf");
    settings.printers.laserDirect = true;
    dispatcher.imprimir(writeDataFile(1, 5), 0, true);
    EXPECT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(terminations, 1);
}

TEST_F(JobFlowTest, ShowsThePreviewWithoutDirectPrinting) {
    installTemplate("AR.lrf");
    PreviewCloser& closer = previews;
    QStringList waitAtPreview;
    int pages = 0;
    // The callback runs while the preview is open, capturing the wait events and the page count at
    // that moment.
    closer.onPreview = [&] {
        waitAtPreview = wait.events;
        pages = components.report(AR).preparedPages().count();
    };
    dispatcher.imprimir(writeDataFile(3, 5), 0, false);

    EXPECT_EQ(closer.previews, 1);
    EXPECT_EQ(pages, 3);
    // The wait window is already closed when the preview appears, and a previewed job sends
    // nothing to a printer.
    EXPECT_EQ(waitAtPreview.last(), "close");
    EXPECT_TRUE(printers.calls.isEmpty());
}

// The reader writes ImpPDF "0" today; a record that asks for PDF switches the station over.
TEST_F(JobFlowTest, ForcedPdfUsesTheDefaultFolderAndChangesTheSelections) {
    settings.printers.pdfFolder.clear();
    // forcePdfOutput switches both printers to PDF and turns on direct printing. It fills in the
    // default PDF folder only when none is set and keeps a folder that is already given.
    forcePdfOutput(model);
    EXPECT_EQ(settings.printers.thermal, SaveToPdfSelection);
    EXPECT_EQ(settings.printers.laser, SaveToPdfSelection);
    EXPECT_EQ(settings.printers.pdfFolder, defaultPdfFolder());
    EXPECT_TRUE(settings.printers.laserDirect);

    settings.printers.pdfFolder = dir.path();
    forcePdfOutput(model);
    EXPECT_EQ(settings.printers.pdfFolder, dir.path());
}

TEST_F(JobFlowTest, CreatesAMissingPdfFolder) {
    installTemplate("AR.lrf");
    settings.printers.laser = SaveToPdfSelection;
    settings.printers.pdfFolder = dir.filePath("novos");
    // The PDF folder does not exist before the job, which creates it and writes exactly one PDF
    // there.
    dispatcher.imprimir(writeDataFile(1, 5), 0, false);
    EXPECT_EQ(pdfFiles(), QStringList{"AR_13122026_103005.pdf"});
}

TEST_F(JobFlowTest, IgnoresAJobStartedWhileAnotherRuns) {
    installTemplate("AR.lrf");
    const QString second = writeDataFile(1, 5, {}, "second.klb");
    // The second job is started from inside the first job's preview, while the first is still
    // running.
    previews.onPreview = [&] { dispatcher.imprimir(second, 0, false); };
    dispatcher.imprimir(writeDataFile(2, 5), 0, false);
    EXPECT_EQ(previews.previews, 1);
    // The nested call was ignored: its file remains and the report holds only the first job's two
    // pages.
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(components.report(Component::AR).preparedPages().count(), 2);

    settings.printers.laserDirect = true;
    // Once the first job has finished, the same call runs, prints once and consumes the file.
    dispatcher.imprimir(second, 0, false); // once the first is done it runs
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(printers.calls.size(), 1);
}

} // namespace
} // namespace klb::test
