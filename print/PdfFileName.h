#pragma once

#include <QDateTime>
#include <QString>

namespace klb {

// Where a PDF of a job goes: folder + prefix + "DDMMYYYY_HHMMSS" + ".pdf". The prefix carries
// its own separator, if any ("Zebra_" vs "ECT_4_Folha"). When that file already exists (a
// second PDF of the same kind within the same second), "_2", "_3", ... goes before ".pdf" so
// the earlier file is kept.
QString pdfFilePath(const QString& folder, const QString& prefix, const QDateTime& moment);

} // namespace klb
