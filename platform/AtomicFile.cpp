#include "platform/AtomicFile.h"

#include "platform/FileErrorText.h"

#include <QDir>
#include <QSaveFile>

namespace klb {
namespace {

QString failure(const QString& path, const QString& reason) {
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString writeFileAtomically(const QString& path, const QByteArray& bytes,
                            QFileDevice::Permissions permissions) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, fileErrorReason(path, true));
    if (permissions != QFileDevice::Permissions() && !file.setPermissions(permissions)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failure(path, reason);
    }
    // QSaveFile::commit() can report success after a flush that failed (a full disk shows up
    // only there), so the size and the flush are checked here before the rename.
    const qint64 written = file.write(bytes);
    if (written != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString().isEmpty()
                                   ? QStringLiteral("gravação incompleta (%1 de %2 bytes)")
                                         .arg(written)
                                         .arg(bytes.size())
                                   : fileErrorReason(path, true);
        file.cancelWriting();
        return failure(path, reason);
    }
    if (!file.commit())
        return failure(path, fileErrorReason(path, true));
    return {};
}

} // namespace klb
