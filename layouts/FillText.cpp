/*
 * Measures and cuts text by the byte length of its UTF-8 form without encoding it.
 * forEachCharacter walks the QString one code point at a time, pairing surrogates, and passes each
 * character's QChar offset and byte width to a visitor. utf8Length sums those widths, and utf8Mid
 * keeps only the whole characters that fall inside a byte window. trimBlanks and todayDateLine
 * supply the other text the rules print; the date comes from the clock seam with the system
 * locale's separator.
 */
#include "layouts/FillText.h"

#include "platform/Clock.h"

#include <QLocale>

namespace klb {

namespace {

// These are the UTF-8 widths: "a" takes 1 byte, "é" (U+00E9) 2, "€" (U+20AC) 3, and a code point
// above U+FFFF 4.
int utf8Bytes(char32_t codePoint) {
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    return 4;
}

// Calls visit(text offset, length in QChars, byte offset, byte length) for every character.
template <typename Visit> void forEachCharacter(const QString& text, Visit visit) {
    int byte = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate without a low one after it is taken alone as one QChar; its value is
        // below 0x10000, so it counts 3 bytes.
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t codePoint =
            pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        const int length = pair ? 2 : 1;
        const int bytes = utf8Bytes(codePoint);
        if (!visit(i, length, byte, bytes))
            return;
        byte += bytes;
        i += length;
    }
}

} // namespace

int utf8Length(const QString& text) {
    int total = 0;
    forEachCharacter(text, [&](qsizetype, int, int, int bytes) {
        total += bytes;
        return true;
    });
    return total;
}

QString utf8Mid(const QString& text, int start, int count) {
    QString result;
    const int end = start + count;
    // The walk stops at the first character that would end past start + count, and characters
    // starting before `start` are skipped. With "aéb", start 0 and count 2: "a" fills byte 0, "é"
    // would need bytes 1–2 and end at 3, which is past 2, so the result is "a".
    forEachCharacter(text, [&](qsizetype at, int length, int byte, int bytes) {
        if (byte + bytes > end)
            return false;
        if (byte >= start)
            result += text.mid(at, length);
        return true;
    });
    return result;
}

QString utf8Left(const QString& text, int bytes) {
    return utf8Mid(text, 0, bytes);
}

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // Anything up to U+0020 counts as blank, including tabs, newlines and NUL; a non-breaking
    // space (U+00A0) does not.
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

namespace {

// The separator of the system's short date format ("/" on Brazilian stations). A format that
// writes the month as a name has no numeric separator; "/" stands in for it.
QString systemDateSeparator() {
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    if (format.contains(QStringLiteral("MMM")))
        return QStringLiteral("/");
    // The separator is the first character that is neither a letter nor an apostrophe:
    // "dd.MM.yyyy" gives ".".
    for (const QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\''))
            return QString(c);
    }
    return QStringLiteral("/");
}

} // namespace

QString todayDateLine() {
    const QString separator = systemDateSeparator();
    // The order is always day, month, year with two-digit day and month; only the separator
    // follows the system.
    return clock().today().toString(QStringLiteral("dd") + separator + QStringLiteral("MM") +
                                    separator + QStringLiteral("yyyy"));
}

} // namespace klb
