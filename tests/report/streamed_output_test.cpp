// Output that needs no preview is streamed: every page goes to the PDF file or the printer as
// soon as it is built. What comes out must be what the kept pages give.
#include "tests/report/ReportTestSupport.h"

#include "report/ReportError.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::test;

namespace {

// Two records per sheet, a shared logo, a symbol picture per record (from a file, as the
// barcode preparation leaves them), a Code128 and the page number.
QByteArray sheetTemplate() {
    // Two rows of label cells on a 100 by 150 sheet, so five records fill three pages.
    return labelTemplate(
        R"(<memo name="txtSeq" x="10" y="10" width="200" height="20"><line>R[seq] p[PAGE#]</line></memo>
           <picture name="imgLogo" x="220" y="10" width="40" height="40" file="logo.png"/>
           <picture name="imgSymbol" x="10" y="40" width="60" height="60"/>
           <barcode name="bcObjeto" x="80" y="40" width="300" height="60" text="[ect_reg]"/>)",
        "width=\"100\" height=\"150\" rows=\"2\"", 250);
}

// Writes the logo and one 10 by 10 BMP per record (odd records black, even white) into the fixture
// directory before loading; the fill handler loads each record's BMP by its seq and counts its
// calls, so streamed and kept runs can be compared.
struct SheetFixture : Fixture {
    explicit SheetFixture(int records) : Fixture(records) {
        QImage logo(20, 10, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        logo.save(dir.filePath(QStringLiteral("logo.png")));
        for (int i = 1; i <= records; ++i) {
            QImage symbol(10, 10, QImage::Format_Mono);
            symbol.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            symbol.fill(i % 2);
            symbol.save(dir.filePath(QStringLiteral("s%1.bmp").arg(i)), "BMP");
        }
        load(sheetTemplate());
        report.setFillHandler([this](QStringList&, ReportObject& object) {
            ++fillCalls;
            if (object.name() == u"imgSymbol")
                object.loadPicture(dir.filePath(
                    QStringLiteral("s%1.bmp").arg(data.fieldByName(QStringLiteral("seq")))));
        });
    }
    int fillCalls = 0;
};

// Runs the pdfimages command-line tool, which must be installed, and returns its listing.
QString pdfImageList(const QString& pdf) {
    return run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
}

// Image objects of a PDF: every row of pdfimages -list names the object number in column 11.
QSet<int> imageObjects(const QString& pdf) {
    QSet<int> objects;
    // The first two lines of the listing are headers.
    for (const QString& line : pdfImageList(pdf).split(QLatin1Char('\n')).mid(2)) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        if (columns.size() >= 11)
            objects.insert(columns[10].toInt());
    }
    return objects;
}

QByteArray withoutCreationDate(const QString& pdf) {
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The creation timestamp is the one part of two otherwise identical files that differs between
    // runs. Latin-1 maps each byte to one character and back, so removing it leaves every other
    // byte as it was.
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:\\d+Z\\)"));
    return QString::fromLatin1(file.readAll()).remove(date).toLatin1();
}

} // namespace

TEST(StreamedOutput, PdfIsTheSameAsFromKeptPages) {
    // Starting in the second cell shifts every record by one, yet record 5 still lands on page 3:
    // cells 1 to 6 give pages holding R1, then R2 and R3, then R4 and R5.
    for (const int firstCell : {0, 1}) {
        SCOPED_TRACE(firstCell);
        SheetFixture kept(5);
        kept.report.setFirstCell(firstCell);
        ASSERT_TRUE(kept.report.prepareReport());
        const QString keptPdf = kept.dir.filePath(QStringLiteral("kept.pdf"));
        kept.report.exportToPdf(keptPdf);

        SheetFixture streamed(5);
        streamed.report.setFirstCell(firstCell);
        const QString streamedPdf = streamed.dir.filePath(QStringLiteral("streamed.pdf"));
        // Streams each page into the file as it is built, instead of keeping pages and exporting
        // afterwards.
        ASSERT_TRUE(streamed.report.prepareAndExportToPdf(streamedPdf));

        // The same file, but for the moment it was made.
        EXPECT_EQ(withoutCreationDate(streamedPdf), withoutCreationDate(keptPdf));
        EXPECT_TRUE(pdfText(streamedPdf, 3).contains(QStringLiteral("R5 p3")));
        EXPECT_EQ(streamed.fillCalls, kept.fillCalls);
        // Both runs must leave the sheet at the same next free cell.
        EXPECT_EQ(streamed.report.nextFreeCell(), kept.report.nextFreeCell());
        // A picture per record, and the logo every page shows stored once.
        EXPECT_EQ(imageObjects(streamedPdf).size(), 5 + 1)
            << pdfImageList(streamedPdf).toStdString();
        // Only the page layout stays behind.
        EXPECT_TRUE(streamed.report.preparedPages().isEmpty());
        // The pages themselves are gone after streaming, but the layout they were laid out with is
        // kept.
        EXPECT_EQ(streamed.report.preparedPages().layout, kept.report.preparedPages().layout);
    }
}

