#pragma once

#include <QIODevice>
#include <QStringView>

namespace klb {

// The longest value a data file may hold in one piece, in characters: far above the longest
// field a data file is documented to carry.
inline constexpr qsizetype MaxValueLength = 64 * 1024;

// The stream reader hands every text, comment or tag over whole, so a single huge field would
// be held in memory many times its size before anything else could refuse the file. This walks
// the file's characters with a fixed amount of memory and raises IntakeError, naming the
// record and the field, at the first field whose text (its character data and CDATA, its child
// elements' included) or any other piece (a tag, a comment, a text between fields) is longer
// than MaxValueLength. Only the outline of the markup is followed; whether the file is sound
// XML is the reader's business. `encoding` is the one the file declares (empty: none); a
// byte-order mark takes precedence.
void checkValueLengths(QIODevice& file, QStringView encoding);

} // namespace klb
