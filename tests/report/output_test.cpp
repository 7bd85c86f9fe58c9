/*
 * Tests of the report engine's output, checked on the prepared display list and on exported PDFs
 * read back with the poppler command-line tools pdfinfo, pdftotext, pdfimages and pdftoppm. Each
 * test builds a Fixture with a number of records, loads a label template, and may install a fill
 * handler that puts per-record pictures into named objects. It then calls prepareReport, which
 * must come before render, export or preview. The local helpers build DataMatrix pictures, parse
 * tool output and measure ink. Barcodes are read back through labelCodes, which decodes the whole
 * page and then the top-left picture box.
 */
#include "tests/report/ReportTestSupport.h"

#include "report/ReportError.h"
#include "report/output/ReportPreview.h"

#include <QRegularExpression>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::test;

namespace {

// A DataMatrix picture of the record's payload, one pixel per module with a quiet zone, as
// the barcode preparation hands it to the handlers.
QImage dataMatrixPicture(const QString& payload) {
    // Width and height 0 ask the writer for the symbol's own size, so each module becomes one
    // matrix cell, plus the 2-module margin.
    const auto matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::DataMatrix)
                            .setMargin(2)
                            .encode(payload.toStdWString(), 0, 0);
    // Dark modules become black and the rest white, so the picture decodes as it is, with no
    // scaling.
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// Bracketed names such as [ect_reg] and [des_nom] are filled from each record. The page is 100 by
// 150 in millimetres, which the first test checks as 283 by 425 points. Object coordinates are at
// 96 units per inch, so the picture box 19..132 lies inside the 150-unit square that labelCodes
// crops.
const QByteArray label = labelTemplate(R"(
    <picture name="imgDataMatrix" x="19" y="19" width="113" height="113"/>
    <memo name="txtObjeto" x="151" y="23" width="220" height="24" size="14" bold="true">
      <line>[ect_reg]</line></memo>
    <barcode name="bcObjeto" x="38" y="150" width="302" height="68" text="[ect_reg]"
             showText="true" size="10"/>
    <line x="19" y="246" width="340" height="0"/>
    <memo name="txtDest" x="19" y="253" width="340" height="60" size="11" wordWrap="true">
      <line>DESTINATÁRIO</line><line>[des_nom]</line><line>CEP [des_cep]</line></memo>
    <memo name="txtVertical" x="350" y="330" width="20" height="200" size="8" rotation="90">
      <line>Uso exclusivo dos Correios</line></memo>
    <barcode name="bcCep" x="19" y="389" width="170" height="53" text="[des_cep]"/>
)",
                                       "width=\"100\" height=\"150\" rows=\"1\"", 567);

// The handler captures the fixture by reference, so f must outlive preparation. Only imgDataMatrix
// gets a picture, built from the current record's dm field.
void bindDataMatrix(Fixture& f) {
    f.report.setFillHandler([&f](QStringList&, ReportObject& object) {
        if (object.name() == u"imgDataMatrix")
            object.setPicture(dataMatrixPicture(f.data.fieldByName(QStringLiteral("dm"))));
    });
}

} // namespace

// Three records on a one-row page give three pages, one label each.
TEST(ReportOutput, PdfHasSearchableTextVectorBarcodesAndThePageSize) {
    Fixture f(3);
    f.load(label);
    bindDataMatrix(f);
    ASSERT_TRUE(f.report.prepareReport());
    const QString pdf = f.dir.filePath(QStringLiteral("out.pdf"));
    f.report.exportToPdf(pdf);

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    // 100 mm × 72 / 25.4 = 283.46 pt and 150 mm = 425.2 pt. The pattern allows a fraction on the
    // width, and the unanchored "425" also matches 425.2.
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Page size: +283(\\.\\d+)? x 425"))))
        << info.toStdString();
    // Page 2 must carry record 2's values as real text, which only works if the memos and the
    // barcode's shown text are written as searchable text.
    const QString page2 = pdfText(pdf, 2);
    for (const char* expected :
         {"SR000000002BR", "DESTINATÁRIO", "Nome 2", "CEP 01000002", "Uso exclusivo dos Correios"})
        EXPECT_TRUE(page2.contains(QString::fromUtf8(expected))) << expected;
    // Record 1's name is absent from page 2 but present in the whole document, so the pages hold
    // distinct records.
    EXPECT_FALSE(page2.contains(QStringLiteral("Nome 1")));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Nome 1")));
    // One picture per record (three DataMatrix images), no barcode as an image.
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // The listing has two header lines and then one line per image. Five newlines therefore mean
    // exactly three images, so the Code128 symbols were drawn as vectors.
    EXPECT_EQ(images.count(QLatin1Char('\n')), 2 + 3) << images.toStdString();
}

