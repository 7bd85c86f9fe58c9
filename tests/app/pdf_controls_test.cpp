// The print tab's PDF controls: shown while a printer selection saves to PDF, with a folder
// that is never missing; the status line names the file a job wrote.
#include "tests/app/MainWindowFixture.h"

#include "print/PdfFileName.h"

#include <QDir>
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
    const QString own = programDir.path() + "/etiquetas";
    ASSERT_TRUE(QDir().mkpath(own));
    get<QLineEdit>("txtCaminhoPDF")->setText(own);
    get<QComboBox>("lst_implazer")->setCurrentText(SaveToPdfSelection);
    EXPECT_EQ(get<QLineEdit>("txtCaminhoPDF")->text(), own);
    window->escolherPasta = [&](const QString& start) {
        EXPECT_EQ(start, own);
        return QString("/srv/outra");
    };
    get<QPushButton>("cmdCaminhoPDF")->click();
    EXPECT_EQ(current().printers.pdfFolder, "/srv/outra");
}

// The folder dialog opens where the PDF files go, or as near to it as exists: a folder not made
// yet must not send the clerk to wherever the process was started.
TEST_F(PdfControlsTest, FolderDialogOpensInTheConfiguredOrDefaultFolder) {
    start();
    get<QComboBox>("lst_impzebra")->setCurrentText(SaveToPdfSelection);
    QStringList starts;
    window->escolherPasta = [&](const QString& start) {
        starts << start;
        return QString();
    };
    get<QLineEdit>("txtCaminhoPDF")->setText(programDir.path() + "/ainda/nao/existe");
    get<QPushButton>("cmdCaminhoPDF")->click();
    get<QLineEdit>("txtCaminhoPDF")->setText("");
    const QString before = current().printers.pdfFolder;
    get<QPushButton>("cmdCaminhoPDF")->click();
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts[0], programDir.path());
    // The default folder, or the nearest folder above it that exists.
    EXPECT_TRUE(QDir(starts[1]).exists()) << starts[1].toStdString();
    EXPECT_TRUE(defaultPdfFolder().startsWith(starts[1])) << starts[1].toStdString();
    // Cancelling leaves the setting alone.
    EXPECT_EQ(current().printers.pdfFolder, before);
}

// A station saved with PDF output and no folder starts without an error: the default folder is
// shown and written back.
TEST_F(PdfControlsTest, StartingWithPdfOutputAndNoFolderTakesTheDefault) {
    klb::writeValue("Impressora", "PrtLaser", SaveToPdfSelection);
    klb::writeValue("Impressao", "CaminhoPDF", "");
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
