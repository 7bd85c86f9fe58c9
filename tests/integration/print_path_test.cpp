// The print path of the running station: a data file goes through the main window, the
// dispatcher, the fill handlers and the report engine into a real PDF.

#include "tests/integration/StationFixture.h"

#include "print/PdfFileName.h"
#include "report/ReportObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace klb::test {
namespace {

// The fields of one addressee that the test later looks for in the PDF text and in its barcodes.
struct Addressee {
    QString registration;
    QString name;
    QString careOf;
    QString cep;
};

// This addressee has a care-of line and a CEP without a hyphen, so the test can tell the AR fill
// handler's rewriting ("04538-132", "A/C SETOR DE COMPRAS") apart from the raw template output.
const Addressee first{"JT123456785BR", "Marina Quintela Duarte", "a/c setor de compras",
                      "04538132"};
// An empty care-of line, so the second form takes the path without one.
const Addressee second{"JT987654325BR", "Otavio Pereira Lins", "", "30130010"};

// A data file of AR forms for these addressees, authenticated for the test day.
QString writeArFile(const QString& path, const QList<Addressee>& addressees) {
    // The XML is built by string joining: field names are fixed literals and only the values go
    // through toHtmlEscaped.
    QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RECORDS>";
    for (const Addressee& to : addressees) {
        // Each record carries layout code 5 and an aut_key computed from its own registration with
        // the default Settings authentication text, so every record needs its own key.
        const QList<std::pair<QString, QString>> fields = {
            {"tip_rel", "5"},
            {"rem_nom", "Papelaria Horizonte Ltda"},
            {"des_nom", to.name},
            {"des_acd", to.careOf},
            {"des_log", "Rua Funchal"},
            {"des_cpl", "sala 4"},
            {"des_brr", "Vila Olimpia"},
            {"des_cep", to.cep},
            {"des_cid", "Sao Paulo"},
            {"des_uf", "SP"},
            {"ect_reg", to.registration},
            {"aut_key", expectedRecordKey(to.registration, QDate(2026, 12, 13),
                                          Settings{}.security.authenticationText)},
            {"ect_adc", "AR"},
            {"ect_srv", "04162"}};
        // One RECORD element per addressee, with its fields written in the order of the list.
        xml += "<RECORD>";
        for (const auto& [name, value] : fields)
            xml += "<" + name + ">" + value.toHtmlEscaped() + "</" + name + ">";
        xml += "</RECORD>";
    }
    QFile file(path);
    // A failed open is reported but does not stop the test; the later checks then fail on the
    // missing file.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The QFile is closed when it goes out of scope on return, so the file is complete before the
    // caller hands the path to the station.
    file.write((xml + "</RECORDS>\n").toUtf8());
    return path;
}

class PrintPath : public StationTest {};

// Starting with a data file as argument is the unattended path: no dialog, no preview, termination
// requested, the data and intermediate files removed and the output written to PDF.
TEST_F(PrintPath, StartWithAFilePrintsItToPdfAndEndsTheProgram) {
    const QString data = writeArFile(programDir.filePath("ar.klb"), {first, second});
    start({data});

    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(previewGuard.previews, 0);
    EXPECT_TRUE(runFlags().terminateRequested);
    EXPECT_FALSE(QFile::exists(data)) << "the data file is consumed";
    EXPECT_FALSE(QFile::exists(intermediateFile()));
    // No printer call, so the only output is the PDF.
    EXPECT_TRUE(printers.calls.isEmpty());

    const QStringList pdfs = pdfFiles();
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs.first().startsWith("AR_")) << pdfs.first().toStdString();
    const QString pdf = QDir(pdfFolder()).filePath(pdfs.first());
    // Two forms fit on the one page.
    EXPECT_EQ(pdfPageCount(pdf), 1); // three forms a sheet

    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains(first.name));
    EXPECT_TRUE(text.contains(second.name));
    // Only the AR fill handler writes the CEP with its hyphen and the care-of line in capitals;
    // the template alone prints the raw field and no care-of line.
    EXPECT_TRUE(text.contains("04538-132")) << text.toStdString();
    // The raw CEP must appear nowhere, which shows the template's own field text was replaced
    // rather than printed beside the hyphenated one.
    EXPECT_FALSE(text.contains("04538132"));
    EXPECT_TRUE(text.contains("A/C SETOR DE COMPRAS"));

    const QString image = programDir.filePath("page");
    // Renders page 1 in gray at 200 dpi into a single PNG; with -singlefile no page number is
    // added to the name, hence image + ".png" below.
    run("pdftoppm",
        {"-r", "200", "-f", "1", "-l", "1", "-singlefile", "-gray", "-png", pdf, image});
    const QStringList codes =
        decodedTexts(QImage(image + ".png"), ZXing::BarcodeFormat::Code128, {900, 300});
    // A Code128 symbol per registration shows that each form printed its own barcode.
    EXPECT_TRUE(codes.contains(first.registration)) << codes.join(' ').toStdString();
    EXPECT_TRUE(codes.contains(second.registration)) << codes.join(' ').toStdString();
}

