#include "report/GraphicItems.h"

#include "report/BitmapFile.h"
#include "report/SymbolEncoder.h"

#include <QFile>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>

#include <algorithm>
#include <cmath>

namespace klb {

namespace {

constexpr double unitsPerPoint = 96.0 / 72.0;

ZXing::BarcodeFormat formatOf(const QString& type) {
    return ZXing::BarcodeFormatFromString(type.toStdString());
}

bool isMatrixFormat(ZXing::BarcodeFormat format) {
    using F = ZXing::BarcodeFormat;
    return format == F::DataMatrix || format == F::QRCode || format == F::Aztec ||
           format == F::PDF417 || format == F::MicroQRCode;
}

// A 1-bit picture whose colour table reads {white, black} (as the DataMatrix BMPs come) is
// turned into the same picture with the table {black, white}: the PDF writer keeps only that
// order as a lossless 1-bit image; any other it widens to colour and stores as JPEG, which is
// slow, large and blurs the modules. Done once at load, so every page shares the result.
QImage withBlackFirst(QImage image) {
    if (image.depth() != 1 || image.colorCount() != 2)
        return image;
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    if (image.color(0) != white || image.color(1) != black)
        return image;
    image.invertPixels();
    image.setColorTable({black, white});
    return image;
}

// A 1-bit symbol picture with every pixel repeated `dots` times each way: one image pixel per
// printer dot. A PDF rasteriser then copies the image dot for dot at the printer's resolution
// instead of scaling it (which smooths and dithers a 2D symbol's modules until it no longer
// reads); a printer device draws it unscaled.
// Each source row is widened once and its bytes copied to the other rows of its dots: a symbol
// per label makes this a step of every job, and setting every pixel of the output through
// QImage::setPixel took a fifth of a 1,000-label job's processor time.
QImage onePixelPerDot(const QImage& symbol, int dots) {
    QImage out(symbol.width() * dots, symbol.height() * dots, symbol.format());
    out.setColorTable(symbol.colorTable());
    const bool mono = symbol.format() == QImage::Format_Mono;
    const qsizetype rowBytes = out.bytesPerLine();
    for (int y = 0; y < symbol.height(); ++y) {
        uchar* first = out.scanLine(y * dots);
        if (mono) {
            const uchar* source = symbol.constScanLine(y);
            std::fill_n(first, rowBytes, uchar(0));
            for (int x = 0; x < symbol.width(); ++x) {
                if (!(source[x >> 3] & (0x80 >> (x & 7))))
                    continue;
                for (int column = x * dots; column < (x + 1) * dots; ++column)
                    first[column >> 3] |= uchar(0x80 >> (column & 7));
            }
        } else {
            for (int x = 0; x < symbol.width(); ++x) {
                const uint index = uint(symbol.pixelIndex(x, y));
                for (int dx = 0; dx < dots; ++dx)
                    out.setPixel(x * dots + dx, y * dots, index);
            }
            first = out.scanLine(y * dots);
        }
        for (int dy = 1; dy < dots; ++dy)
            std::copy_n(first, rowBytes, out.scanLine(y * dots + dy));
    }
    return out;
}

// The modules of a QR symbol picture prepared with its quiet zone: the square its dark pixels
// cover when a finder pattern sits in three of its corners; an empty rectangle for any other
// picture. The quiet zone is margin the template keeps clear around the picture box, not part of
// what is fitted into the box: counted inside, it shrinks the symbol by a fifth.
QRect qrSymbolArea(const QImage& image) {
    if (image.depth() != 1 || image.isNull())
        return {};
    // The bits are read from the scan lines: QImage::pixel for every pixel of a 600 x 600
    // picture took a twelfth of a single-label job.
    const QList<QRgb> colors = image.colorTable();
    if (colors.size() < 2)
        return {};
    const bool darkBit[2] = {qGray(colors[0]) < 128, qGray(colors[1]) < 128};
    const bool lsbFirst = image.format() == QImage::Format_MonoLSB;
    const auto dark = [&](int x, int y) {
        const uchar byte = image.constScanLine(y)[x >> 3];
        const int bit = lsbFirst ? (byte >> (x & 7)) & 1 : (byte >> (7 - (x & 7))) & 1;
        return darkBit[bit];
    };
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(x, y)) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    const QRect area(QPoint(left, top), QPoint(right, bottom));
    constexpr int finder = 7;
    if (right < 0 || area.width() != area.height() || area.width() < 3 * finder)
        return {};
    // Dark ring, light ring, dark 3 x 3 centre.
    const auto finderAt = [&](int x0, int y0) {
        for (int y = 0; y < finder; ++y)
            for (int x = 0; x < finder; ++x)
                if (dark(x0 + x, y0 + y) != (qMax(std::abs(x - 3), std::abs(y - 3)) != 2))
                    return false;
        return true;
    };
    const int far = area.width() - finder;
    if (!finderAt(left, top) || !finderAt(left + far, top) || !finderAt(left, top + far))
        return {};
    return area;
}

// A picture file as the pages draw it: the 1-bit BMP symbols a label job has one of per record
// directly, any other picture through Qt's image readers.
QImage readPicture(const QString& fileName) {
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly) && file.peek(2) == "BM") {
        const QImage symbol = decodeMonoBitmap(file.readAll());
        if (!symbol.isNull())
            return symbol;
    }
    return QImage(fileName);
}

