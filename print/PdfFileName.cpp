#include "PdfFileName.h"

#include <QDir>
#include <QFileInfo>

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

} // namespace klb