TEST_F(PrintPath, StartWithARejectedFileLeavesTheProgramOpen) {
    // A path that does not exist is rejected with at least one dialog, and the program stays open
    // with no PDF.
    start({programDir.filePath("missing.klb")});
    EXPECT_FALSE(dialogs.texts().isEmpty());
    EXPECT_FALSE(runFlags().terminateRequested);
    EXPECT_TRUE(pdfFiles().isEmpty());
}

TEST_F(PrintPath, TheOpenFileMenuPrintsAndKeepsTheProgramOpen) {
    TFrmPrincipal& main = start();
    const QString data = writeArFile(programDir.filePath("menu.klb"), {first});
    // Replaces the file dialog with a lambda that returns the prepared path; it captures data by
    // reference, which stays valid for the whole test.
    main.escolherArquivoKlb = [&] { return data; };

    // The menu path consumes the file like the argument path but does not request termination.
    main.abrirArquivoKlb();

    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(previewGuard.previews, 0);
    EXPECT_FALSE(runFlags().terminateRequested);
    EXPECT_FALSE(QFile::exists(data));
    EXPECT_EQ(pdfFiles().size(), 1);
}

// The clerk closes the preview without printing: the records stay with the clerk, and the
// status line says where.
TEST_F(PrintPath, APreviewClosedWithoutPrintingKeepsTheFileAndTheStatusLineSaysWhere) {
    // A laser printer selected with direct printing off makes the job open a preview.
    klb::writeValue("Impressora", "PrtLaser", LaserA4);
    klb::writeFlag("Impressora", "ImpLaser", false);
    TFrmPrincipal& main = start();
    const QString data = writeArFile(programDir.filePath("menu.klb"), {first});
    main.escolherArquivoKlb = [&] { return data; };

    main.abrirArquivoKlb();

    EXPECT_EQ(previewGuard.previews, 1);
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_TRUE(printers.calls.isEmpty());
    // The data file survives because nothing was printed.
    EXPECT_TRUE(QFile::exists(data));
    // The status line shows the kept path with native separators.
    EXPECT_EQ(main.control<QLabel>("pnMmPainel0")->text(),
              "Não impresso: arquivo de dados mantido em " + QDir::toNativeSeparators(data));
}

