#pragma once

#include <QDateTime>
#include <QString>

namespace klb {

// Where a PDF of a job goes: folder + prefix + "DDMMYYYY_HHMMSS" + ".pdf". The prefix carries
// its own separator, if any ("Zebra_" vs "ECT_4_Folha"). The name as wished: a job moves its
// finished file there without replacing anything, and when a PDF of the same kind was written
// within the same second the file gets the next free "_2", "_3", ... before ".pdf" instead
// (platform/FreeFileName.h).
QString pdfFilePath(const QString& folder, const QString& prefix, const QDateTime& moment);

// The folder PDF files go to when none is chosen: "KLB" in the user's documents folder (the
// home folder where the desktop names no documents folder).
QString defaultPdfFolder();

// The absolute folder a job writes its PDF files into: the chosen folder (trimmed; a relative
// one is taken from the home folder, never from the folder the station happened to be started
// in), or defaultPdfFolder() when none is chosen.
QString pdfOutputFolder(const QString& chosen);

} // namespace klb
