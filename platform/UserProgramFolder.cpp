/*
 * Makes a per-user program folder under the generic data location and fills it from the installed
 * folder. The executable and every file below relatorios and img are linked into it (copied on
 * Windows). Entries that already exist, dangling links included, are left alone. Links into the
 * installed folder whose target is gone are removed first. runsFromSharedInstall compares
 * canonical paths. Failures return the clerk's message; an empty text means success.
 */
#include "platform/UserProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace klb {
namespace {

// What the station reads from its program folder besides the executable.
const char* const seededFolders[] = {"relatorios", "img"};

QString withTrailingSeparator(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString folderError(const QString& folder) {
    return QStringLiteral("Não Foi Possível Criar A Pasta %1")
        .arg(QDir::toNativeSeparators(folder));
}

// The files below `folder`, relative to `base`.
QStringList filesBelow(const QString& base, const QString& folder) {
    QStringList files;
    // QDir::Files lists only files, while subfolders are still descended. With base "/opt/klb/",
    // "/opt/klb/img/logo.png" becomes "img/logo.png".
    QDirIterator it(base + folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(base).relativeFilePath(it.next()));
    return files;
}

QString placeFile(const QString& source, const QString& target) {
    const QFileInfo existing(target);
    // isSymLink also catches a dangling link, for which exists() is false; no existing entry is
    // ever replaced.
    if (existing.exists() || existing.isSymLink())
        return {};
    // Nested subfolders such as relatorios/x/ are made as needed before the file is placed.
    if (!QDir().mkpath(existing.absolutePath()))
        return folderError(existing.absolutePath());
    QFile file(source);
#ifdef Q_OS_WIN
    const bool placed = file.copy(target);
#else
    // QFile::link makes a symbolic link to the source path, which is absolute because the
    // installed folder is canonical.
    const bool placed = file.link(target);
#endif
    if (!placed)
        return QStringLiteral("Não Foi Possível Criar O Arquivo %1: %2")
            .arg(QDir::toNativeSeparators(target), file.errorString());
    return {};
}

// A link whose installed file went away (the package dropped it) would look like a missing
// file that can never be fetched; without it, the station fetches or does without the file.
void removeStaleLinks(const QString& installedFolder, const QString& userFolder) {
    for (const char* folder : seededFolders) {
        QDirIterator it(userFolder + QLatin1String(folder),
                        QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            // Only links that point into the installed folder are removed; dangling links the user
            // made elsewhere stay.
            if (entry.isSymLink() && !entry.exists() &&
                entry.symLinkTarget().startsWith(installedFolder))
                QFile::remove(entry.absoluteFilePath());
        }
    }
}

} // namespace

QString userProgramFolderPath() {
    return withTrailingSeparator(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/KLB"));
}

bool runsFromSharedInstall(const QString& executableFolder, const QString& sharedFolder) {
    if (sharedFolder.isEmpty())
        return false;
    // canonicalFilePath is empty for a missing path, so a missing shared folder never matches. It
    // also resolves links, so two spellings of one folder compare equal.
    const QString shared = QFileInfo(sharedFolder).canonicalFilePath();
    return !shared.isEmpty() && QFileInfo(executableFolder).canonicalFilePath() == shared;
}

QString seedUserProgramFolder(const QString& installedFolder, const QString& userFolder,
                              const QString& executableName) {
    const QString installed = withTrailingSeparator(QFileInfo(installedFolder).canonicalFilePath());
    const QString user = withTrailingSeparator(userFolder);
    if (!QDir().mkpath(user))
        return folderError(user);
    // This runs before seeding; the file list comes from the installed folder, so a dropped file
    // is not linked again.
    removeStaleLinks(installed, user);
    // The executable sits at the top of the user folder; the seeded folders' files keep their
    // relative paths.
    QStringList files{executableName};
    for (const char* folder : seededFolders) {
        if (!QDir().mkpath(user + QLatin1String(folder)))
            return folderError(user + QLatin1String(folder));
        files += filesBelow(installed, QLatin1String(folder));
    }
    for (const QString& file : files)
        if (const QString error = placeFile(installed + file, user + file); !error.isEmpty())
            return error;
    return {};
}

} // namespace klb