TEST_F(PrintPath, ForcedPdfOutputWritesIntoTheControlsQuietly) {
    klb::writeValue("Impressora", "PrtZebra", Thermal10x15);
    klb::writeValue("Impressora", "PrtLaser", LaserA4);
    klb::writeFlag("Impressora", "ImpZebra", false);
    klb::writeFlag("Impressora", "ImpLaser", false);
    // An empty PDF folder, so forcing PDF output has to fill in the default folder.
    klb::writeValue("Impressao", "CaminhoPDF", "");
    TFrmPrincipal& main = start();

    // The forced selections go into the controls, and the current settings follow from them.
    forcePdfOutput(main.settings());

    EXPECT_EQ(main.control<QComboBox>("lst_impzebra")->currentText(), SaveToPdfSelection);
    EXPECT_EQ(main.control<QComboBox>("lst_implazer")->currentText(), SaveToPdfSelection);
    // The thermal selection in the current settings reads the control's PDF selection.
    EXPECT_EQ(main.settings().current().printers.thermal, SaveToPdfSelection);
    EXPECT_EQ(main.control<QLineEdit>("txtCaminhoPDF")->text(), defaultPdfFolder());
    EXPECT_TRUE(main.settings().current().printers.laserDirect);
    EXPECT_TRUE(main.control<QCheckBox>("chk_vislazer")->isChecked());
    // Not a choice of the user: the thermal list's own handler did not switch direct printing.
    EXPECT_FALSE(main.settings().current().printers.thermalDirect);
    EXPECT_FALSE(main.control<QCheckBox>("chk_viszebra")->isChecked());
    // Nothing is saved: the next start reads the user's own selections.
    EXPECT_EQ(klb::readValue("Impressora", "PrtLaser", {}), LaserA4);
}

// A job reads the settings as the main window shows them when it starts, saved or not.
TEST_F(PrintPath, AJobReadsTheSettingsTheMainWindowShows) {
    // The controls are changed without saving; current() must still report these values.
    TFrmPrincipal& main = start();
    main.control<QComboBox>("lst_impzebra")->setCurrentText(Thermal10x15);
    main.control<QComboBox>("lst_implazer")->setCurrentText(LaserA4);
    main.control<QComboBox>("cmbOrientacaoZebra")->setCurrentIndex(1);
    main.control<QLineEdit>("txtCaminhoPDF")->setText("/saida");
    main.control<QSpinBox>("spnQtde")->setValue(300);
    const Settings& current = main.settings().current();
    EXPECT_EQ(current.printers.thermal, Thermal10x15);
    EXPECT_EQ(current.printers.laser, LaserA4);
    EXPECT_EQ(current.printers.thermalOrientation, 1);
    EXPECT_EQ(current.printers.pdfFolder, "/saida");
    EXPECT_EQ(current.printers.batchSize, 300);

    // Pairs a check box name with a reader of the setting that box should drive.
    struct Box {
        const char* name;
        std::function<bool()> read;
    };
    const Box boxes[] = {
        {"chkOpenPDF", [&] { return current.printers.openPdf; }},
        {"chkPaginar", [&] { return current.printers.paginate; }},
        {"chkImpressoAntes", [&] { return current.printers.askBeforeReprinting; }},
        {"chkNaoItensDanfe", [&] { return current.labels.danfeWithoutItems; }},
        {"chkNaoImprimirPodeAbrir", [&] { return current.labels.omitMayBeOpened; }},
        {"chkNumerarImpressao", [&] { return current.labels.numberRecords; }},
        {"chkImprimirPostadora", [&] { return current.labels.printPostingCompany; }},
        {"chkCodBarDecCont", [&] { return current.labels.invoiceBarcodeOnDeclaration; }},
    };
    for (const Box& box : boxes) {
        auto* control = main.control<QCheckBox>(box.name);
        ASSERT_NE(control, nullptr) << box.name;
        // Setting each box both on and off shows the setting follows the box rather than matching
        // a default by chance.
        for (const bool on : {true, false}) {
            control->setChecked(on);
            EXPECT_EQ(box.read(), on) << box.name;
        }
    }

    // The date box ticked but not saved shows the date on the next AR form.
    main.control<QComboBox>("lst_implazer")->setCurrentText(SaveToPdfSelection);
    // Sends the AR job to PDF in the test's folder so imprimir needs no printer.
    main.control<QLineEdit>("txtCaminhoPDF")->setText(pdfFolder());
    for (const bool on : {true, false}) {
        main.control<QCheckBox>("chkData")->setChecked(on);
        // The data file is written again on each pass because each print consumes it.
        main.imprimir(writeArFile(programDir.filePath("data.klb"), {first}), 0, false);
        const ReportObject* date =
            station->components().report(Component::AR).findObject("txtData");
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->visible(), on);
    }
}

} // namespace
} // namespace klb::test