TEST(StreamedOutput, PdfOfNothingWritesNoFileAndAnUnwritableFileIsAnError) {
    SheetFixture f(0);
    const QString pdf = f.dir.filePath(QStringLiteral("vazio.pdf"));
    // Zero records gives false with a message and creates no file.
    EXPECT_FALSE(f.report.prepareAndExportToPdf(pdf));
    EXPECT_FALSE(f.report.errorString().isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));

    SheetFixture one(1);
    // The missing directories make the file unwritable, which throws instead of returning false.
    EXPECT_THROW(one.report.prepareAndExportToPdf(one.dir.filePath(QStringLiteral("x/y/z.pdf"))),
                 ReportError);
}

TEST(StreamedOutput, PrintedPagesAreTheKeptPagesAndTheBatchRangeIsKept) {
    ScopedFakePrinters printers({{QStringLiteral("Zebra"), 203, {799, 1199}}});
    printers.layer.renderPages = true;
    SheetFixture kept(5);
    kept.report.selectPrinter(0, 0);
    kept.report.setOutputResolution(203);
    ASSERT_TRUE(kept.report.prepareReport());
    kept.report.printPreparedReport({}, 2);

    SheetFixture streamed(5);
    streamed.report.selectPrinter(0, 0);
    streamed.report.setOutputResolution(203);
    // A batch of two starting at index 2 is records 3 and 4, which fill one two-row sheet.
    streamed.data.moveTo(2);
    streamed.source.setBatchRange(2);
    ASSERT_TRUE(streamed.report.prepareAndPrint(2));
    EXPECT_EQ(streamed.data.recNo(), 2) << "the batch's first record is current again";
    streamed.source.setAllRecords();
    // The batch range is cleared first, so this run streams all five records to compare with the
    // kept run.
    ASSERT_TRUE(streamed.report.prepareAndPrint(2));

    // One job each: the kept print, the batch and the full streamed print, in that order.
    ASSERT_EQ(printers.layer.calls.size(), 3);
    const auto& keptCall = printers.layer.calls[0];
    const auto& batchCall = printers.layer.calls[1];
    const auto& streamedCall = printers.layer.calls[2];
    EXPECT_EQ(batchCall.pageCount, 1);
    EXPECT_EQ(streamedCall.pageCount, 3);
    EXPECT_EQ(streamedCall.copies, 2);
    EXPECT_EQ(streamedCall.layout, keptCall.layout);
    ASSERT_EQ(streamedCall.pages.size(), keptCall.pages.size());
    for (qsizetype page = 0; page < keptCall.pages.size(); ++page)
        EXPECT_EQ(streamedCall.pages[page], keptCall.pages[page]) << page;
    // The third page holds only the fifth record's label.
    EXPECT_EQ(texts(decodeAll(streamedCall.pages[2])), QStringList({"SR000000005BR"}));
}

// renderPages is off here, so the fake layer paints nothing, yet the fill handler must still run
// for every record.
TEST(StreamedOutput, APrinterThatPaintsNothingStillGetsEveryRecordFilled) {
    ScopedFakePrinters printers({{QStringLiteral("Zebra"), 203, {799, 1199}}});
    SheetFixture kept(3);
    kept.report.setFirstCell(1);
    ASSERT_TRUE(kept.report.prepareReport());
    SheetFixture streamed(3);
    streamed.report.setFirstCell(1);
    streamed.report.selectPrinter(0, 0);
    ASSERT_TRUE(streamed.report.prepareAndPrint());
    ASSERT_EQ(printers.layer.calls.size(), 1);
    // Starting in cell 1, three records use cells 1 to 3, that is two sheets.
    EXPECT_EQ(printers.layer.calls[0].pageCount, 2);
    EXPECT_EQ(printers.layer.calls[0].copies, 1);
    EXPECT_EQ(streamed.fillCalls, kept.fillCalls);
    // Those two sheets are full, so the next label starts a fresh sheet at cell 0.
    EXPECT_EQ(streamed.report.nextFreeCell(), 0);

    SheetFixture empty(0);
    empty.report.selectPrinter(0, 0);
    EXPECT_FALSE(empty.report.prepareAndPrint());
    // No records sends no job to the printer.
    EXPECT_EQ(printers.layer.calls.size(), 1);

    printers.layer.failWith = QStringLiteral("Sem papel");
    // A refused job throws out of prepareAndPrint.
    EXPECT_THROW(streamed.report.prepareAndPrint(), ReportError);
}
