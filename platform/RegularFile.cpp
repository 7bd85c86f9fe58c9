/*
 * Opens the path once and checks what the open descriptor is with fstat, so the kind checked is
 * the kind read even if the name is changed meanwhile. Only a regular file's descriptor is handed
 * to the QFile.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klb {

namespace {

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    // Character and block devices, and any other mode, land here.
    return FileKind::Device;
}

} // namespace

bool openRegularFile(QFile& file, const QString& path, RegularFileFailure& failure) {
    failure = {};
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK lets opening a FIFO that has no writer return at once instead of waiting.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        failure.error = errno;
        return false;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        failure.kind = kindOf(status.st_mode);
        // A failed fstat leaves the mode 0, which is no regular file either: a device.
        if (failure.kind == FileKind::Regular)
            failure.kind = FileKind::Device;
        return false;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // AutoCloseHandle: once opened, the QFile owns the descriptor and closes it.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        failure.openError = file.errorString();
        return false;
    }
    return true;
}

} // namespace klb
