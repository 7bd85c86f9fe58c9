// The station's printers: our words when a printer is missing, the PDF page entries and the
// selection the label procedures query.
#include "fakes/FakePrinterLayer.h"
#include "print/PrinterLayer.h"

#include <gtest/gtest.h>

using namespace klb;

namespace {

// Each entry is a name, a horizontal resolution and a paper size in device pixels, as
// horizontalResolution and paperSizePixels later return them.
QList<FakePrinterLayer::Printer> stationPrinters() {
    return {{QStringLiteral("Zebra ZD220"), 203, {799, 799}},
            {QStringLiteral("Laser"), 300, {2550, 3300}}};
}

// printerNotFoundText takes the chosen name and the installed list. With an empty list it says no
// printer is installed. A blank name such as " " counts as no choice. Only these two cases add the
// way out to PDF, and a named missing printer gets just the one sentence.
TEST(PrinterTextTest, NoPrinterChosenIsSaidPlainlyWithTheWayOut) {
    const QString wayOut = "Para gravar as impressões em arquivos PDF, escolha \"SALVAR EM ARQUIVO "
                           "PDF\" em Configurações > Impressão.";
    EXPECT_EQ(printerNotFoundText("", {}),
              "Nenhuma impressora está instalada neste computador. " + wayOut);
    EXPECT_EQ(printerNotFoundText(" ", {"Laser"}),
              "Nenhuma impressora foi escolhida. Escolha uma impressora em Configurações > "
              "Impressão. " +
                  wayOut);
    EXPECT_EQ(printerNotFoundText("Zebra Antiga", {"Laser"}),
              "Impressora \"Zebra Antiga\" não encontrada.");
}

// Before any selection, currentIndex is -1 and queries throw PrinterError. Selection needs the
// whole name, so "Zebra" alone throws. Landscape swaps the paper pixels: 2550 x 3300 becomes 3300
// x 2550.
TEST(FakePrinterLayer, SelectsByNameAndReportsTheSelectedPrinter) {
    FakePrinterLayer layer(stationPrinters());
    EXPECT_EQ(layer.printers(), QStringList({"Zebra ZD220", "Laser"}));
    EXPECT_EQ(layer.currentIndex(), -1);
    EXPECT_THROW(layer.selectPrinter(QStringLiteral("Zebra")), PrinterError);
    EXPECT_THROW(layer.horizontalResolution(), PrinterError);
    layer.selectPrinter(QStringLiteral("Zebra ZD220"));
    layer.setRawModeOff();
    EXPECT_EQ(layer.currentIndex(), 0);
    EXPECT_EQ(layer.horizontalResolution(), 203);
    EXPECT_EQ(layer.paperSizePixels(), QSize(799, 799));
    layer.selectPrinter(QStringLiteral("Laser"));
    layer.setOrientation(QPageLayout::Landscape);
    EXPECT_EQ(layer.currentIndex(), 1);
    EXPECT_EQ(layer.paperSizePixels(), QSize(3300, 2550));
}

// Only the two PDF entry names map to a page size, 100 x 150 mm and Letter. Any other name yields
// nothing.
TEST(PrinterLayer, PdfPageFormatsByName) {
    const auto tenByFifteen = PrinterLayer::pdfPageFormat(QStringLiteral("PDF_10x15"));
    ASSERT_TRUE(tenByFifteen);
    EXPECT_EQ(tenByFifteen->size(QPageSize::Millimeter), QSizeF(100, 150));
    const auto letter = PrinterLayer::pdfPageFormat(QStringLiteral("PDF_Carta"));
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->id(), QPageSize::Letter);
    EXPECT_FALSE(PrinterLayer::pdfPageFormat(QStringLiteral("Zebra")));
}

} // namespace

// pageOnLoadedPaper gives a label the loaded roll's exact size only in the matching cases below.
// For example, 100 x 150 mm is 283.5 x 425.2 pt and takes the 288 x 432 pt (4 x 6 in) roll, but it
// does not take a 4 x 4 roll.
TEST(PageOnLoadedPaper, ALabelTakesTheRollItFitsAndOtherPagesStay) {
    const auto mm = [](double w, double h) {
        return QPageSize(QSizeF(w, h), QPageSize::Millimeter, {}, QPageSize::ExactMatch);
    };
    const QPageSize roll4x6(QSizeF(288, 432), QPageSize::Point, {}, QPageSize::ExactMatch);
    const QPageSize roll4x4(QSizeF(288, 288), QPageSize::Point, {}, QPageSize::ExactMatch);
    struct Case {
        const char* what;
        QPageSize page;
        QPageLayout::Orientation orientation;
        QPageSize paper;
        bool takesPaper;
    } cases[] = {
        {"10x15 on a 4x6 roll", mm(100, 150), QPageLayout::Portrait, roll4x6, true},
        {"10x15 landscape on a 4x6 roll", mm(100, 150), QPageLayout::Landscape, roll4x6, true},
        {"10x10 on a 4x4 roll", mm(100, 100), QPageLayout::Portrait, roll4x4, true},
        {"10x15 on a 4x4 roll (too small)", mm(100, 150), QPageLayout::Portrait, roll4x4, false},
        {"10x10 on a 4x6 roll (not its roll)", mm(100, 100), QPageLayout::Portrait, roll4x6, false},
        {"A4 on Letter", QPageSize(QPageSize::A4), QPageLayout::Portrait,
         QPageSize(QPageSize::Letter), false},
        {"unknown paper", mm(100, 150), QPageLayout::Portrait, QPageSize(), false},
    };
    // In every case the orientation is kept. The page size is either the paper's or the page's
    // own, compared with isEquivalentTo, so the naming of the sizes does not matter.
    for (const Case& c : cases) {
        const QPageLayout page(c.page, c.orientation, QMarginsF());
        const QPageLayout out = pageOnLoadedPaper(page, c.paper);
        EXPECT_EQ(out.orientation(), c.orientation) << c.what;
        EXPECT_TRUE(out.pageSize().isEquivalentTo(c.takesPaper ? c.paper : c.page)) << c.what;
    }
}
