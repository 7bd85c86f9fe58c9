#pragma once

#include <QByteArray>
#include <QString>

namespace klb {

// A value that came from outside (a file name, a server's text, a reason, a printer's name) as
// it goes into a log: line breaks, tabs, backslashes and every other control character written
// C-style ("\n", "\r", "\t", "\\", "\x1b"; C1 controls and the Unicode line and paragraph
// separators as "\u0085"), so a value can never start a line of its own choosing. The entry
// around it keeps its own layout.
QString logValue(const QString& value);

// The station's logs live below the program folder, where other accounts may be able to write.
// These functions never follow a link planted there: every folder part of `folder` (relative to
// the program folder, '/' between parts) is refused when it is a symbolic link of another user
// (one of our own, e.g. made by the station's owner to put the logs elsewhere, is followed), and
// the log file itself is never a link, nor anything but a plain file with one name. A refused
// or failing log is skipped quietly: a log line must never stop a job.

// Makes the folders of `folder` that are missing. False when a part is refused or cannot be
// made.
bool makeLogFolder(const QString& folder);

// Opens folder/fileName for appending, making the folders and the file (readable by the user
// alone) when missing: a descriptor the caller closes, or -1 when refused.
int openLogFile(const QString& folder, const QString& fileName);

// Appends `bytes` to folder/fileName through openLogFile. False when nothing could be written.
bool appendToLogFile(const QString& folder, const QString& fileName, const QByteArray& bytes);

// Removes the plain files of `folder` whose names `remove` picks, through the same checks (a
// refused folder is left alone). Nothing is made.
void removeLogFiles(const QString& folder, bool (*remove)(const QString& fileName));

} // namespace klb
