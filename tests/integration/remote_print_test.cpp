// The remote station's prints reach the real print path: the queue of the search page is
// fetched from the remote system's stand-in and printed into a PDF with the layout code of the
// chosen print type.

#include "tests/integration/StationFixture.h"

#include "app/CurrentPrinter.h"
#include "remote/Pause.h"
#include "remote/ScheduledTask.h"
#include "settings/PasswordStore.h"
#include "tools/testserver/SirkStandIn.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace klb::test {
namespace {

// Reading gives an empty crontab and every write succeeds, so the remote seams never reach a real
// crontab.
struct NoCrontab : Crontab {
    std::optional<QString> read() override { return QString(); }
    bool write(const QString&) override { return true; }
};

class RemotePrint : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        klb::writeValue("URLs", "Sirk", server.baseUrl());
        sirk.addUser("loja", "segredo");
        sirk.setToday(clock.today());
        sirk.setAuthenticationText(Settings{}.security.authenticationText);
        for (const char* code : {"OJ000000001BR", "OJ000000002BR"})
            sirk.addRecord(SirkStandIn::sampleRecord(code, 5));
        // Installs the crontab and pause seams before the main window is created.
        beforeCreation = [this](TFrmPrincipal& main) { main.useRemoteSeams(crontab, pause); };
    }
    // Types a code into the registration field and presses Return, as a reader would.
    void read(TFrmPrincipal& main, const QString& code) {
        QTest::keyClicks(main.control<QLineEdit>("txtRegistro"), code);
        QTest::keyClick(main.control<QLineEdit>("txtRegistro"), Qt::Key_Return);
    }

    SirkStandIn sirk{server};
    NoCrontab crontab;
    RecordingPause pause;
};

TEST_F(RemotePrint, TheQueuePrintsThroughTheStationWithThePrintTypesLayoutCode) {
    klb::writeValue("ImpressaoAR", "Usuario", "loja");
    klb::writePassword("ImpressaoAR", "segredo");
    TFrmPrincipal& main = start();
    main.control<QComboBox>("cmbCampoBusca")->setCurrentIndex(1); // "Etiqueta ECT"
    read(main, "OJ000000001BR");
    read(main, "OJ000000002BR");
    main.control<QComboBox>("cmbAR")->setCurrentIndex(1); // "AR Comum": layout code 5

    main.ImprimeFila();

    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(previewGuard.previews, 0);
    EXPECT_FALSE(runFlags().terminateRequested);
    const QStringList pdfs = pdfFiles();
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs.first().startsWith("AR_")) << pdfs.first().toStdString();
    const QString pdf = QDir(pdfFolder()).filePath(pdfs.first());
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_TRUE(run("pdftotext", {"-layout", pdf, "-"}).contains("José da Silva"));
    const QString image = programDir.filePath("queue");
    run("pdftoppm",
        {"-r", "200", "-f", "1", "-l", "1", "-singlefile", "-gray", "-png", pdf, image});
    const QStringList codes =
        decodedTexts(QImage(image + ".png"), ZXing::BarcodeFormat::Code128, {900, 300});
    EXPECT_TRUE(codes.contains("OJ000000001BR")) << codes.join(' ').toStdString();
    EXPECT_TRUE(codes.contains("OJ000000002BR")) << codes.join(' ').toStdString();
}

// The creation handler's printer step.
TEST_F(StationTest, TheSavedSelectionBecomesTheCurrentPrinterWhenTheLayerHasIt) {
    // Each case pairs a saved selection with the printer expected as current afterwards.
    const struct {
        QString selection;
        QString current;
    } cases[] = {
        {Thermal10x15, Thermal10x15},
        {SaveToPdfSelection, LaserA4}, // no printer: the current one stays
        {"Removed Printer", LaserA4},
    };
    for (const auto& c : cases) {
        // LaserA4 is made current before each case, so a selection that must not change it shows
        // up as LaserA4.
        printers.selectPrinter(LaserA4);
        selectCurrentPrinter(c.selection);
        EXPECT_EQ(printers.currentPrinter(), c.current) << c.selection.toStdString();
    }
}

} // namespace
} // namespace klb::test