// Pictures held while pages are streamed: see RecentImages.
constexpr qsizetype streamedPictures = 64;

} // namespace

// Maps a box given in the unrotated frame of an object (size w x h before turning) into the
// page, for an object whose box on the page is `box`, turned by `quarterTurns` counter-clockwise.
QRectF turnInto(const QRectF& local, const QRectF& box, int quarterTurns) {
    switch (quarterTurns & 3) {
    case 1: // local x runs up the page from the bottom-left corner
        return QRectF(box.left() + local.top(), box.bottom() - local.right(), local.height(),
                      local.width());
    case 2:
        return QRectF(box.right() - local.right(), box.bottom() - local.bottom(), local.width(),
                      local.height());
    case 3: // local x runs down the page from the top-right corner
        return QRectF(box.right() - local.bottom(), box.top() + local.left(), local.height(),
                      local.width());
    default:
        return local.translated(box.topLeft());
    }
}

DisplayItem& addItem(PreparedPage& page, DisplayItem::Type type) {
    DisplayItem& item = page.items.emplace_back();
    item.type = type;
    return item;
}

void addFill(PreparedPage& page, const ReportObject& object, const QRectF& box) {
    if (object.fillColor().isValid() && object.fillColor().alpha() > 0) {
        DisplayItem& fill = addItem(page, DisplayItem::Fill);
        fill.rect = box;
        fill.color = object.fillColor().rgba();
    }
}

void addFrame(PreparedPage& page, const ReportObject& object, const QRectF& box) {
    if (object.frame() != FrameNone && object.frameWidth() > 0) {
        DisplayItem& frame = addItem(page, DisplayItem::Frame);
        frame.rect = box;
        frame.flags = object.frame();
        frame.penWidth = float(object.frameWidth());
        frame.color = object.frameColor().rgba();
    }
}

GraphicItems::GraphicItems(int outputResolution, bool keepAll)
    : dot_(96.0 / outputResolution), fileImages_(keepAll ? 0 : streamedPictures),
      memoryImages_(keepAll ? 0 : streamedPictures), dottedImages_(keepAll ? 0 : streamedPictures),
      symbolImages_(keepAll ? 0 : streamedPictures) {}

QPointF GraphicItems::onDotGrid(QPointF point) const {
    return QPointF(std::round(point.x() / dot_) * dot_, std::round(point.y() / dot_) * dot_);
}

// The symbol picture at one pixel per dot, made once per picture and size.
QImage GraphicItems::dottedImage(const QImage& symbol, int dots) {
    const QString key = QStringLiteral("%1/%2").arg(symbol.cacheKey()).arg(dots);
    if (const std::optional<QImage> known = dottedImages_.find(key))
        return *known;
    const QImage dotted = onePixelPerDot(symbol, dots);
    dottedImages_.insert(key, dotted);
    return dotted;
}

