#pragma once

#include <QHash>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>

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

    QHash<Key, std::shared_ptr<const Layout>> recent_;
    QHash<Key, std::shared_ptr<const Layout>> older_;
};

} // namespace klb
