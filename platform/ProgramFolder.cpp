/*
 * Resolves the program folder (the executable's folder, unless setProgramFolder replaced it) and
 * builds each working path by appending a fixed name to it. The replacement lives in one
 * function-local static, so every path function sees a change at once. checkWorkingPaths walks a
 * fixed list of working entries and stops at the first one that is a symbolic link owned by
 * another user, returning the clerk's message. isLinkOfAnotherUser does the test for one entry.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klb {
namespace {
QString& overriddenFolder() {
    // Empty means no replacement is set. setProgramFolder is the only writer, and it always stores
    // the folder with a trailing '/'.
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
    // applicationDirPath ends without '/', so one is added: "/opt/klb" becomes "/opt/klb/".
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
    static const char* const workingPaths[] = {"TempDM",     "ini",         "ini/KLB.ini",
                                               "TmpArqs",    "img",         "Logs",
                                               "ImpKlb.csv", "EmImpressao", "Falhas"};
    for (const char* relative : workingPaths) {
        const QString path = programFolder() + QLatin1String(relative);
        // An entry that does not exist yet makes fstatat fail and counts as no link, so a fresh
        // folder passes.
        if (!isLinkOfAnotherUser(AT_FDCWD, QFile::encodeName(path)))
            continue;
        return QStringLiteral("A Pasta Do Programa %1 Não Pode Ser Usada: %2 É Um Link Simbólico "
                              "Que O KLB Não Criou. Peça Ao Responsável Pelo Computador Que O "
                              "Apague E Tente Novamente.")
            .arg(QDir::toNativeSeparators(programFolder()), QDir::toNativeSeparators(path));
    }
    return {};
}

bool isLinkOfAnotherUser(int folder, const QByteArray& name) {
    struct stat status {};
    // AT_SYMLINK_NOFOLLOW stats the link itself, so its owner is compared and not the owner of
    // what it points at.
    return ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(status.st_mode) && status.st_uid != ::getuid();
}

} // namespace klb
