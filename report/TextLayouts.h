#pragma once

#include <QHash>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;

namespace klb {

// Draws text as QPainter::drawText(rect, flags, text) does, line for line and glyph for glyph,
// but keeps the laid-out text: a label job draws the same captions, sender and service on
// every page, and laying text out (shaping, line breaking) is the larger part of drawing it.
// One instance serves one output (one device) and holds a bounded number of layouts.
class TextLayouts {
public:
    TextLayouts();
    ~TextLayouts();
    TextLayouts(const TextLayouts&) = delete;
    TextLayouts& operator=(const TextLayouts&) = delete;

    // `fontKey` names the painter's current font among the output's fonts (the prepared pages'
    // font index): the painter's font must be that font.
    void draw(QPainter& painter, int fontKey, const QRectF& rect, int flags, const QString& text);

    // One line of a text as draw() places it: its characters and the box its glyphs ink, in
    // the device pixels of the painter it was laid out for.
    struct PlacedLine {
        QString text;
        QRectF box;
        bool whole = true; // false: the box clips the line's glyphs
    };
    // The lines draw() would put down for this text in `rect` (every line it lays out, also
    // those the box then clips), laid out with the painter's font on the painter's device.
    static std::vector<PlacedLine> placeLines(QPainter& painter, const QRectF& rect, int flags,
                                              const QString& text);

    // Whether draw() lays out text of these flags itself (the flags the templates use); any
    // other text goes to QPainter::drawText.
    static bool handles(int flags);

private:
    struct Layout;
    struct Key {
        int font;
        int dpi; // of the device: the same font lays out differently at another resolution
        int flags;
        qreal width;
        qreal height;
        QString text;
        bool operator==(const Key& other) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed);

    std::shared_ptr<const Layout> layoutOf(QPainter& painter, const Key& key);
    static std::shared_ptr<const Layout> makeLayout(const QFont& font, const Key& key);
    // Whether draw() clips the laid-out text to `rect`: only when the lines reach past it.
    static bool clips(const Layout& laid, const QRectF& rect, int flags);
    // Where the laid-out text starts in `rect`, by its alignment.
    static QPointF textOrigin(const Layout& laid, const QRectF& rect, int flags);
    // How far a line starts from the text's left edge, by its horizontal alignment.
    static qreal lineOffset(const QTextLine& line, const QRectF& rect, int flags);

    QHash<Key, std::shared_ptr<const Layout>> recent_;
    QHash<Key, std::shared_ptr<const Layout>> older_;
};

} // namespace klb