// The label's barcodes: both Code128 over the whole page, the DataMatrix picture in its box
// (zxing-cpp 1.4 does not find a DataMatrix beside linear symbols on a full page).
QStringList labelCodes(const QImage& page, double dpi) {
    // k turns 96-per-inch units into pixels. At 300 dpi, 150 units is 468.75 pixels, enough to
    // enclose the DataMatrix box.
    const double k = dpi / 96;
    QStringList found = texts(decodeAll(page));
    found += texts(decodeAll(page.copy(QRectF(0, 0, 150 * k, 150 * k).toRect())));
    // A symbol found in both the full page and the crop would appear twice. Removing duplicates
    // and sorting makes the comparison independent of decode order.
    found.removeDuplicates();
    found.sort();
    return found;
}

TEST(ReportOutput, BarcodesDecodeFromThePdfAndFromTheDisplayList) {
    Fixture f(2);
    f.load(label);
    bindDataMatrix(f);
    ASSERT_TRUE(f.report.prepareReport());
    // The list is in sorted order: digits come before letters, so the CEP comes first.
    const QStringList expected{"01000002", "DM-2-payload", "SR000000002BR"};

    // Page index 1 is the second record's label, rendered from the display list without going
    // through the PDF.
    EXPECT_EQ(labelCodes(f.report.preparedPages().render(1, 300), 300), expected);

    const QString pdf = f.dir.filePath(QStringLiteral("out.pdf"));
    f.report.exportToPdf(pdf);
    const QString prefix = f.dir.filePath(QStringLiteral("page"));
    // Starting at page 2 of a two-page PDF renders only that page, and poppler names its file
    // prefix-2.png.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-f"), QStringLiteral("2"),
         QStringLiteral("-png"), pdf, prefix});
    const QImage rendered(prefix + QStringLiteral("-2.png"));
    ASSERT_FALSE(rendered.isNull());
    EXPECT_EQ(labelCodes(rendered, 200), expected);
}

namespace {

// A DataMatrix bitmap file as the barcode preparation saves it: 1 bit per pixel, colour table
// {white, black}, three pixels per module.
QString dataMatrixBitmapFile(const QTemporaryDir& dir, const QString& payload) {
    const QImage modules = dataMatrixPicture(payload);
    // Each output pixel reads module x/3, y/3, so every module becomes a 3×3 block. Index 1 in the
    // colour table is black, so dark modules get 1.
    QImage image(modules.size() * 3, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qGray(modules.pixel(x / 3, y / 3)) < 128 ? 1 : 0);
    const QString path = dir.filePath(payload + QStringLiteral(".bmp"));
    image.save(path, "BMP");
    return path;
}

// The rows of pdfimages -list as (page, object number, encoding, bits per component).
struct PdfImage {
    int page;
    int object;
    QString encoding;
    int bits;
};
// Column indexes follow pdfimages -list: 0 is the page, 7 the bits per component, 8 the encoding
// and 10 the object number.
QList<PdfImage> pdfImages(const QString& pdf) {
    QList<PdfImage> images;
    const QStringList lines =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
    // The first two lines are the header and the dashed rule.
    for (const QString& line : lines.mid(2)) {
        // simplified collapses the column padding so that a single-space split gives one field per
        // column.
        const QStringList c = line.simplified().split(QLatin1Char(' '));
        // Short rows, such as the empty one after the final newline, are skipped.
        if (c.size() >= 11)
            images.append({c[0].toInt(), c[10].toInt(), c[8], c[7].toInt()});
    }
    return images;
}

} // namespace

