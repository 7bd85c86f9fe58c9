/*
 * Turns the bytes a label queue received into labels a test can compare. commands() splits the
 * stream at each '^' or '~', and decodeZpl walks those commands in order. It keeps graphics
 * downloaded with ~DG by name and, between ^XA and ^XZ, collects the print width, orientation,
 * field origin and the graphic that ^XG places. decodeZplGraphic expands one graphic's compressed
 * hexadecimal rows into a grayscale image. A ~DG must come before the ^XG that names it, and the
 * first problem ends decoding with the labels collected so far and a message in `error`.
 */
#include "ZplLabels.h"

#include <QMap>

namespace klb::testing {

namespace {

// Gives the nibble value of a hexadecimal digit in either case and -1 for any other character;
// decodeZplGraphic checks the run-length letters G to Y and g to z before calling it.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The next command of the stream: its two-character name after '^' or '~' and its parameters
// up to the next command.
struct Command {
    QByteArray name;
    QByteArray parameters;
};

QList<Command> commands(const QByteArray& zpl) {
    QList<Command> list;
    // Scanning starts at 0 only when the stream holds a '^'; otherwise the loop never runs and the
    // list stays empty.
    qsizetype at = zpl.indexOf('^') < 0 ? -1 : 0;
    while (at >= 0 && at < zpl.size()) {
        // The next command begins at whichever of '^' and '~' comes first from `at`, and is -1
        // when neither remains.
        const qsizetype start = [&] {
            const qsizetype caret = zpl.indexOf('^', at);
            const qsizetype tilde = zpl.indexOf('~', at);
            if (caret < 0)
                return tilde;
            return tilde < 0 ? caret : qMin(caret, tilde);
        }();
        if (start < 0)
            break;
        // A command runs up to the next '^' or '~' or to the end of the stream. For example,
        // "^FO10,20^XZ" gives "^FO" with "10,20", then "^XZ" with empty parameters.
        qsizetype end = start + 1;
        while (end < zpl.size() && zpl[end] != '^' && zpl[end] != '~')
            ++end;
        // The name keeps its prefix character. Trimming drops the line breaks placed between
        // commands.
        list.append({zpl.mid(start, 3), zpl.mid(start + 3, end - start - 3).trimmed()});
        at = end;
    }
    return list;
}

} // namespace

QImage decodeZplGraphic(const QByteArray& data, int bytesPerRow, int rows, QString* error) {
    const int nibblesPerRow = bytesPerRow * 2;
    QList<QByteArray> decoded; // each row as nibble values
    QByteArray row;
    int repeat = 0;
    // Pads the row with the fill nibble: 0, all dots white, for ',' and 15, all dots black, for
    // '!'. It is also called with 0 when digits fill a row exactly, where the padding adds
    // nothing.
    const auto endRow = [&](char fill) {
        row.append(nibblesPerRow - row.size(), fill);
        decoded.append(row);
        row.clear();
    };
    for (const char c : data) {
        if (c == '\n' || c == '\r' || c == ' ')
            continue;
        // Run-length letters add up: G to Y count 1 to 19, and g to z count 20 to 400 in steps of
        // 20. For example, "hJF" is 40 + 4 = 44 copies of F.
        if (c >= 'G' && c <= 'Y') {
            repeat += c - 'G' + 1;
        } else if (c >= 'g' && c <= 'z') {
            repeat += (c - 'g' + 1) * 20;
        } else if (c == ',' || c == '!') {
            endRow(c == ',' ? 0 : 15);
            // The count is dropped so that a count written before a row code does not carry into
            // the next row.
            repeat = 0;
        } else if (c == ':') {
            // ':' copies the previous row whole, so it is only accepted at a row boundary after at
            // least one row.
            if (!row.isEmpty() || decoded.isEmpty()) {
                *error = QStringLiteral("':' in the middle of a row or before the first");
                return {};
            }
            decoded.append(decoded.last());
        } else if (const int value = hexValue(c); value >= 0) {
            // A digit without a count stands once; a count is spent on the digit that follows it.
            const int count = qMax(1, repeat);
            repeat = 0;
            // A run that would spill past the row's width is rejected rather than wrapped into the
            // next row.
            if (row.size() + count > nibblesPerRow) {
                *error = QStringLiteral("row %1 runs past %2 bytes")
                             .arg(decoded.size())
                             .arg(bytesPerRow);
                return {};
            }
            row.append(count, char(value));
            // A row that the digits fill exactly ends without a ',', so the next digit starts a
            // new row.
            if (row.size() == nibblesPerRow)
                endRow(0);
        } else {
            *error = QStringLiteral("unexpected '%1' in the graphic").arg(QChar::fromLatin1(c));
            return {};
        }
    }
    // After the data there must be no partial row, and the number of rows must equal the header's;
    // for example, a header of 3 rows with data for 2 is rejected.
    if (!row.isEmpty()) {
        *error = QStringLiteral("the graphic ends in the middle of a row");
        return {};
    }
    if (decoded.size() != rows) {
        *error = QStringLiteral("%1 rows where the header says %2").arg(decoded.size()).arg(rows);
        return {};
    }
    // Each byte is 8 dots, 4 per nibble. x / 4 picks the nibble and bit 3 - x % 4 picks the dot,
    // most significant first. A set bit is black (0), so nibble 8 gives one black dot followed by
    // three white ones.
    QImage image(bytesPerRow * 8, rows, QImage::Format_Grayscale8);
    for (int y = 0; y < rows; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const bool black = (decoded[y][x / 4] >> (3 - x % 4)) & 1;
            line[x] = black ? 0 : 255;
        }
    }
    return image;
}

