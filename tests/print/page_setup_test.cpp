// The page a job prints on: date objects, orientation, label size and its checks, margins.
#include "tests/print/PrintTestSupport.h"

#include "print/LabelSize.h"
#include "print/PageMargins.h"
#include "report/ObjectTrace.h"
#include "settings/SettingsTable.h"

namespace klb::test {
namespace {

using enum Component;

// The fixture adds nothing to PrintTest; it only names the suite.
class PageSetupTest : public PrintTest {};

// txtData follows ImprimeData on the AR forms; code 3 hides txtDataAR; code 20 always shows it.
TEST_F(PageSetupTest, SetsTheDateObjectsOfTheArForms) {
    // One print per row, through the same dispatcher and settings, each with one record.
    // Visibility is read afterwards from the loaded report.
    struct Case {
        int code;
        const char* file;
        Component component;
        QString thermal;
        bool imprimeData;
        bool dataVisible;
        bool dataArVisible;
    };
    // Code 3 appears with ImprimeData off and on: txtData follows it while txtDataAR stays hidden.
    // Code 20 shows both even with it off.
    const Case cases[] = {{3, "ARIntegrado.lrf", ARIntegrado, Laser, false, false, false},
                          {3, "ARIntegrado.lrf", ARIntegrado, Laser, true, true, false},
                          {5, "AR.lrf", AR, Laser, false, false, true},
                          {7, "ARCompacto.lrf", ARCompacto, Laser, true, true, true},
                          {20, "ARCompacto10x15.lrf", ARCompacto, Thermal10x15, false, true, true}};
    settings.printers.laserDirect = true;
    settings.printers.thermalDirect = true;
    for (const Case& c : cases) {
        // Failures carry the row's code.
        SCOPED_TRACE(c.code);
        installTemplate(c.file);
        settings.printers.thermal = c.thermal;
        settings.labels.printDate = c.imprimeData;
        dispatcher.imprimir(writeDataFile(1, c.code), 0, false);
        const Report& report = components.report(c.component);
        ASSERT_TRUE(report.isLoaded());
        EXPECT_EQ(report.findObject("txtData")->visible(), c.dataVisible);
        EXPECT_EQ(report.findObject("txtDataAR")->visible(), c.dataArVisible);
    }
}

TEST_F(PageSetupTest, TurnsTheThermalLabelForLandscape) {
    installTemplate("Lumo.lrf");
    settings.printers.thermalDirect = true;
    // Orientation 1 selects landscape. Both the printer and the job's layout turn, and the report
    // is left rebuildable.
    settings.printers.thermalOrientation = 1;
    dispatcher.imprimir(writeDataFile(1, 4), 0, false);
    EXPECT_EQ(printers.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(components.report(Lumo).rebuildable());
    ASSERT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(printers.calls[0].layout.orientation(), QPageLayout::Landscape);
}

// The ATM AR form accepts a landscape 15x10 label and prints across it; code 18 refuses it.
TEST_F(PageSetupTest, AcceptsALandscapeLabelOnlyForTheAtmArForm) {
    // Both templates are installed up front because the second print uses code 18.
    installTemplate("ARCompacto10x15.lrf");
    installTemplate("EctCtt10x15.lrf");
    settings.printers.thermal = Thermal15x10;
    settings.printers.thermalDirect = true;
    // The 15x10 label is accepted for code 20 and printed in landscape.
    dispatcher.imprimir(writeDataFile(1, 20), 0, false);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    ASSERT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(printers.calls[0].printerName, Thermal15x10);
    EXPECT_EQ(printers.calls[0].layout.orientation(), QPageLayout::Landscape);

    // Code 20 left the printer turned; the label is still 15x10.
    dispatcher.imprimir(writeDataFile(1, 18), 0, false);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(
        "Obrigatório Etiqueta >= 10x15\n\nO Arquivo De Dados Foi Mantido Em "));
    // Still only the single job of code 20: code 18 printed nothing.
    EXPECT_EQ(printers.calls.size(), 1);
}

TEST_F(PageSetupTest, TheLabelSizeDoesNotDependOnTheOrientationOfTheLastJob) {
    installTemplate("Lumo.lrf");
    installTemplate("ZebraLogo.lrf");
    settings.printers.thermalDirect = true;
    settings.printers.thermalOrientation = 1; // "Paisagem"
    dispatcher.imprimir(writeDataFile(1, 4), 0, false);
    ASSERT_EQ(printers.orientation(), QPageLayout::Landscape);
    // The first job left the printer in landscape. Code 1 must still read the label as 10x15, so
    // it loads its 10x15 template and leaves the 10x10 component unloaded.
    dispatcher.imprimir(writeDataFile(1, 1), 0, false);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(loadedTemplate(Component::ZebraLogo), "ZebraLogo.lrf");
    EXPECT_FALSE(components.report(Component::Zebra).isLoaded());
}

TEST_F(PageSetupTest, AnAtmLabelOnAPrinterThatIsGoneEndsWithThePrinterError) {
    installTemplate("LumoATM.lrf");
    settings.printers.thermal = "Zebra Antiga";
    // A thermal printer that is not installed: code 21 stops at the not-found dialog and keeps the
    // data file.
    dispatcher.imprimir(writeDataFile(1, 21), 0, false);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(
        "Impressora \"Zebra Antiga\" não encontrada.\n\nO Arquivo De Dados Foi Mantido Em "));
    EXPECT_EQ(wait.events.last(), "close");

