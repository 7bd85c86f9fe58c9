#pragma once

#include <QByteArray>
#include <QString>

namespace klb {

// What the remote system sends must be what was asked for before anything is stored: a
// captive portal's page, an empty body or a file cut short by a close must never be printed,
// opened or take the place of the clerk's queue.

// A well-formed XML document whose root element is not a web page's (the reader checks the
// records later).
bool isDataFile(const QByteArray& body);
// A PDF as readers take it: "%PDF-" within the first KiB, and "%%EOF" at the end, where only
// blanks, line ends and NUL padding may follow it.
bool isPdf(const QByteArray& body);

// The messages that say so.
QString notADataFileText();
QString notAPdfText();
// An answer that was refused but kept, because its records may already count as fetched on the
// remote side: says so and names the file.
QString refusedAnswerKeptText(bool pdf, const QString& keptPath);

} // namespace klb
