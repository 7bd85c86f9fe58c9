/*
 * Checks encodeMonoBitmap and decodeMonoBitmap against Qt's own BMP writer and reader. One-bit
 * images with random pixels are encoded and compared byte for byte with Qt's output, then decoded
 * and compared with what QImage::fromData makes of the same bytes. Colour images, PNG data and cut
 * or empty data must make the encoder return empty bytes and the decoder a null image. A
 * hand-built top-down file checks the row order.
 */
#include "report/BitmapFile.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace klb;

namespace {

// Qt's BMP encoding of the image, the reference the encoder must match exactly.
QByteArray savedByQt(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QImage symbol(int width, int height, const QList<QRgb>& colors, int dotsPerMeter) {
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable(colors);
    // Every bit, row padding included, starts as index 0 before the pixels are drawn.
    image.fill(0);
    // Seeded from the size, so each case draws the same pattern on every run.
    QRandomGenerator random(quint32(width * 131 + height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.bounded(2));
    // Zero keeps the resolution QImage gives by default.
    if (dotsPerMeter > 0) {
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
    }
    return image;
}

} // namespace

// The symbol files keep the bytes Qt's writer gave them, and read back as Qt reads them.
TEST(BitmapFile, WritesAndReadsWhatQtWritesAndReads) {
    const QList<QRgb> whiteFirst{qRgb(255, 255, 255), qRgb(0, 0, 0)};
    // Both palette orders, so index 0 is tried as white and as black; the two coloured cases below
    // use neither.
    const QList<QRgb> blackFirst{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    struct Case {
        int width, height;
        QList<QRgb> colors;
        int dotsPerMeter;
    };
    for (const Case& c :
         {Case{42, 42, whiteFirst, 0}, Case{1, 1, whiteFirst, 0}, Case{33, 7, blackFirst, 11811},
          Case{64, 3, whiteFirst, 3780}, Case{150, 150, whiteFirst, 0},
          Case{9, 9, {qRgb(0, 255, 0), qRgb(100, 0, 0)}, 0},
          Case{9, 9, {qRgb(0, 0, 255), qRgb(255, 0, 0)}, 0}}) {
        SCOPED_TRACE(c.width);
        const QImage image = symbol(c.width, c.height, c.colors, c.dotsPerMeter);
        const QByteArray bytes = encodeMonoBitmap(image);
        EXPECT_EQ(bytes, savedByQt(image));
        const QImage ours = decodeMonoBitmap(bytes);
        const QImage qts = QImage::fromData(bytes, "BMP");
        ASSERT_FALSE(ours.isNull());
        EXPECT_EQ(ours, qts);
        EXPECT_EQ(ours.format(), qts.format());
        EXPECT_EQ(ours.colorTable(), qts.colorTable());
        EXPECT_EQ(ours.dotsPerMeterX(), qts.dotsPerMeterX());
        EXPECT_EQ(ours.dotsPerMeterY(), qts.dotsPerMeterY());
    }
}

TEST(BitmapFile, LeavesEveryOtherFileToQt) {
    QImage colour(4, 4, QImage::Format_RGB32);
    colour.fill(Qt::red);
    EXPECT_TRUE(encodeMonoBitmap(colour).isEmpty());
    EXPECT_TRUE(decodeMonoBitmap(savedByQt(colour)).isNull());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    colour.save(&buffer, "PNG");
    EXPECT_TRUE(decodeMonoBitmap(png).isNull());
    // Cut short, or claiming more rows than it holds.
    const QByteArray whole = encodeMonoBitmap(symbol(40, 40, {qRgb(0, 0, 0), qRgb(9, 9, 9)}, 0));
    EXPECT_TRUE(decodeMonoBitmap(whole.left(whole.size() - 1)).isNull());
    EXPECT_TRUE(decodeMonoBitmap(whole.left(20)).isNull());
    EXPECT_TRUE(decodeMonoBitmap(QByteArray()).isNull());
}

// A top-down file (negative height) comes out the right way up.
TEST(BitmapFile, ReadsTopDownRows) {
    const QImage image = symbol(20, 5, {qRgb(255, 255, 255), qRgb(0, 0, 0)}, 0);
    QByteArray bytes = encodeMonoBitmap(image);
    // 20 one-bit pixels fill 3 bytes, padded to the 4-byte multiple BMP rows use.
    const int rowBytes = 4;
    // Keeps the headers and palette, drops the five stored rows, then appends the rows top first
    // from the image's scan lines.
    QByteArray topDown = bytes.left(bytes.size() - 5 * rowBytes);
    for (int y = 0; y < 5; ++y)
        topDown += QByteArray(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
    // Byte 22 of a BMP file is the info header's height field; a negative -5 marks the rows as
    // stored top-down.
    qToLittleEndian<qint32>(-5, topDown.data() + 22);
    EXPECT_EQ(decodeMonoBitmap(topDown), image);
}
