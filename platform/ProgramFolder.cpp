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

QString intermediateFilePath() {
    return programFolder() + QStringLiteral("ImpKlb.csv");
}

QString templateFolder() {
    return programFolder() + QStringLiteral("relatorios/");
}

QString imageFolder() {
    return programFolder() + QStringLiteral("img");
}

QString queueDataFilePath() {
    return programFolder() + QStringLiteral("TempImp.klb");
}

QString testDataFilePath() {
    return programFolder() + QStringLiteral("TesteKlb.xml");
}

QString downloadFolder() {
    return programFolder() + QStringLiteral("TmpArqs");
}

} // namespace klb
