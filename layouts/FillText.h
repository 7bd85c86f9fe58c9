#pragma once

#include <QString>

namespace klb {

// Text helpers of the fill rules. The templates were laid out for texts measured in bytes of
// their UTF-8 form, so every length and every cut here counts bytes: plain ASCII letters count
// one, accented letters two.

// Bytes of the UTF-8 form.
int utf8Length(const QString& text);

// The first `bytes` bytes (all of the text when shorter). A character whose bytes would straddle
// the limit is left out whole, so a cut never leaves half a character behind.
QString utf8Left(const QString& text, int bytes);

// `count` bytes from byte position `start` (0-based), again by whole characters only.
QString utf8Mid(const QString& text, int start, int count);

// Removes blanks and control characters (anything up to U+0020) at both ends.
QString trimBlanks(const QString& text);
inline bool isBlank(const QString& text) {
    return trimBlanks(text).isEmpty();
}

// Today's date as "dd/mm/yyyy" with the system's date separator (clock seam).
QString todayDateLine();

} // namespace klb