// Whole printer dots per module for `modules` modules in `length` (1/96 inch): the nearest
// whole number when the symbol then overruns its length by at most 2 % (into its quiet
// zone: a box drawn a hair short of two dots a module must not fall to one), else the
// whole dots that fit; at least 1.
double GraphicItems::wholeDots(double length, int modules) const {
    const double exact = length / modules / dot_;
    const double nearest = std::round(exact);
    if (nearest >= 1 && nearest * modules * dot_ <= length * 1.02)
        return nearest;
    return qMax(1.0, std::floor(exact + 1e-6));
}

// Index of a picture among the page's pictures; -1 for a null picture.
int GraphicItems::imageIndex(PreparedPage& page, const QImage& image) {
    if (image.isNull())
        return -1;
    std::vector<QImage>& images = page.images;
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i].cacheKey() == image.cacheKey())
            return int(i);
    images.push_back(image);
    return int(images.size() - 1);
}

// The picture as the pages draw it; a file is read once however many pages show it.
QImage GraphicItems::pictureOf(const ReportObject& object) {
    if (!object.pictureFile().isEmpty()) {
        if (const std::optional<QImage> known = fileImages_.find(object.pictureFile()))
            return *known;
        // A file that cannot be read is remembered too, and not tried again.
        const QImage image = withBlackFirst(readPicture(object.pictureFile()));
        fileImages_.insert(object.pictureFile(), image);
        return image;
    }
    const QImage& image = object.pictureImage();
    if (image.isNull())
        return {};
    if (const std::optional<QImage> known = memoryImages_.find(image.cacheKey()))
        return *known;
    const QImage shown = withBlackFirst(image);
    memoryImages_.insert(image.cacheKey(), shown);
    return shown;
}

QImage GraphicItems::withoutQuietZone(const QImage& picture) {
    if (picture.depth() != 1 || picture.isNull())
        return picture;
    if (const std::optional<QImage> known = symbolImages_.find(picture.cacheKey()))
        return *known;
    const QRect area = qrSymbolArea(picture);
    const QImage symbol = area.isEmpty() ? picture : picture.copy(area);
    symbolImages_.insert(picture.cacheKey(), symbol);
    return symbol;
}

// A 1-bit picture is a symbol (the prepared DataMatrix and QR images, one pixel per module): it
// is drawn with every pixel a whole number of printer dots, so no module comes out a dot wider
// than its neighbour. 0: not such a picture, or its pixels are finer than a dot (scaled freely).
double GraphicItems::wholeDotsPerPixel(const QImage& image, const QSizeF& box) const {
    if (image.depth() != 1 || image.isNull())
        return 0;
    const double perPixel = qMin(box.width() / image.width(), box.height() / image.height());
    const double dots = std::floor(perPixel / dot_ + 1e-6);
    return dots >= 1 ? dots : 0;
}

void GraphicItems::addPicture(PreparedPage& page, const ReportObject& object, const QRectF& box,
                              TracedObject* traced) {
    addFill(page, object, box);
    int index = -1;
    if (object.hasPicture()) {
        const QImage picture = pictureOf(object);
        index = imageIndex(page, object.stretch() ? withoutQuietZone(picture) : picture);
    }
    if (index >= 0) {
        const QImage image = page.images[index];
        QSizeF size;
        if (!object.stretch()) {
            const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
            const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
            size =
                QSizeF(image.width() * 96 / (dpmX * 0.0254), image.height() * 96 / (dpmY * 0.0254));
        } else if (const double dots = wholeDotsPerPixel(image, box.size()); dots > 0) {
            size = QSizeF(image.size()) * (dots * dot_);
        } else if (object.keepAspect()) {
            size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        } else {
            size = box.size();
        }
        QRectF target(box.topLeft(), size);
        if (object.center())
            target.moveCenter(box.center());
        if (image.depth() == 1) {
            target.moveTopLeft(onDotGrid(target.topLeft()));
            if (const int dots = qRound(target.width() / image.width() / dot_);
                object.stretch() && dots >= 2 &&
                std::abs(target.width() / image.width() / dot_ - dots) < 1e-6)
                index = imageIndex(page, dottedImage(image, dots));
        }
        DisplayItem& item = addItem(page, DisplayItem::Image);
        item.rect = target;
        item.style = quint32(index);
        if (traced) {
            traced->picture.pixelSize = image.size();
            traced->picture.image = image;
            traced->picture.imageBox = target;
            traced->picture.pixelMm = target.width() / image.width() * 25.4 / 96;
        }
    }
    if (traced)
        traced->picture.file = object.pictureFile();
    addFrame(page, object, box);
}