ZplDocument decodeZpl(const QByteArray& zpl) {
    ZplDocument document;
    // Downloaded graphics stay known for the whole stream, across labels, while the label state is
    // reset at each ^XA.
    QMap<QByteArray, QImage> graphics;
    bool inLabel = false;
    ZplLabel label{};
    bool placed = false;
    for (const Command& command : commands(zpl)) {
        const QList<QByteArray> fields = command.parameters.split(',');
        // A ~DG is handled wherever it appears, inside or outside a label.
        if (command.name == "~DG") {
            // name,total bytes,bytes per row,data
            if (fields.size() < 4) {
                document.error = QStringLiteral("~DG without its sizes");
                return document;
            }
            // The rows are total / perRow. For example, 1200 bytes in rows of 10 gives 120 rows of
            // 80 dots.
            const int total = fields[1].toInt();
            const int perRow = fields[2].toInt();
            if (perRow <= 0 || total % perRow != 0) {
                document.error =
                    QStringLiteral("~DG of %1 bytes in rows of %2").arg(total).arg(perRow);
                return document;
            }
            // The data starts after the name, the two sizes and three commas. It is cut from the
            // raw parameters rather than taken from fields[3], because the data's own ',' row
            // codes are split apart by split().
            const qsizetype dataStart = fields[0].size() + fields[1].size() + fields[2].size() + 3;
            QString error;
            const QImage graphic =
                decodeZplGraphic(command.parameters.mid(dataStart), perRow, total / perRow, &error);
            if (graphic.isNull()) {
                document.error = QString::fromLatin1(fields[0]) + QStringLiteral(": ") + error;
                return document;
            }
            // A second ~DG with the same name replaces the graphic for every later ^XG.
            graphics[fields[0]] = graphic;
        } else if (command.name == "^XA") {
            // Every command except ~DG is ignored before the first ^XA and after each ^XZ.
            // ZplLabel{} zeroes printWidth and inverted.
            inLabel = true;
            placed = false;
            label = ZplLabel{};
        } else if (!inLabel) {
            continue;
        } else if (command.name == "^PW") {
            // A missing or non-numeric ^PW reads as 0, the same as a label that never sets it.
            label.printWidth = command.parameters.toInt();
        } else if (command.name == "^PO") {
            // Only exactly "I" sets inverted; any other value clears it.
            label.inverted = command.parameters == "I";
        } else if (command.name == "^FO") {
            // A missing x or y reads as 0.
            label.origin = QPoint(fields.value(0).toInt(), fields.value(1).toInt());
        } else if (command.name == "^XG") {
            const QByteArray name = fields.value(0);
            if (!graphics.contains(name)) {
                document.error =
                    QStringLiteral("^XG of %1, never downloaded").arg(QString::fromLatin1(name));
                return document;
            }
            // Absent magnifications default to "1". Only 1:1 is accepted, so each dot of the
            // graphic is one printed dot.
            if (fields.value(1, "1").toInt() != 1 || fields.value(2, "1").toInt() != 1) {
                document.error = QStringLiteral("^XG magnified");
                return document;
            }
            // A later ^XG in the same label replaces this one, so a label keeps only one graphic.
            label.graphic = graphics[name];
            placed = true;
        } else if (command.name == "^XZ") {
            // A label that placed no graphic is dropped, so `labels` counts only the labels that
            // placed one.
            if (placed)
                document.labels.append(label);
            inLabel = false;
        }
    }
    return document;
}

} // namespace klb::testing
