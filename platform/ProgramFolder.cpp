#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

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

QString checkWorkingPaths() {
    static const char* const workingPaths[] = {"TempDM", "ini",  "ini/KLB.ini", "TmpArqs",
                                               "img",    "Logs", "ImpKlb.csv"};
    for (const char* relative : workingPaths) {
        const QString path = programFolder() + QLatin1String(relative);
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            continue;
        if (status.st_uid == ::getuid())
            continue;
        return QStringLiteral("A Pasta Do Programa %1 Não Pode Ser Usada: %2 É Um Link Simbólico "
                              "Que O KLB Não Criou. Peça Ao Responsável Pelo Computador Que O "
                              "Apague E Tente Novamente.")
            .arg(QDir::toNativeSeparators(programFolder()), QDir::toNativeSeparators(path));
    }
    return {};
}

} // namespace klb