    // The codes with a fallback take 10x15 instead.
    installTemplate("DeclaracaoConteudoZebra.lrf");
    dialogs.shown.clear();
    // Code 17 falls back to a 10x15 label. With direct printing off, the job ends in one preview.
    dispatcher.imprimir(writeDataFile(1, 17), 0, false);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(previews.previews, 1);
}

// Left edge of the first text on the first page, in 1/96 inch. Read from the object trace:
// direct printing and PDF output hand their pages on as they are built and keep none.
double firstTextLeft(const Report& report) {
    // Objects are scanned in trace order; -1 means the first page has no visible text.
    for (const TracedObject& object : report.trace().pages.front().objects)
        if (object.kind == ObjectKind::Memo && object.visible && !object.memo.text.isEmpty())
            return object.box.left();
    return -1;
}

// The thermal AR card of code 47 is drawn across the label: the label is turned whatever
// "Paisagem" says, and the thermal margins still shape it.
TEST_F(PageSetupTest, TheThermalArCardTurnsTheLabelAndKeepsTheThermalMargins) {
    // 10 mm of left margin is 10 × 96 / 25.4 ≈ 37.8 units. Added to the memo's own x of 10, the
    // text starts near 47.8. The page turns to landscape though this test never sets
    // thermalOrientation.
    settings.thermalMargins.active = true;
    settings.thermalMargins.left = 10;
    installTemplate("ARCompacto10x15.lrf");
    settings.printers.thermalDirect = true;
    // Tracing is turned on before printing, because direct output keeps no pages.
    components.report(ZebraLogo).setTraceEnabled(true);
    dispatcher.imprimir(writeDataFile(1, 47), 0, false);
    ASSERT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(printers.calls[0].layout.orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(firstTextLeft(components.report(ZebraLogo)), 10 + 10 * 96 / 25.4, 0.5);
}

TEST_F(PageSetupTest, AppliesTheThermalMarginsWhenPrintingAndBeforePdfOnlyWhereTheCodeSays) {
    settings.thermalMargins.active = true;
    settings.thermalMargins.left = 10;
    installTemplate("Lumo.lrf");
    installTemplate("ZebraLogo.lrf");
    settings.printers.thermalDirect = true;
    components.report(Lumo).setTraceEnabled(true);
    components.report(ZebraLogo).setTraceEnabled(true);
    const double plain = 10; // the memo's own x
    const double shifted = plain + 10 * 96 / 25.4;

    // Code 4 printed directly: the margins apply, and the text starts near 47.8.
    dispatcher.imprimir(writeDataFile(1, 4), 0, false);
    EXPECT_NEAR(firstTextLeft(components.report(Lumo)), shifted, 0.5);

    settings.printers.thermal = SaveToPdfSelection;
    // Code 4 sent to PDF: no margins, and the text stays at its own 10.
    dispatcher.imprimir(writeDataFile(1, 4), 0, false);
    EXPECT_NEAR(firstTextLeft(components.report(Lumo)), plain, 0.5);

    // The thermal side is still on PDF, yet code 1 applies the margins before PDF output.
    dispatcher.imprimir(writeDataFile(1, 1), 0, false);
    EXPECT_NEAR(firstTextLeft(components.report(ZebraLogo)), shifted, 0.5);
}

// A left position on top of the thermal margins would push the label's right-hand fields off
// the paper.
TEST_F(PageSetupTest, KeepsTheAtmLabelsInPlaceWhenTheThermalMarginsAreActive) {
    installTemplate("ZebraLogoATM.lrf");
    settings.printers.thermalDirect = true;
    settings.thermalMargins.active = true;
    dispatcher.imprimir(writeDataFile(1, 22), 0, false);
    // With the margins active, the report's left position stays 0, leaving the margins as the only
    // shift.
    EXPECT_EQ(components.report(ZebraLogo).leftPosition(), 0);
}

TEST(PageMarginsTest, ReadsOnlyActiveSectionsAndTakesANonNumberAsZero) {
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    // Settings are read from the empty temporary program folder, where no margin section exists
    // yet, so MargemLaser is inactive.
    EXPECT_FALSE(pageMargins(loadSettings(), MarginSection::MargemLaser).active);
    // Only "1" turns a section on; "sim" below turns it off again. "abc" for the top margin reads
    // as 0.
    klb::writeValue("MargemLaser", "ativo", "1");
    klb::writeValue("MargemLaser", "superior", "abc");
    klb::writeValue("MargemLaser", "inferior", "4");
    klb::writeValue("MargemLaser", "esquerda", "5");
    klb::writeValue("MargemLaser", "direita", "6");
    klb::writeValue("MargemZebra", "esquerda", "9");
    const Settings loaded = loadSettings();
    const MarginSettings& margins = pageMargins(loaded, MarginSection::MargemLaser);
    EXPECT_TRUE(margins.active);
    EXPECT_EQ(margins.top, 0);
    EXPECT_EQ(margins.bottom, 4);
    EXPECT_EQ(margins.left, 5);
    EXPECT_EQ(margins.right, 6);
    EXPECT_EQ(pageMargins(loaded, MarginSection::MargemZebra).left, 9);
    klb::writeValue("MargemLaser", "ativo", "sim");
    EXPECT_FALSE(pageMargins(loadSettings(), MarginSection::MargemLaser).active);
    setProgramFolder({});
}

TEST(LabelSizeTest, MeasuresWithTheFactorOfTheStationAndRoundsHalvesToEven) {
    struct Case {
        QSize pixels;
        int dpi;
        int width;
        int height;
    };
    // Each row gives a pixel size and its dpi, with the whole-number label size expected. The
    // first three rows are the 10x15, 10x10 and 15x10 labels at 203 dpi.
    const Case cases[] = {{{799, 1199}, 203, 10, 15},
                          {{799, 799}, 203, 10, 10},
                          {{1199, 799}, 203, 15, 10},
                          {{1250, 1350}, 260, 12, 14},
                          {{4961, 7016}, 600, 21, 30}};
    for (const Case& c : cases) {
        const LabelSize size = labelSizeFromPixels(c.pixels, c.dpi);
        EXPECT_EQ(size.width, c.width) << c.pixels.width();
        EXPECT_EQ(size.height, c.height) << c.pixels.height();
    }
}

TEST(LabelSizeTest, ChecksTheSizeAtItsBoundaries) {
    struct Case {
        SizeCheck check;
        int width;
        int height;
        bool passes;
    };
    // Each check is tried on a size that passes and on one just past its limit. A pass is an empty
    // optional, and a refusal returns a value.
    const Case cases[] = {{SizeCheck::B, 10, 15, true},       {SizeCheck::B, 9, 15, false},
                          {SizeCheck::B, 15, 10, false},      {SizeCheck::BPrime, 15, 10, true},
                          {SizeCheck::BPrime, 10, 15, true},  {SizeCheck::BPrime, 14, 10, false},
                          {SizeCheck::BPrime, 10, 14, false}, {SizeCheck::C, 5, 15, true},
                          {SizeCheck::C, 10, 14, false},      {SizeCheck::D, 10, 15, true},
                          {SizeCheck::D, 9, 15, false},       {SizeCheck::E, 10, 13, true},
                          {SizeCheck::E, 10, 12, false},      {SizeCheck::None, 1, 1, true}};
    for (const Case& c : cases)
        EXPECT_EQ(!checkLabelSize(c.check, {c.width, c.height}).has_value(), c.passes)
            << int(c.check) << " " << c.width << "x" << c.height;
}

} // namespace
} // namespace klb::test
