#pragma once

// What a ZPL label printer makes of the bytes it receives, as far as the label driver of the
// tests' scheduler speaks it: graphics downloaded with ~DG (hexadecimal rows with ZPL's
// run-length letters and the row codes ',' '!' ':') and placed on a label with ^XG.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

namespace klb::testing {

struct ZplLabel {
    QImage graphic; // the placed graphic, one byte per dot: 0 black, 255 white
    QPoint origin;  // ^FO of the placement, in dots
    int printWidth; // ^PW in dots; 0 when the label does not set it
    bool inverted;  // ^POI: the printer turns the label by 180 degrees
};

struct ZplDocument {
    QList<ZplLabel> labels; // one per ^XA ... ^XZ that places a graphic
    QString error;          // empty when the whole stream was understood
};

ZplDocument decodeZpl(const QByteArray& zpl);

// The rows of a graphic of `bytesPerRow` bytes and `rows` rows from its compressed hexadecimal
// data; a null image and the fault in `error` when the data does not fill it exactly.
QImage decodeZplGraphic(const QByteArray& data, int bytesPerRow, int rows, QString* error);

} // namespace klb::testing
