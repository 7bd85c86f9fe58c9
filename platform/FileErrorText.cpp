/*
 * Builds the clerk's reason why a file or folder failed by looking at the file system.
 * fileErrorReason checks the file's folder first and passes a missing folder, or a path in a
 * folder's place, to folderErrorReason. Only then does it check the file itself, with separate
 * checks for reading and for writing. folderErrorReason climbs to the nearest part of the path
 * that exists, to name what blocks the rest.
 */
#include "platform/FileErrorText.h"

#include <QDir>
#include <QFileInfo>

namespace klb {
namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

} // namespace

QString folderErrorReason(const QString& folder) {
    const QFileInfo target(folder);
    // An existing target means creating it was not the problem, so the reason depends only on what
    // the target is.
    if (target.exists())
        return target.isDir() ? QStringLiteral("a pasta %1 não permite gravação").arg(shown(folder))
                              : QStringLiteral("%1 é um arquivo, não uma pasta").arg(shown(folder));
    // The nearest part of the path that is there says why the rest could not be made.
    QFileInfo existing(target.absolutePath());
    // Climbs one parent at a time and stops at the root (isRoot or "/"), so a path with no
    // existing part still ends the loop; for /a/b/c where only /a exists, it stops at /a.
    while (!existing.exists() && !existing.isRoot() && existing.absoluteFilePath() != u"/")
        existing = QFileInfo(existing.absolutePath());
    if (existing.exists() && !existing.isDir())
        return QStringLiteral("%1 é um arquivo, não uma pasta").arg(shown(existing.filePath()));
    if (existing.exists() && !existing.isWritable())
        return QStringLiteral("sem permissão de gravação na pasta %1")
            .arg(shown(existing.filePath()));
    // Also reached when the nearest existing folder is writable; no cause can be seen then, so the
    // folder that was asked for is named.
    return QStringLiteral("a pasta %1 não existe e não pôde ser criada").arg(shown(folder));
}

QString fileErrorReason(const QString& path, bool forWriting) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    // Checked first, because when the folder is missing the file's own state says nothing.
    if (!folder.exists() || !folder.isDir())
        return folderErrorReason(folder.filePath());
    if (file.isDir())
        return QStringLiteral("%1 é uma pasta, não um arquivo").arg(shown(path));
    if (!forWriting) {
        if (!file.exists())
            return QStringLiteral("o arquivo não existe");
        if (!file.isReadable())
            return QStringLiteral("sem permissão de leitura");
        // The file exists and is readable, so no cause can be seen from here.
        return QStringLiteral("o arquivo não pôde ser lido");
    }
    if (file.exists() && !file.isWritable())
        return QStringLiteral("o arquivo não permite gravação");
    if (!folder.isWritable())
        return QStringLiteral("sem permissão de gravação na pasta %1")
            .arg(shown(folder.filePath()));
    // Every check the file system allows has passed, so the refusal came from the disk itself.
    return QStringLiteral("o disco recusou a gravação (disco cheio ou protegido?)");
}

} // namespace klb
