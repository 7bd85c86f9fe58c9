/*
 * Builds where a job's PDF goes: a name stamped to the second inside a folder, taken from the
 * chosen setting or a default.
 */
#include "print/PdfFileName.h"

#include <QDir>
#include <QStandardPaths>

namespace klb {

QString pdfFilePath(const QString& folder, const QString& prefix, const QDateTime& moment) {
    return QDir(folder).filePath(prefix + moment.toString(QStringLiteral("ddMMyyyy_HHmmss")) +
                                 QStringLiteral(".pdf"));
}

QString defaultPdfFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("KLB"));
}

QString pdfOutputFolder(const QString& chosen) {
    const QString folder = QDir::fromNativeSeparators(chosen.trimmed());
    if (folder.isEmpty())
        return defaultPdfFolder();
    // absoluteFilePath leaves an absolute folder as it is; cleanPath then drops "." and ".." parts
    // and doubled separators.
    return QDir::cleanPath(QDir::home().absoluteFilePath(folder));
}

} // namespace klb
