#pragma once

#include <QDateTime>
#include <QString>

namespace klb {

// Where a PDF of a job goes: folder + prefix + "DDMMYYYY_HHMMSS" + ".pdf". The prefix carries
// its own separator, if any ("Zebra_" vs "ECT_4_Folha"). When that file already exists (a
// second PDF of the same kind within the same second), "_2", "_3", ... goes before ".pdf" so
// the earlier file is kept.
QString pdfFilePath(const QString& folder, const QString& prefix, const QDateTime& moment);

// The folder PDF files go to when none is chosen: "KLB" in the user's documents folder (the
// home folder where the desktop names no documents folder).
QString defaultPdfFolder();

// The absolute folder a job writes its PDF files into: the chosen folder (trimmed; a relative
// one is taken from the home folder, never from the folder the station happened to be started
// in), or defaultPdfFolder() when none is chosen.
QString pdfOutputFolder(const QString& chosen);

} // namespace klb