std::optional<QRectF> GraphicItems::addBarcode(PreparedPage& page, const ReportObject& object,
                                               const QRectF& box, const QString& text,
                                               TracedObject* traced) {
    const ZXing::BarcodeFormat format = formatOf(object.barcodeType());
    if (traced) {
        traced->barcode.symbology = object.barcodeType();
        traced->barcode.payload = text;
    }
    if (text.isEmpty() || format == ZXing::BarcodeFormat::None)
        return std::nullopt;
    ZXing::BitMatrix matrix;
    try {
        matrix = encodeSymbol(format, text.toStdWString());
    } catch (const std::exception&) {
        return std::nullopt; // a text the symbology cannot carry prints no symbol, as an empty one
    }
    if (matrix.width() <= 0 || matrix.height() <= 0)
        return std::nullopt;
    const int turns = object.rotation() / 90;
    const bool sideways = turns % 2 == 1;
    const QSizeF local = sideways ? box.size().transposed() : box.size();
    const bool matrixCode = isMatrixFormat(format);
    const bool withText = object.showText() && !matrixCode;
    const double textHeight = withText ? object.fontSize() * unitsPerPoint * 1.25 : 0;

    // Modules in whole printer dots, the symbol centred in the room the box gives it and its
    // corner on a dot: every bar and space then prints exactly as wide as the symbology says.
    const QRectF room(QPointF(0, 0), QSizeF(local.width(), local.height() - textHeight));
    const int rows = matrixCode ? matrix.height() : 1;
    double moduleWidth = wholeDots(room.width(), matrix.width()) * dot_;
    double moduleHeight = room.height();
    if (matrixCode) {
        moduleWidth = moduleHeight =
            qMin(wholeDots(room.width(), matrix.width()), wholeDots(room.height(), rows)) * dot_;
    }
    QRectF symbol(0, 0, moduleWidth * matrix.width(), moduleHeight * rows);
    symbol.moveCenter(room.center());
    const QRectF symbolOnPage = turnInto(symbol, box, turns);
    const QPointF snap = onDotGrid(symbolOnPage.topLeft()) - symbolOnPage.topLeft();
    DisplayItem& item = addItem(page, DisplayItem::Bars);
    std::vector<QRectF>& bars = page.bars;
    item.barsOffset = int(bars.size());
    for (int row = 0; row < rows; ++row) {
        int column = 0;
        while (column < matrix.width()) {
            if (!matrix.get(column, row)) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < matrix.width() && matrix.get(column, row))
                ++column;
            // A fiftieth of a dot inside each edge across the bars (rows too in a 2D code): a
            // rasteriser that paints every pixel a shape touches (PostScript's rule, used by PDF
            // rasterisers and drivers) would otherwise grow each bar whose edge lies on a pixel
            // boundary by a dot; one that paints pixel centres is not affected.
            const double inset = dot_ / 50;
            const QRectF bar(symbol.left() + start * moduleWidth + inset,
                             symbol.top() + row * moduleHeight + (matrixCode ? inset : 0),
                             (column - start) * moduleWidth - 2 * inset,
                             moduleHeight - (matrixCode ? 2 * inset : 0));
            bars.push_back(turnInto(bar, box, turns).translated(snap));
        }
    }
    item.barsCount = int(bars.size()) - item.barsOffset;
    if (traced) {
        TracedBarcode& code = traced->barcode;
        constexpr double mmPerUnit = 25.4 / 96;
        code.drawn = true;
        code.columns = matrix.width();
        code.rows = rows;
        code.moduleWidthMm = moduleWidth * mmPerUnit;
        code.barHeightMm = moduleHeight * mmPerUnit;
        code.symbolSizeMm = symbol.size() * mmPerUnit;
        code.symbolBox = symbolOnPage.translated(snap);
        code.quietZoneMm = quietZoneModules(object.barcodeType()) * moduleWidth * mmPerUnit;
    }
    if (!withText)
        return std::nullopt;
    const QRectF textBox(0, local.height() - textHeight, local.width(), textHeight);
    return turnInto(textBox, box, turns);
}

} // namespace klb
