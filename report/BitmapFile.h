#pragma once

#include <QByteArray>
#include <QImage>

namespace klb {

// 1-bit BMP files, written and read without Qt's general image I/O. A label job writes and
// reads one small symbol bitmap per record (TempDM), and looking up an image format costs more
// per file than the pixels do.

// The bytes QImage::save(..., "BMP") writes for a Format_Mono image: file and info header,
// colour table, rows bottom-up. Empty for any other format.
QByteArray encodeMonoBitmap(const QImage& image);

// The image of a plain 1-bit BMP file (uncompressed, two colours), as QImage reads it; a null
// image for any other file, which the caller then reads the general way.
QImage decodeMonoBitmap(const QByteArray& file);

} // namespace klb
