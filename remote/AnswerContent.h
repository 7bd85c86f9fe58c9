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
// Starts as a PDF ("%PDF-") and ends as one ("%%EOF" within its last KiB).
bool isPdf(const QByteArray& body);

// The messages that say so.
QString notADataFileText();
QString notAPdfText();

} // namespace klb
