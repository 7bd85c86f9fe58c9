#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace klb {
namespace {
QString& overriddenFolder() {
    static QString folder;
    return folder;
}

QString withTrailingSeparator(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString programFolder() {
    if (!overriddenFolder().isEmpty())
        return overriddenFolder();
    return withTrailingSeparator(QCoreApplication::applicationDirPath());
}

void setProgramFolder(const QString& folder) {
    overriddenFolder() =
        folder.isEmpty() ? QString() : withTrailingSeparator(QDir::fromNativeSeparators(folder));
}

} // namespace klb
