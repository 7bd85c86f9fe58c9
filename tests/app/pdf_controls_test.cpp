// The print tab's PDF controls: shown while a printer selection saves to PDF, with a folder
// that is never missing; the status line names the file a job wrote.
#include "MainWindowFixture.h"

#include "print/PdfFileName.h"

#include <QPushButton>

using namespace klb;

namespace {

class PdfControlsTest : public MainWindowTest {
protected:
    bool pdfControlsVisible() {
        bool all = true;
        bool any = false;
        for (const char* name : {"lblCaminhoPDF", "txtCaminhoPDF", "cmdCaminhoPDF", "chkOpenPDF"}) {
            const bool shown =
                get<QWidget>(name)->isVisibleTo(get<QWidget>("TabconfiguracoesImpressao"));
            all = all && shown;
            any = any || shown;
        }
        EXPECT_EQ(all, any) << "the PDF controls show and hide together";
        return all;
    }
};

TEST_F(PdfControlsTest, ShowWhileEitherPrinterSavesToPdfWithTheDefaultFolderFilledIn) {
    start();
    EXPECT_FALSE(pdfControlsVisible());
    get<QComboBox>("lst_impzebra")->setCurrentText(SaveToPdfSelection);
    EXPECT_TRUE(pdfControlsVisible());
    EXPECT_EQ(get<QLineEdit>("txtCaminhoPDF")->text(), defaultPdfFolder());
    get<QComboBox>("lst_implazer")->setCurrentText(SaveToPdfSelection);
    get<QComboBox>("lst_impzebra")->setCurrentText("Zebra ZD220");
    EXPECT_TRUE(pdfControlsVisible());
    get<QComboBox>("lst_implazer")->setCurrentText("Laser HP");
    EXPECT_FALSE(pdfControlsVisible());

    // A folder of the clerk's own is kept when the entry is chosen again.
    get<QLineEdit>("txtCaminhoPDF")->setText("/srv/etiquetas");
    get<QComboBox>("lst_implazer")->setCurrentText(SaveToPdfSelection);
    EXPECT_EQ(get<QLineEdit>("txtCaminhoPDF")->text(), "/srv/etiquetas");
    window->escolherPasta = [](const QString& start) {
        EXPECT_EQ(start, "/srv/etiquetas");
        return QString("/srv/outra");
    };
    get<QPushButton>("cmdCaminhoPDF")->click();
    EXPECT_EQ(current().printers.pdfFolder, "/srv/outra");
}

// A station saved with PDF output and no folder starts without an error: the default folder is
// shown and written back.
TEST_F(PdfControlsTest, StartingWithPdfOutputAndNoFolderTakesTheDefault) {
    config::writeValue("Impressora", "PrtLaser", SaveToPdfSelection);
    config::writeValue("Impressao", "CaminhoPDF", "");
    start();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_TRUE(pdfControlsVisible());
    EXPECT_EQ(ini("Impressao", "CaminhoPDF"), defaultPdfFolder());
}

// Changes made outside the window (a data file that asks for PDF) show the controls too.
TEST_F(PdfControlsTest, FollowSelectionsChangedInTheModel) {
    start();
    window->settings().change([](Settings& s) { s.printers.laser = SaveToPdfSelection; });
    EXPECT_TRUE(pdfControlsVisible());
}

TEST_F(PdfControlsTest, TheStatusLineSaysWhereThePdfWasWritten) {
    start();
    window->showPdfWritten("/home/ana/Documentos/KLB/Zebra_13122026_090507.pdf");
    EXPECT_EQ(get<QLabel>("pnMmPainel0")->text(),
              "PDF gravado em /home/ana/Documentos/KLB/Zebra_13122026_090507.pdf");
}

} // namespace
