// When a job prepares its two-dimensional codes, and what a failed preparation does.
#include "tests/print/PrintTestSupport.h"

namespace klb::test {
namespace {

using enum Component;

class BarcodePreparationTest : public PrintTest {};

TEST_F(BarcodePreparationTest, Code10PreparesBarcodesOnlyForTheNewModelsAndBeforeItsTemplate) {
    settings.labels.newModel = true;
    prepResult = false; // the preparation fails: it is reported before the missing template
    const QString csv = intermediateFilePath();
    dispatcher.imprimir(writeDataFile(1, 10), 0, false);
    ASSERT_EQ(prepCalls.size(), 1u);
    EXPECT_EQ(prepCalls[0].routine, BarcodeRoutine::GerarDataMatrix);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(downloads.isEmpty());
    EXPECT_EQ(wait.events.last(), "close");
    EXPECT_FALSE(QFile::exists(csv)); // ImpKlb.csv goes however the job ends
}

TEST_F(BarcodePreparationTest, AFailedPreparationEndsTheJob) {
    installTemplate("ARDigital3Digitos.lrf");
    settings.printers.laserDirect = true;
    prepResult = false;
    dispatcher.imprimir(writeDataFile(1, 2), 0, true);
    EXPECT_EQ(prepCalls.size(), 1u);
    EXPECT_TRUE(printers.calls.isEmpty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(BarcodePreparationTest, Code15ShowsTheWaitWindowAgainBeforeItsPreparation) {
    installTemplate("EctCttCarta.lrf");
    settings.printers.laserDirect = true;
    PrintHooks h = hooks();
    h.prepareBarcodes = [this](BarcodeRoutine, const QString&, WaitWindow&) {
        wait.events << "prep";
        return true;
    };
    PrintDispatcher own(components, model, h);
    own.imprimir(writeDataFile(1, 15), 0, false);
    const qsizetype prep = wait.events.indexOf("prep");
    ASSERT_GT(prep, 0);
    EXPECT_EQ(wait.events[prep - 1], "show");
    EXPECT_EQ(wait.events.count("show"), 2);
}

// The AR layouts with a DataMatrix close the wait window as soon as their images are made.
TEST_F(BarcodePreparationTest, ClosesTheWaitWindowRightAfterTheArPreparation) {
    installTemplate("AREletronico10x15.lrf");
    settings.printers.thermalDirect = true;
    PrintHooks h = hooks();
    h.prepareBarcodes = [this](BarcodeRoutine, const QString&, WaitWindow&) {
        wait.events << "prep";
        return true;
    };
    PrintDispatcher own(components, model, h);
    own.imprimir(writeDataFile(1, 48), 0, false);
    const qsizetype prep = wait.events.indexOf("prep");
    ASSERT_GE(prep, 0);
    ASSERT_LT(prep + 1, wait.events.size());
    EXPECT_EQ(wait.events[prep + 1], "close");
    EXPECT_EQ(printers.calls.size(), 1);
}

} // namespace
} // namespace klb::test
