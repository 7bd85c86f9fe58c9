#pragma once

#include "report/ReportObject.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace klb {

// What the engine did with one object on one prepared page, for checking layouts from code
// (overlaps, clipped text, symbol sizes). Boxes are in 1/96 inch from the page's top-left
// corner, after the fill handler moved or resized the object and after the cell offset.
struct TracedMemo {
    QString text;                // the text as drawn, fields expanded and formatted
    QString fontFamily;          // as the object asks for it ("Arial")
    QString resolvedFamily;      // the family the font system really draws ("Liberation Sans")
    double fontSize = 0;         // points, as drawn
    double templateFontSize = 0; // points, as asked (larger when the text was shrunk to fit)
    bool bold = false;
    bool italic = false;
    bool wordWrap = false;
    int rotation = 0;     // degrees; neededSize and availableSize are along the reading direction
    QSizeF neededSize;    // the laid-out text, same font, wrap and line spacing as drawing
    QSizeF availableSize; // the box, turned to the reading direction
    bool clippedHorizontally = false;
    bool clippedVertically = false;
    // What reaches the paper: the lines printed whole (a line the box cuts is not printed
    // whole, nor one the engine left out), at the output's and at the PDF's resolution,
    // whichever keeps fewer characters, and where each line's glyphs are on the page.
    QStringList drawnLines;
    std::vector<QRectF> lineBoxes;
};

struct TracedBarcode {
    QString symbology;        // "Code128", "DataMatrix", ...
    QString payload;          // the text encoded, exactly
    int columns = 0;          // modules across (1D: modules of the whole symbol)
    int rows = 0;             // modules down (1D: 1)
    double moduleWidthMm = 0; // narrowest bar / module side
    double barHeightMm = 0;   // 1D: bar height; 2D: module height
    QSizeF symbolSizeMm;      // the drawn symbol, without quiet zone or human-readable text
    QRectF symbolBox;         // the drawn symbol on the page (1/96 inch)
    double quietZoneMm = 0;   // clear space the symbology requires on each side
    bool drawn = false;       // false: empty or unencodable text, nothing printed
};

struct TracedPicture {
    QString file;       // the file loaded, empty for an image set in memory
    QSize pixelSize;    // the image's size in pixels; empty when there is no picture
    QRectF imageBox;    // where the image is drawn on the page (1/96 inch)
    double pixelMm = 0; // one image pixel on the page: the module of a 1-bit symbol picture
    QImage image;       // the picture as drawn (shared with the page), for what it inks
};

struct TracedObject {
    QString name;
    ObjectKind kind = ObjectKind::Memo;
    BandKind band = BandKind::MasterData;
    ObjectRole role = ObjectRole::Content;
    bool visible = true;
    int record = -1;       // position of the record in the record set (the page's first for
                           // page header and footer objects)
    QRectF box;            // the object's box on the page
    TracedMemo memo;       // kind Memo (visible only)
    TracedBarcode barcode; // kind Barcode (visible only)
    TracedPicture picture; // kind Picture (visible only)
};

struct TracedPage {
    std::vector<TracedObject> objects; // in drawing order
};

// One trace per preparation; recorded only while Report::setTraceEnabled(true).
struct ObjectTrace {
    std::vector<TracedPage> pages;
    void clear() { pages.clear(); }
};

// The clear space a symbology requires around its symbol, in modules (Code 128 and the other
// linear codes 10, DataMatrix 1, QR 4, PDF417 2).
int quietZoneModules(const QString& symbology);

} // namespace klb
