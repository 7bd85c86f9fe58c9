#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVector>

#include <vector>

class QPainter;

namespace klb {

class TextLayouts;

// Prepared pages: a compact display list per page, not bitmaps, so thousands of pages fit in
// memory. Coordinates are in 1/96 inch from the page's top-left corner. Fonts are kept once in a
// table and referenced by index; each page holds its own barcode modules and the pictures it
// shows, so a page can be painted and dropped on its own (a picture shown on many pages is one
// shared image, stored once in a PDF).
struct DisplayItem {
    enum Type : quint8 { Text, Fill, Frame, Line, Bars, Image };
    Type type = Text;
    quint8 rotation = 0;        // quarter turns (Text)
    quint32 style = 0;          // font index (Text), index into the page's images (Image)
    quint32 color = 0xff000000; // ARGB
    int flags = 0;              // Qt alignment/wrap flags (Text), frame sides (Frame)
    float penWidth = 0;         // Frame, Line
    QRectF rect;                // Text/Fill/Frame/Image box; Line: p1 = topLeft, p2 = bottomRight
    QString text;               // Text only
    int barsOffset = 0;         // Bars: range in the page's bars
    int barsCount = 0;
};

struct PreparedPage {
    std::vector<DisplayItem> items;
    std::vector<QImage> images; // implicitly shared with every other page showing the picture
    std::vector<QRectF> bars;   // barcode modules

    // Empties the page and keeps its storage for the next one.
    void clear();
};

class PreparedPages {
public:
    QPageLayout layout; // page size and orientation every page uses
    std::vector<PreparedPage> pages;
    std::vector<QFont> fonts;

    int count() const { return int(pages.size()); }
    bool isEmpty() const { return pages.empty(); }
    void clear();
    int fontIndex(const QFont& font);
    // Page size in 1/96 inch, oriented.
    QSizeF pageSize() const;
    // Text of a page, one run per line, for searching.
    QStringList pageText(int page) const;

    // The one routine that paints a page onto any device (preview image, printer, PDF): the
    // painter's device resolution decides the scale. An output of many pages hands in the
    // same `layouts` for every page, so text every page repeats is laid out once.
    void paint(QPainter& painter, int page, TextLayouts* layouts = nullptr) const;
    // The same for a page that is not (or no longer) in `pages`, with this set's fonts.
    void paint(QPainter& painter, const PreparedPage& page, TextLayouts* layouts = nullptr) const;
    // A page rendered to an image at the given resolution (preview, tests).
    QImage render(int page, double dpi) const;
};

} // namespace klb
