// The test decoder of the label printer's bytes, on ZPL written by hand.

#include "ZplLabels.h"

#include <gtest/gtest.h>

using namespace klb::testing;

namespace {

// The graphic as rows of '#' (black dot) and '.', joined by '|'.
std::string rowsOf(const QImage& image) {
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x)
            row += image.pixelColor(x, y).lightness() < 128 ? u'#' : u'.';
        rows << row;
    }
    return rows.join(u'|').toStdString();
}

} // namespace

TEST(ZplGraphic, RowCodesAndRunLengthsExpandToTheirDots) {
    const QString all = QString(96, u'#');
    const QString none = QString(96, u'.');
    const struct {
        const char* data;
        QString row;
    } cases[] = {
        {"FFFFFFFFFFFFFFFFFFFFFFFF", all},               // plain hexadecimal
        {"gJF", all},                                    // 20 + 4 repeats of F
        {",", none},                                     // the rest of the row white
        {"!", all},                                      // the rest of the row black
        {"80,", u'#' + QString(95, u'.')},               // a short row ends with ','
        {"H0FF!", QString(8, u'.') + QString(88, u'#')}, // H: 2 repeats
        {"gH0F0", QString(88, u'.') + "####...."},       // 20 + 2 zeros, then two digits
    };
    for (const auto& [data, row] : cases) {
        SCOPED_TRACE(data);
        QString error;
        const QImage image = decodeZplGraphic(data, 12, 1, &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        EXPECT_EQ(rowsOf(image), row.toStdString());
    }

    // ':' repeats the row before it.
    QString error;
    const QImage image = decodeZplGraphic("F0::!", 1, 4, &error);
    EXPECT_EQ(rowsOf(image), "####....|####....|####....|########");
}

TEST(ZplGraphic, DataThatDoesNotFillTheGraphicIsAFault) {
    for (const char* data : {"FFFFFF", ",", ",,,", ":,", "F:F", "FQ"}) {
        SCOPED_TRACE(data);
        QString error;
        EXPECT_TRUE(decodeZplGraphic(data, 2, 2, &error).isNull());
        EXPECT_FALSE(error.isEmpty());
    }
}

// Two labels the way the label driver sends them: the graphic downloaded, placed, deleted.
TEST(ZplDocument, EachLabelCarriesItsOwnPlacedGraphic) {
    const QByteArray zpl = "~DGR:CUPS.GRF,4,2,\nFFFF,\n"
                           "^XA\n^POI\n^PW16\n^LH0,0\n^FO0,0^XGR:CUPS.GRF,1,1^FS\n^XZ\n"
                           "^XA\n^IDR:CUPS.GRF^FS\n^XZ\n"
                           "~DGR:CUPS.GRF,6,2,\n,:0F0F\n"
                           "^XA\n^PW16\n^FO3,5^XGR:CUPS.GRF,1,1^FS\n^XZ\n";
    const ZplDocument document = decodeZpl(zpl);
    ASSERT_TRUE(document.error.isEmpty()) << document.error.toStdString();
    ASSERT_EQ(document.labels.size(), 2);
    EXPECT_EQ(rowsOf(document.labels[0].graphic), "################|................");
    EXPECT_TRUE(document.labels[0].inverted);
    EXPECT_EQ(document.labels[0].printWidth, 16);
    EXPECT_EQ(rowsOf(document.labels[1].graphic),
              "................|................|....####....####");
    EXPECT_EQ(document.labels[1].origin, QPoint(3, 5));
    EXPECT_FALSE(document.labels[1].inverted);

    EXPECT_FALSE(decodeZpl("^XA^FO0,0^XGR:NONE.GRF,1,1^FS^XZ").error.isEmpty());
}