// The DataMatrix files go into the PDF as lossless 1-bit images that still decode, and a
// picture every page shows is stored once.
TEST(ReportOutput, DataMatrixBitmapsStayLosslessAndSharedPicturesAreStoredOnce) {
    Fixture f(3);
    const QString logo = f.dir.filePath(QStringLiteral("logo.png"));
    // The blue 20×10 logo is colour, so it never shows up as a 1-bit image.
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    blue.save(logo);
    f.load(labelTemplate(R"(
        <picture name="imgDataMatrix" x="19" y="19" width="113" height="113"/>
        <picture name="imgLogo" x="200" y="19" width="40" height="40" file="logo.png"/>)"));
    f.report.setFillHandler([&f](QStringList&, ReportObject& object) {
        if (object.name() == u"imgDataMatrix")
            object.loadPicture(
                dataMatrixBitmapFile(f.dir, f.data.fieldByName(QStringLiteral("dm"))));
    });
    ASSERT_TRUE(f.report.prepareReport());
    // This template has no barcodes, so only the second record's DataMatrix can decode.
    EXPECT_EQ(labelCodes(f.report.preparedPages().render(1, 300), 300),
              QStringList({"DM-2-payload"}));
    const QString pdf = f.dir.filePath(QStringLiteral("out.pdf"));
    f.report.exportToPdf(pdf);

    const QList<PdfImage> images = pdfImages(pdf);
    // Three pages with two pictures each give six image rows.
    ASSERT_EQ(images.size(), 6);
    QSet<int> dataMatrixObjects, logoObjects;
    for (const PdfImage& image : images) {
        // 1-bit rows that are not JPEG are taken as DataMatrix bitmaps, and every other row as the
        // logo.
        const bool bitmap = image.bits == 1 && image.encoding != QStringLiteral("jpeg");
        (bitmap ? dataMatrixObjects : logoObjects).insert(image.object);
    }
    // Three distinct DataMatrix objects, one per payload, but a single logo object referenced from
    // all three pages.
    EXPECT_EQ(dataMatrixObjects.size(), 3);
    EXPECT_EQ(logoObjects.size(), 1);

    const QString prefix = f.dir.filePath(QStringLiteral("page"));
    // The -l 2 option stops after page 2, so only one PNG is rendered.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-f"), QStringLiteral("2"),
         QStringLiteral("-l"), QStringLiteral("2"), QStringLiteral("-png"), pdf, prefix});
    const QImage rendered(prefix + QStringLiteral("-2.png"));
    ASSERT_FALSE(rendered.isNull());
    EXPECT_EQ(labelCodes(rendered, 200), QStringList({"DM-2-payload"}));
}

