#include "PdfFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace klb {

QString pdfFilePath(const QString& folder, const QString& prefix, const QDateTime& moment) {
    const QDir dir(folder);
    const QString stem = prefix + moment.toString(QStringLiteral("ddMMyyyy_HHmmss"));
    QString path = dir.filePath(stem + QStringLiteral(".pdf"));
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path =
            dir.filePath(stem + QLatin1Char('_') + QString::number(copy) + QStringLiteral(".pdf"));
    return path;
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
    return QDir::cleanPath(QDir::home().absoluteFilePath(folder));
}

} // namespace klb
