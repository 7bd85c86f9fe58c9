/*
 * Tests how a prepared report reaches the printing layer, through a fake printer list installed by
 * ScopedFakePrinters whose jobs are recorded in printers.layer.calls with their copies, page
 * count, printer name, document name and, when renderPages is set, the painted page images. Each
 * test loads a label template, picks a printer by index from stationPrinters, calls prepareReport
 * and only then prints, either directly or through the preview's print button. A printer set to
 * fail, through failWith, must surface as a ReportError when printing directly, and as a message
 * to the preview error reporter when printing from the preview.
 */
#include "tests/report/ReportTestSupport.h"

#include "report/ReportError.h"
#include "report/output/ReportPreview.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::test;

namespace {

// The second printer's page of 2550 by 3300 dots at 300 dpi is 8.5 by 11 inches, that is 215.9 by
// 279.4 mm, the size PaperFollowsThePrinterOrTheRequest expects once that printer is chosen.
QList<FakeReportPrinter::Printer> stationPrinters() {
    return {{QStringLiteral("Zebra ZD220"), 203, {799, 799}},
            {QStringLiteral("Laser"), 300, {2550, 3300}}};
}

// One label per record: the record's seq in a memo and a barcode of its ect_reg, so each printed
// page can be matched to its record by decoding.
const QByteArray barcodeLabel =
    labelTemplate("<memo name=\"txtSeq\" width=\"200\" height=\"20\"><line>[seq]</line></memo>"
                  "<barcode name=\"bcObjeto\" x=\"20\" y=\"40\" width=\"300\" height=\"80\" "
                  "text=\"[ect_reg]\"/>");

} // namespace

TEST(ReportPrinting, CopiesZeroPrintsOneCopyAndPageListSelectsPages) {
    ScopedFakePrinters printers(stationPrinters());
    Fixture f(3);
    f.load(barcodeLabel);
    f.report.selectPrinter(0, 0);
    ASSERT_TRUE(f.report.prepareReport());
    struct Case {
        QList<int> pages;
        int copies;
        int expectedCopies;
        int expectedPages;
    };
    // Copies of 0 become 1; an empty page list prints all three pages; a list holding only page 7
    // of a three-page report sends no job at all.
    for (const Case& c :
         {Case{{}, 0, 1, 3}, Case{{}, 1, 1, 3}, Case{{1, 2}, 3, 3, 2}, Case{{7}, 2, 0, 0}}) {
        // Cleared per case so the size check below counts only this case's job.
        printers.layer.calls.clear();
        f.report.printPreparedReport(c.pages, c.copies);
        if (c.expectedPages == 0) {
            EXPECT_TRUE(printers.layer.calls.isEmpty());
            continue;
        }
        ASSERT_EQ(printers.layer.calls.size(), 1);
        EXPECT_EQ(printers.layer.calls[0].copies, c.expectedCopies);
        EXPECT_EQ(printers.layer.calls[0].pageCount, c.expectedPages);
        EXPECT_EQ(printers.layer.calls[0].printerName, QStringLiteral("Zebra ZD220"));
        // The document name is expected to be "Zebra" even though the chosen printer is "Zebra
        // ZD220".
        EXPECT_EQ(printers.layer.calls[0].documentName, QStringLiteral("Zebra"));
    }
}

TEST(ReportPrinting, PrintedLabelDecodesAtThermalResolution) {
    ScopedFakePrinters printers(stationPrinters());
    // Without this the fake layer records the job but keeps no page images.
    printers.layer.renderPages = true;
    Fixture f(2);
    f.load(barcodeLabel);
    f.report.selectPrinter(0, 0);
    // Custom sizes are in tenths of a millimetre (1000 by 1500 gives 100 by 150 mm below), so this
    // asks for a 100 mm square.
    f.report.setPaper(Report::customPaper, 1000, 1000, QPageLayout::Portrait);
    ASSERT_TRUE(f.report.prepareReport());
    // Page 1 decodes as the second record's code, so the page list counts from zero.
    f.report.printPreparedReport({1}, 1);
    ASSERT_EQ(printers.layer.calls.size(), 1);
    const QImage page = printers.layer.calls[0].pages.value(0);
    // The image has the printer's own 799 by 799 dots, not the requested paper size.
    EXPECT_EQ(page.size(), QSize(799, 799));
    EXPECT_EQ(texts(decodeAll(page)), QStringList({"SR000000002BR"}));
}

