/*
 * Stores prepared pages as display lists and paints them. paint walks a page's items in order and
 * switches the world transform between device pixels, used for text, and a 1/96-inch scale, used
 * for shapes. Fonts are looked up in the shared table that fontIndex fills. render paints a single
 * page into a white image at a given resolution.
 */
#include "report/PreparedPages.h"

#include "report/TextLayouts.h"

#include <QPaintDevice>
#include <QPainter>

namespace klb {

namespace {

constexpr double unitsPerInch = 96.0;

// Puts the painter's origin at the corner the rotated text starts from and returns the box
// the text is laid out in (in device pixels, unrotated).
QRectF rotateForText(QPainter& painter, const QRectF& box, int quarterTurns) {
    // Masking with 3 keeps any count within 0–3, so 4 acts as 0 and 5 as 1. In cases 1 and 3 the
    // returned box swaps width and height because the text runs along the box's height.
    switch (quarterTurns & 3) {
    case 1: // reads bottom to top
        painter.translate(box.bottomLeft());
        painter.rotate(-90);
        return QRectF(0, 0, box.height(), box.width());
    case 2:
        painter.translate(box.bottomRight());
        painter.rotate(180);
        return QRectF(0, 0, box.width(), box.height());
    case 3: // reads top to bottom
        painter.translate(box.topRight());
        painter.rotate(90);
        return QRectF(0, 0, box.height(), box.width());
    default:
        return box;
    }
}

// Scales position and size alike, turning 1/96-inch coordinates into device pixels for text boxes.
QRectF scaled(const QRectF& r, double k) {
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

} // namespace

void PreparedPage::clear() {
    items.clear();
    images.clear();
    bars.clear();
}

void PreparedPages::clear() {
    pages.clear();
    fonts.clear();
}

// This is a linear search, so equal fonts share one index. Indexes stored in items stay valid only
// until clear() empties the table.
int PreparedPages::fontIndex(const QFont& font) {
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == font)
            return int(i);
    fonts.push_back(font);
    return int(fonts.size() - 1);
}

QSizeF PreparedPages::pageSize() const {
    // Converts millimetres to 1/96 inch: A4 portrait gives 210 × 96 / 25.4 ≈ 793.7 wide. fullRect
    // follows the orientation, so landscape swaps the two sides.
    return layout.fullRect(QPageLayout::Millimeter).size() * (unitsPerInch / 25.4);
}

QStringList PreparedPages::pageText(int page) const {
    QStringList text;
    // An out-of-range page yields an empty list instead of failing.
    if (page < 0 || page >= count())
        return text;
    for (const DisplayItem& item : pages[page].items)
        if (item.type == DisplayItem::Text)
            text.append(item.text);
    return text;
}

void PreparedPages::paint(QPainter& painter, int page, TextLayouts* layouts) const {
    if (page >= 0 && page < count())
        paint(painter, pages[page], layouts);
}

void PreparedPages::paint(QPainter& painter, const PreparedPage& page, TextLayouts* layouts) const {
    // Text is laid out in device pixels with point-sized fonts so that glyphs come out the
    // same on every device; shapes are drawn through a scale, which keeps them vector in PDF.
    const double k = painter.device()->logicalDpiX() / unitsPerInch;
    // Both spaces are built from the caller's transform (for example a printer offset), and it is
    // restored at the end.
    const QTransform base = painter.worldTransform();
    QTransform scaledTransform = base;
    scaledTransform.scale(k, k);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The transform and the font are set only where they change: a PDF writer closes and
    // reopens its graphics state for every change, also to the same transform.
    enum class Space { Unset, Device, Scaled } space = Space::Unset;
    const auto drawIn = [&](Space wanted) {
        if (space != wanted)
            painter.setWorldTransform(wanted == Space::Device ? base : scaledTransform);
        space = wanted;
    };
    // Styles are never negative, so -1 forces the first text item to set its font.
    qint64 font = -1;

    for (const DisplayItem& item : page.items) {
        const QColor color = QColor::fromRgba(item.color);
        switch (item.type) {
        case DisplayItem::Text: {
            drawIn(Space::Device);
            if (font != item.style) {
                painter.setFont(fonts[item.style]);
                font = item.style;
            }
            painter.setPen(color);
            const auto drawText = [&](const QRectF& box) {
                if (layouts)
                    layouts->draw(painter, int(item.style), box, item.flags, item.text);
                else
                    painter.drawText(box, item.flags, item.text);
            };
            if (item.rotation == 0) {
                drawText(scaled(item.rect, k));
            } else {
                painter.save();
                drawText(rotateForText(painter, scaled(item.rect, k), item.rotation));
                painter.restore();
            }
            break;
        }
        case DisplayItem::Fill:
            drawIn(Space::Scaled);
            painter.fillRect(item.rect, color);
            break;
        case DisplayItem::Frame: {
            drawIn(Space::Scaled);
            QPen pen(color);
            pen.setWidthF(item.penWidth);
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            const QRectF& r = item.rect;
            // Side bits: 1 left, 2 top, 4 right, 8 bottom; 15 draws the full frame.
            if (item.flags & 1)
                painter.drawLine(r.topLeft(), r.bottomLeft());
            if (item.flags & 2)
                painter.drawLine(r.topLeft(), r.topRight());
            if (item.flags & 4)
                painter.drawLine(r.topRight(), r.bottomRight());
            if (item.flags & 8)
                painter.drawLine(r.bottomLeft(), r.bottomRight());
            break;
        }
        case DisplayItem::Line: {
            drawIn(Space::Scaled);
            QPen pen(color);
            pen.setWidthF(item.penWidth);
            painter.setPen(pen);
            painter.drawLine(QLineF(item.rect.topLeft(), item.rect.bottomRight()));
            break;
        }
        case DisplayItem::Bars:
            drawIn(Space::Scaled);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            // Draws the slice barsOffset .. barsOffset+barsCount-1 of this page's bars in one
            // call; the brush is cleared afterwards so no fill is left set.
            painter.drawRects(page.bars.data() + item.barsOffset, item.barsCount);
            painter.setBrush(Qt::NoBrush);
            break;
        case DisplayItem::Image:
            drawIn(Space::Scaled);
            // For images, style indexes page.images, not the font table.
            painter.drawImage(item.rect, page.images[item.style]);
            break;
        }
    }
    painter.setWorldTransform(base);
}

QImage PreparedPages::render(int page, double dpi) const {
    const QSizeF size = pageSize() * (dpi / unitsPerInch);
    // qMax(1) keeps the image from having a zero size at very low dpi; A4 at 96 dpi gives 794 ×
    // 1123 pixels.
    QImage image(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    // 96 dpi gives 96 / 0.0254 ≈ 3780 dots per metre, so the image reports the requested dpi and
    // paint derives k = dpi / 96 from it.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    paint(painter, page);
    return image;
}

} // namespace klb