namespace {
// Bounding box of every dark pixel of an image.
QRect inkBox(const QImage& image) {
    // The box starts null, and uniting 1×1 rectangles grows it to cover every dark pixel. It stays
    // empty if the page has no ink.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

TEST(ReportOutput, RotatedObjectsStayInTheirBoxAndBarcodesDecode) {
    for (int rotation : {0, 90, 180, 270}) {
        // For 90 and 270 the object is declared 90 wide and 300 tall, so the rotated drawing
        // should fill a region of the same shape.
        const bool sideways = rotation % 180 != 0;
        const QByteArray size =
            sideways ? "width=\"90\" height=\"300\"" : "width=\"300\" height=\"90\"";
        const QByteArray r = QByteArray::number(rotation);
        for (const QByteArray& object : {"<barcode x=\"40\" y=\"40\" " + size + " rotation=\"" + r +
                                             "\" text=\"[ect_reg]\" showText=\"true\"/>",
                                         "<memo x=\"40\" y=\"40\" " + size + " rotation=\"" + r +
                                             "\" size=\"20\"><line>Texto girado</line></memo>"}) {
            Fixture f(1);
            f.load(labelTemplate(object));
            ASSERT_TRUE(f.report.prepareReport());
            // At 192 dpi one unit is two pixels, so x=40 maps to 80, 300 to 600 and 90 to 180.
            const QImage page = f.report.preparedPages().render(0, 192);
            const QRect box(80, 80, sideways ? 180 : 600, sideways ? 600 : 180);
            const QRect ink = inkBox(page);
            EXPECT_FALSE(ink.isEmpty()) << rotation << object.constData();
            // A 2-pixel slack allows for anti-aliased edges.
            EXPECT_TRUE(box.adjusted(-2, -2, 2, 2).contains(ink))
                << rotation << " " << object.constData() << " ink " << ink.x() << "," << ink.y()
                << " " << ink.width() << "x" << ink.height();
            if (object.startsWith("<barcode")) {
                // The barcode must decode at every rotation, not just stay inside its box.
                EXPECT_EQ(texts(decodeAll(page)), QStringList({"SR000000001BR"})) << rotation;
            }
        }
    }
}

TEST(ReportOutput, PictureFileIsReadOncePerJob) {
    Fixture f(5);
    const QString logo = f.dir.filePath(QStringLiteral("logo.png"));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(logo);
    f.load(labelTemplate("<picture name=\"imgLogo\" width=\"40\" height=\"40\" file=\"logo.png\"/>"
                         "<picture name=\"imgOutro\" width=\"40\" height=\"40\"/>"));
    // The expectations pair recNo() 2 with pages[2] and recNo() 3 with pages[3].
    f.report.setFillHandler([&](QStringList&, ReportObject& object) {
        if (object.name() == u"imgOutro" && f.data.recNo() == 2)
            object.loadPicture(logo);
        if (object.name() == u"imgOutro" && f.data.recNo() == 3)
            object.clearPicture();
    });
    ASSERT_TRUE(f.report.prepareReport());
    const PreparedPages& pages = f.report.preparedPages();
    QSet<qint64> pictures;
    for (const PreparedPage& page : pages.pages)
        for (const QImage& image : page.images)
            pictures.insert(image.cacheKey());
    EXPECT_EQ(pictures.size(), 1);
    // The page where imgOutro loads the logo has two items, and the page where it is cleared has
    // one.
    EXPECT_EQ(pages.pages[2].items.size(), 2u);
    EXPECT_EQ(pages.pages[3].items.size(), 1u);
    // Kept in proportion and centred in its box.
    EXPECT_EQ(pages.pages[0].items[0].rect, QRectF(0, 10, 40, 20));
}

namespace {

// Word boxes of pdftotext -bbox: text -> (x, y) of its top-left corner in points.
QMap<QString, QPointF> wordPositions(const QString& pdf) {
    // The "-" argument makes pdftotext write its bbox HTML to standard output.
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The pattern captures xMin, yMin and the word text. A repeated word keeps the position of its
    // last occurrence.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]+)</word>)re"));
    QMap<QString, QPointF> positions;
    for (const auto& m : word.globalMatch(html))
        positions.insert(m.captured(3),
                         QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    return positions;
}

} // namespace

TEST(ReportOutput, MultiUpSheetsPutEachRecordInItsCell) {
    struct Case {
        int columns, rows;
    };
    // Cells are filled row by row. In the 2×2 case, R4 (i = 3) lands in column 1, row 1.
    for (const Case c : {Case{2, 2}, Case{2, 3}}) {
        const int perSheet = c.columns * c.rows;
        // One record more than a sheet holds forces a second sheet.
        Fixture f(perSheet + 1);
        f.load(labelTemplate("<memo name=\"txtSeq\" x=\"10\" y=\"10\" width=\"100\" height=\"20\">"
                             "<line>R[seq]</line></memo>",
                             QStringLiteral("width=\"215.9\" height=\"279.4\" columns=\"%1\" "
                                            "rows=\"%2\" marginLeft=\"5\" marginTop=\"5\" "
                                            "marginRight=\"5\" marginBottom=\"5\"")
                                 .arg(c.columns)
                                 .arg(c.rows)
                                 .toUtf8(),
                             0));
        ASSERT_TRUE(f.report.prepareReport());
        ASSERT_EQ(f.report.preparedPages().count(), 2);
        const QString pdf = f.dir.filePath(QStringLiteral("sheet.pdf"));
        f.report.exportToPdf(pdf);
        const QMap<QString, QPointF> words = wordPositions(pdf);
        // A 5 mm margin is about 14.17 pt. On a Letter page (612×792 pt), a 2-column cell is (612
        // − 28.35) / 2 ≈ 291.8 pt wide.
        const double margin = 5 * 72 / 25.4;
        const double cellWidth = (612 - 2 * margin) / c.columns;
        const double cellHeight = (792 - 2 * margin) / c.rows;
        for (int i = 0; i < perSheet; ++i) {
            const QString name = QStringLiteral("R%1").arg(i + 1);
            ASSERT_TRUE(words.contains(name)) << name.toStdString();
            const QPointF p = words.value(name) - QPointF(margin, margin);
            // Truncating the offset from the margin by the cell size gives the column and row the
            // word fell in.
            EXPECT_EQ(int(p.x() / cellWidth), i % c.columns) << name.toStdString();
            EXPECT_EQ(int(p.y() / cellHeight), i / c.columns) << name.toStdString();
        }
        EXPECT_TRUE(pdfText(pdf, 2).contains(QStringLiteral("R%1").arg(perSheet + 1)));
    }
}

TEST(ReportOutput, FirstCellLeavesTheCellsBeforeItBlankOnTheFirstSheetOnly) {
    constexpr double unitsPerMm = 96.0 / 25.4;
    struct Case {
        int columns, rows, firstCell, records, pages, nextFree;
    };
    // Case 1: slots 2..6 on 4-cell sheets give two records on sheet one and three on sheet two, so
    // the next free cell is 3. Case 2: slots 4..6 fill cells 4 and 5, then cell 0 of sheet two,
    // leaving 1 next. Case 3: a first cell of 9 is past a 6-cell sheet, so placing starts at 0.
    for (const Case c : {Case{2, 2, 2, 5, 2, 3}, Case{2, 3, 4, 3, 2, 1}, Case{2, 3, 9, 2, 1, 2}}) {
        const int perSheet = c.columns * c.rows;
        Fixture f(c.records);
        f.load(labelTemplate("<memo name=\"txtSeq\" x=\"10\" y=\"10\" width=\"100\" "
                             "height=\"20\"><line>R[seq]</line></memo>",
                             QStringLiteral("width=\"215.9\" height=\"279.4\" columns=\"%1\" "
                                            "rows=\"%2\" marginLeft=\"5\" marginTop=\"5\" "
                                            "marginRight=\"5\" marginBottom=\"5\"")
                                 .arg(c.columns)
                                 .arg(c.rows)
                                 .toUtf8(),
                             0));
        f.report.setFirstCell(c.firstCell);
        ASSERT_TRUE(f.report.prepareReport());
        const PreparedPages& pages = f.report.preparedPages();
        ASSERT_EQ(pages.count(), c.pages) << c.firstCell;
        EXPECT_EQ(f.report.nextFreeCell(), c.nextFree) << c.firstCell;
        // A first cell outside the sheet counts as 0, matching the third case.
        const int start = c.firstCell < perSheet ? c.firstCell : 0;
        // The page size is in 96-per-inch units, so the margins are converted with unitsPerMm.
        const double cellWidth = (pages.pageSize().width() - 2 * 5 * unitsPerMm) / c.columns;
        const double cellHeight = (pages.pageSize().height() - 2 * 5 * unitsPerMm) / c.rows;
        for (int record = 0; record < c.records; ++record) {
            const int slot = start + record;
            // Slots run on across sheets, so slot / perSheet picks the page and the remainder
            // picks the cell.
            const PreparedPage& page = pages.pages[slot / perSheet];
            const auto item =
                std::find_if(page.items.begin(), page.items.end(), [&](const DisplayItem& i) {
                    return i.text == QStringLiteral("R%1").arg(record + 1);
                });
            ASSERT_NE(item, page.items.end()) << record;
            const QPointF p = item->rect.topLeft() - QPointF(5, 5) * unitsPerMm;
            EXPECT_EQ(int(p.x() / cellWidth), slot % perSheet % c.columns) << record;
            EXPECT_EQ(int(p.y() / cellHeight), slot % perSheet / c.columns) << record;
        }
        // The cells before the start hold nothing at all.
        EXPECT_EQ(int(pages.pages[0].items.size()), qMin(c.records, perSheet - start));
    }
}

TEST(ReportOutput, PageHeaderAndFooterOnEveryPage) {
    Fixture f(3);
    // With two rows per page, three records give two pages. The header shows the page's first
    // record and the footer its last.
    f.load(R"(<report><page width="100" height="100" columns="1" rows="2">
      <band type="pageHeader" height="20"><memo width="300" height="20"><line>Topo [seq] p[PAGE#]</line></memo></band>
      <band type="masterData"><memo width="300" height="20"><line>Linha [seq]</line></memo></band>
      <band type="pageFooter" height="20"><memo width="300" height="20"><line>Fim [seq]</line></memo></band>
    </page></report>)");
    ASSERT_TRUE(f.report.prepareReport());
    const PreparedPages& pages = f.report.preparedPages();
    ASSERT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.pageText(0), QStringList({"Topo 1 p1", "Linha 1", "Linha 2", "Fim 2"}));
    EXPECT_EQ(pages.pageText(1), QStringList({"Topo 3 p2", "Linha 3", "Fim 3"}));
    const DisplayItem& footer = pages.pages[1].items.back();
    // The footer sits on the page's bottom edge, 20 units above it.
    EXPECT_NEAR(footer.rect.top(), pages.pageSize().height() - 20, 0.01);
    // 100 mm at 96 units per inch is about 377.95 units.
    EXPECT_NEAR(pages.pageSize().height(), 100 * 96 / 25.4, 0.05);
}

TEST(ReportOutput, PreviewFindsPreparedText) {
    Fixture f(3);
    f.load(label);
    ASSERT_TRUE(f.report.prepareReport());
    ReportPreview preview(f.report.preparedPages(), printPreparedPages(f.report));
    // The search ignores case, so "nome 3" finds "Nome 3" and returns its page index, 2, also
    // making it the current page.
    EXPECT_EQ(preview.find(QStringLiteral("nome 3")), 2);
    EXPECT_EQ(preview.currentPage(), 2);
    // Text that is not found returns -1.
    EXPECT_EQ(preview.find(QStringLiteral("não há")), -1);
    // Changing the zoom keeps the current page.
    preview.setZoom(2);
    EXPECT_EQ(preview.currentPage(), 2);
}

TEST(ReportOutput, NothingPreparedExportsNothing) {
    Fixture f(0);
    f.load(label);
    // Zero records prepare nothing, so prepareReport reports failure.
    EXPECT_FALSE(f.report.prepareReport());
    const QString pdf = f.dir.filePath(QStringLiteral("vazio.pdf"));
    // Exporting with nothing prepared throws ReportError and must not leave a file behind.
    EXPECT_THROW(f.report.exportToPdf(pdf), ReportError);
    EXPECT_FALSE(QFile::exists(pdf));
}

// What a thermal driver makes of the PDF: poppler at 203 dpi, one bit per pixel, no smoothing.
// A 1-bit symbol picture at three dots a module and a Code 128 at two dots a module (the
// access key's) keep every module and bar whole and read back: the picture goes in at one
// pixel per dot, so it is copied, not scaled, and no bar grows by the dot its edge touches.
TEST(ReportOutput, SymbolsReadFromThePdfAtThePrintersDotsOneBit) {
    Fixture f(1);
    f.load(labelTemplate(R"(
        <picture name="imgDataMatrix" x="19" y="19" width="113" height="113"/>
        <barcode name="bcChave" x="19" y="200" width="261" height="38"
                 text="35200611222222000111550010000246171000471234"/>)"));
    f.report.setFillHandler([&f](QStringList&, ReportObject& object) {
        if (object.name() != u"imgDataMatrix")
            return;
        object.loadPicture(dataMatrixBitmapFile(f.dir, f.data.fieldByName(QStringLiteral("dm"))));
    });
    ASSERT_TRUE(f.report.prepareReport());
    const QString pdf = f.dir.filePath(QStringLiteral("out.pdf"));
    f.report.exportToPdf(pdf);
    const QString prefix = f.dir.filePath(QStringLiteral("mono"));
    // The options give 203 dpi, one bit per pixel, and anti-aliasing off for both text and
    // vectors, mimicking the thermal driver.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("203"), QStringLiteral("-mono"),
         QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
         QStringLiteral("no"), QStringLiteral("-png"), pdf, prefix});
    const QImage page(prefix + QStringLiteral("-1.png"));
    ASSERT_FALSE(page.isNull());
    // The sorted list joined with spaces puts the all-digit key before the DataMatrix payload.
    EXPECT_EQ(labelCodes(page, 203).join(u' ').toStdString(),
              "35200611222222000111550010000246171000471234 DM-1-payload");
}
