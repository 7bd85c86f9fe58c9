#include "report/TextLayouts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace klb {

namespace {

// The flags draw() lays out itself: alignment and word wrap. Anything else (tab expansion,
// mnemonics, single line, forced direction, clipping off ...) goes to QPainter.
constexpr int handledFlags = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextWordWrap;

// Layouts held: enough for every distinct text of a few pages, so the texts every page repeats
// stay while record texts pass through.
constexpr qsizetype heldLayouts = 256;

} // namespace

// A text laid out in a box of the key's size at the origin, as QPainter lays it out: lines
// placed on whole pixels with the font's leading between them, aligned in the box.
struct TextLayouts::Layout {
    QTextLayout layout;
    qreal width = 0;  // the widest line
    qreal height = 0; // every line with the leading between them
};

size_t qHash(const TextLayouts::Key& key, size_t seed) {
    return qHashMulti(seed, key.font, key.dpi, key.flags, key.width, key.height, key.text);
}

TextLayouts::TextLayouts() = default;
TextLayouts::~TextLayouts() = default;

bool TextLayouts::handles(int flags) {
    return (flags & ~handledFlags) == 0;
}

std::shared_ptr<const TextLayouts::Layout> TextLayouts::makeLayout(const QFont& font,
                                                                   const Key& key) {
    auto made = std::make_shared<Layout>();
    // As the painter's text drawing: carriage returns and tabs become blanks, line breaks
    // separate lines.
    QString text = key.text;
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment((key.flags & Qt::AlignJustify) ? Qt::AlignJustify : Qt::AlignLeft);
    QTextLayout& layout = made->layout;
    layout.setText(text);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const bool wrap = key.flags & Qt::TextWordWrap;
    const qreal lineWidth = wrap ? qMax<qreal>(0, key.width) : 0x01000000;
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    qreal width = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height += leading;
        height = std::ceil(height);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = qMax(width, line.naturalTextWidth());
        // Lines below a clipped box are not laid out.
        if (height >= key.height)
            break;
    }
    layout.endLayout();
    made->width = width;
    made->height = height;
    return made;
}

std::shared_ptr<const TextLayouts::Layout> TextLayouts::layoutOf(QPainter& painter,
                                                                 const Key& key) {
    if (const auto it = recent_.constFind(key); it != recent_.cend())
        return *it;
    std::shared_ptr<const Layout> found;
    if (const auto it = older_.constFind(key); it != older_.cend())
        found = *it;
    else
        found = makeLayout(painter.font(), key);
    if (recent_.size() >= heldLayouts) {
        older_ = std::move(recent_);
        recent_.clear();
    }
    recent_.insert(key, found);
    return found;
}

QPointF TextLayouts::textOrigin(const Layout& laid, const QRectF& rect, int flags) {
    qreal yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = rect.height() - laid.height;
    else if (flags & Qt::AlignVCenter)
        yoff = (rect.height() - laid.height) / 2;
    return QPointF(rect.x(), rect.y() + yoff);
}

namespace {

// Where a run `width` wide starts inside `rect` for the horizontal alignment of `flags`.
qreal horizontalOffset(qreal width, const QRectF& rect, int flags) {
    if (flags & Qt::AlignRight)
        return rect.width() - width;
    if (flags & Qt::AlignHCenter)
        return (rect.width() - width) / 2;
    return 0;
}

} // namespace

qreal TextLayouts::lineOffset(const QTextLine& line, const QRectF& rect, int flags) {
    return horizontalOffset(line.horizontalAdvance(), rect, flags);
}

bool TextLayouts::clips(const Layout& laid, const QRectF& rect, int flags) {
    const QRectF bounds(rect.x() + horizontalOffset(laid.width, rect, flags),
                        textOrigin(laid, rect, flags).y(), laid.width, laid.height);
    return !rect.contains(bounds);
}

std::vector<TextLayouts::PlacedLine> TextLayouts::placeLines(QPainter& painter, const QRectF& rect,
                                                             int flags, const QString& text) {
    std::vector<PlacedLine> placed;
    if (text.isEmpty())
        return placed;
    const std::shared_ptr<const Layout> laid =
        makeLayout(painter.font(), Key{0, painter.device()->logicalDpiY(), flags, rect.width(),
                                       rect.height(), text});
    const QPointF origin = textOrigin(*laid, rect, flags);
    const bool clipped = clips(*laid, rect, flags);
    // A pixel of slack: glyph edges are rounded to whole pixels.
    const QRectF clip = rect.adjusted(-1, -1, 1, 1);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QTextLayout& layout = laid->layout;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QString characters = layout.text().mid(line.textStart(), line.textLength());
        // The ink of the line's glyphs, from its baseline: capitals leave the room the font
        // keeps for accents and descenders blank.
        const QPointF baseline(origin.x() + lineOffset(line, rect, flags) + line.x(),
                               origin.y() + line.y() + line.ascent());
        qsizetype blanks = 0;
        while (blanks < characters.size() && characters.at(blanks).isSpace())
            ++blanks;
        const qreal lead = metrics.horizontalAdvance(characters.left(blanks));
        const QRectF ink = metrics.tightBoundingRect(characters.trimmed());
        const QRectF box = ink.translated(baseline + QPointF(lead, 0));
        placed.push_back({characters, box, !clipped || clip.contains(box)});
    }
    return placed;
}

void TextLayouts::draw(QPainter& painter, int fontKey, const QRectF& rect, int flags,
                       const QString& text) {
    if (!handles(flags) || text.isEmpty() || text.contains(QChar(0x9c)) ||
        painter.layoutDirection() == Qt::RightToLeft || painter.pen().style() == Qt::NoPen) {
        painter.drawText(rect, flags, text);
        return;
    }
    const std::shared_ptr<const Layout> laid =
        layoutOf(painter, Key{fontKey, painter.device()->logicalDpiY(), flags, rect.width(),
                              rect.height(), text});
    const QPointF origin = textOrigin(*laid, rect, flags);
    const bool clip = clips(*laid, rect, flags);
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    const QTextLayout& layout = laid->layout;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        line.draw(&painter, QPointF(rect.x() + lineOffset(line, rect, flags), origin.y()));
    }
    if (clip)
        painter.restore();
}

} // namespace klb