TEST(ReportPrinting, PaperFollowsThePrinterOrTheRequest) {
    ScopedFakePrinters printers(stationPrinters());
    Fixture f(1);
    f.load(barcodeLabel);
    f.report.setPaper(Report::customPaper, 1000, 1500, QPageLayout::Landscape);
    // No printer: the requested size.
    f.report.setPrinterName(QString());
    // Landscape swaps the requested 100 by 150 mm into 150 wide by 100 high.
    QSizeF mm = f.report.pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(mm.width(), 150, 0.1);
    EXPECT_NEAR(mm.height(), 100, 0.1);
    // A printer: its own paper, in the requested orientation.
    f.report.selectPrinter(0, 1);
    EXPECT_EQ(f.report.printerName(), QStringLiteral("Laser"));
    mm = f.report.pageLayout().fullRect(QPageLayout::Millimeter).size();
    // The Laser's letter paper, turned to the requested landscape: 279.4 wide by 215.9 high.
    EXPECT_NEAR(mm.width(), 279.4, 0.1);
    EXPECT_NEAR(mm.height(), 215.9, 0.1);
    // An index outside the list keeps a printer of the engine's choice, whose paper does not
    // override the request (a PDF job keeps its size).
    f.report.selectPrinter(1, -1);
    EXPECT_EQ(f.report.printerName(), QStringLiteral("Zebra ZD220"));
    mm = f.report.pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(mm.width(), 150, 0.1);
}

TEST(ReportPrinting, PrinterRefusalIsAnError) {
    ScopedFakePrinters printers(stationPrinters());
    // Makes the fake layer refuse every job with this text.
    printers.layer.failWith = QStringLiteral("sem papel");
    Fixture f(1);
    f.load(barcodeLabel);
    ASSERT_TRUE(f.report.prepareReport());
    EXPECT_THROW(f.report.printPreparedReport({}, 1), ReportError);
}

TEST(ReportPrinting, PrintFromThePreviewPrintsThePreparedPages) {
    ScopedFakePrinters printers(stationPrinters());
    Fixture f(2);
    f.load(barcodeLabel);
    // A default of 0 copies reaches the printer as 1, as copies 0 does in the first test.
    f.report.setDefaultCopies(0);
    f.report.selectPrinter(0, 1);
    ASSERT_TRUE(f.report.prepareReport());
    ReportPreview preview(f.report.preparedPages(), printPreparedPages(f.report));
    auto* print = preview.findChild<QPushButton*>(QStringLiteral("print"));
    ASSERT_NE(print, nullptr);
    print->click();
    ASSERT_EQ(printers.layer.calls.size(), 1);
    EXPECT_EQ(printers.layer.calls[0].printerName, QStringLiteral("Laser"));
    EXPECT_EQ(printers.layer.calls[0].pageCount, 2);
    EXPECT_EQ(printers.layer.calls[0].copies, 1);
}

TEST(ReportPrinting, APrintErrorInThePreviewGoesToTheReporter) {
    ScopedFakePrinters printers(stationPrinters());
    printers.layer.failWith = QStringLiteral("Impressora desligada");
    Fixture f(1);
    f.load(barcodeLabel);
    f.report.selectPrinter(0, 1);
    ASSERT_TRUE(f.report.prepareReport());
    QStringList reported;
    // The preview reports print failures here instead of throwing out of the button click.
    setPreviewErrorReporter([&](const QString& text) { reported << text; });
    ReportPreview preview(f.report.preparedPages(), printPreparedPages(f.report));
    preview.findChild<QPushButton*>(QStringLiteral("print"))->click();
    // Removed before the lambda's captured list goes out of scope, so no later preview reports
    // into a destroyed list.
    setPreviewErrorReporter(nullptr);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("Impressora desligada")))
        << reported[0].toStdString();
}
