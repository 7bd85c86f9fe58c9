/*
 * Writes and reads uncompressed 1-bit BMP files by hand. encodeMonoBitmap lays out the 14-byte
 * file header, the 40-byte info header, the colour table and the rows, bottom scan line first.
 * decodeMonoBitmap checks that same layout before it copies rows back into a Format_Mono image.
 * The little-endian helpers below do no bounds checks, so both functions size or validate the
 * buffer before they use them.
 */
#include "report/BitmapFile.h"

#include <QtEndian>

#include <cstring>

namespace klb {

namespace {

constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;
// Pixels per metre a BMP gets when the image has no resolution (72 dpi).
constexpr int defaultDotsPerMeter = 2834;

void put16(char*& at, quint16 value) {
    qToLittleEndian(value, at);
    at += 2;
}

void put32(char*& at, quint32 value) {
    qToLittleEndian(value, at);
    at += 4;
}

quint32 get32(const char* data, int offset) {
    return qFromLittleEndian<quint32>(data + offset);
}

quint16 get16(const char* data, int offset) {
    return qFromLittleEndian<quint16>(data + offset);
}

} // namespace

QByteArray encodeMonoBitmap(const QImage& image) {
    if (image.format() != QImage::Format_Mono || image.isNull())
        return {};
    const int colors = int(image.colorCount());
    // Each BMP row is padded to a multiple of four bytes: 100 pixels need 13 bytes and take (100 +
    // 31) / 32 * 4 = 16. That is also the 32-bit aligned bytesPerLine of a Format_Mono QImage, so
    // whole scan lines can be copied.
    const int rowBytes = (image.width() + 31) / 32 * 4;
    // With the usual two-colour table, the pixels start at 14 + 40 + 8 = 62 bytes.
    const int offset = fileHeaderSize + infoHeaderSize + colors * 4;
    const int pixelBytes = rowBytes * image.height();
    QByteArray file(offset + pixelBytes, Qt::Uninitialized);
    char* at = file.data();
    *at++ = 'B';
    *at++ = 'M';
    put32(at, quint32(offset + pixelBytes));
    put32(at, 0); // reserved
    put32(at, quint32(offset));
    put32(at, infoHeaderSize);
    put32(at, quint32(image.width()));
    put32(at, quint32(image.height()));
    put16(at, 1); // planes
    put16(at, 1); // bits per pixel
    put32(at, 0); // no compression
    put32(at, quint32(pixelBytes));
    put32(at, quint32(image.dotsPerMeterX() ? image.dotsPerMeterX() : defaultDotsPerMeter));
    put32(at, quint32(image.dotsPerMeterY() ? image.dotsPerMeterY() : defaultDotsPerMeter));
    put32(at, quint32(colors)); // colours used
    put32(at, quint32(colors)); // colours important
    for (const QRgb color : image.colorTable()) {
        *at++ = char(qBlue(color));
        *at++ = char(qGreen(color));
        *at++ = char(qRed(color));
        *at++ = 0;
    }
    // BMP stores the bottom row first, so the image's last scan line goes to the start of the
    // pixel data.
    for (int y = image.height() - 1; y >= 0; --y, at += rowBytes)
        std::memcpy(at, image.constScanLine(y), size_t(rowBytes));
    return file;
}

QImage decodeMonoBitmap(const QByteArray& file) {
    const char* data = file.constData();
    if (file.size() < fileHeaderSize + infoHeaderSize || data[0] != 'B' || data[1] != 'M')
        return {};
    // Fixed header offsets: pixel data at 10, info header size at 14, width and height at 18 and
    // 22, colours used at 46.
    const quint32 offset = get32(data, 10);
    const quint32 headerSize = get32(data, 14);
    const qint32 width = qint32(get32(data, 18));
    const qint32 height = qint32(get32(data, 22));
    const quint32 colors = get32(data, 46);
    // Accepts only an uncompressed, single-plane, 1-bit image with a 40-byte info header and at
    // most 65,536 pixels each way. A colour count of 0 means the default table, which for 1 bit
    // has two entries.
    if (headerSize != infoHeaderSize || get16(data, 26) != 1 || get16(data, 28) != 1 ||
        get32(data, 30) != 0 || width <= 0 || height == 0 || width > 0x10000 || height > 0x10000 ||
        height < -0x10000 || (colors != 0 && colors != 2))
        return {};
    const int rows = height < 0 ? -height : height;
    const qint64 rowBytes = (qint64(width) + 31) / 32 * 4;
    const qint64 paletteEnd = fileHeaderSize + infoHeaderSize + 2 * 4;
    // Two palette entries must precede the pixels even when the count is 0, and all rows must fit
    // in the file. The 64-bit arithmetic keeps a huge offset from wrapping.
    if (offset < paletteEnd || qint64(offset) + rowBytes * rows > file.size())
        return {};
    QImage image(width, rows, QImage::Format_Mono);
    if (image.isNull())
        return {};
    const char* palette = data + fileHeaderSize + infoHeaderSize;
    const QRgb first = qRgb(uchar(palette[2]), uchar(palette[1]), uchar(palette[0]));
    const QRgb second = qRgb(uchar(palette[6]), uchar(palette[5]), uchar(palette[4]));
    const qint32 xDots = qint32(get32(data, 38));
    const qint32 yDots = qint32(get32(data, 42));
    if (xDots > 0)
        image.setDotsPerMeterX(xDots);
    if (yDots > 0)
        image.setDotsPerMeterY(yDots);
    // No more than the image's own line length is copied per row.
    const int copied = int(qMin<qint64>(rowBytes, image.bytesPerLine()));
    for (int row = 0; row < rows; ++row) {
        // Bottom-up unless the height is negative.
        const int y = height < 0 ? row : rows - 1 - row;
        std::memcpy(image.scanLine(y), data + offset + row * rowBytes, size_t(copied));
    }
    // Qt's reader puts the lighter colour first, turning the bits over where the file has the
    // darker one first.
    if (qGray(first) < qGray(second)) {
        image.invertPixels();
        image.setColorTable({second, first});
    } else {
        image.setColorTable({first, second});
    }
    return image;
}

} // namespace klb
