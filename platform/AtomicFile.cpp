#include "platform/AtomicFile.h"

#include "platform/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klb {
namespace {

QString failureText(const QString& path, const QString& reason) {
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// The permission bits a new file gets from the process (0666 without the umask), read without
// changing the umask of a running program where the system can tell it.
mode_t newFileMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(0666 & ~mask);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mode_t(0666 & ~mask);
}

mode_t targetMode(const QString& path, QFileDevice::Permissions permissions) {
    if (permissions != QFileDevice::Permissions()) {
        mode_t mode = 0;
        const std::pair<QFileDevice::Permission, mode_t> bits[] = {
            {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR},
            {QFileDevice::ExeOwner, S_IXUSR},   {QFileDevice::ReadGroup, S_IRGRP},
            {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
            {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH},
            {QFileDevice::ExeOther, S_IXOTH}};
        for (const auto& [permission, bit] : bits)
            if (permissions.testFlag(permission))
                mode |= bit;
        return mode;
    }
    // lstat: the permissions of a link's target are not ours to copy.
    struct stat old {};
    if (::lstat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        return old.st_mode & 0777;
    return newFileMode();
}

} // namespace

QString systemErrorText(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("a cota de disco do usuário se esgotou");
#endif
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho permitido");
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada");
    case EROFS:
        return QStringLiteral("o disco está protegido contra gravação");
    case ENOENT:
        return QStringLiteral("a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("parte do caminho não é uma pasta");
    case EISDIR:
        return QStringLiteral("o caminho é uma pasta");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    case ELOOP:
        return QStringLiteral("o caminho passa por links demais");
    default:
        return QStringLiteral("erro do sistema %1 (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

AtomicFileWriter::AtomicFileWriter(QString path, QFileDevice::Permissions permissions)
    : path_(std::move(path)), permissions_(permissions) {}

AtomicFileWriter::~AtomicFileWriter() {
    cancel();
}

QString AtomicFileWriter::fail(const QString& reason) {
    if (failure_.isEmpty())
        failure_ = failureText(path_, reason);
    cancel();
    return failure_;
}

QString AtomicFileWriter::failWithSystemError(int error) {
    return fail(systemErrorText(error));
}

void AtomicFileWriter::cancel() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporaryPath_.isEmpty()) {
        ::unlink(QFile::encodeName(temporaryPath_).constData());
        temporaryPath_.clear();
    }
}

QString AtomicFileWriter::open() {
    if (!failure_.isEmpty())
        return failure_;
    const QFileInfo target(path_);
    if (target.isDir() && !target.isSymLink())
        return failWithSystemError(EISDIR);
    // A hidden name in the same folder: the rename stays on one file system and never copies.
    QByteArray pattern =
        QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()) +
        ".XXXXXX";
    descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        // A folder that is missing, a file in its place or no rights: say which part of the
        // path is in the way; a full disk is said as such.
        const int error = errno;
        return error == ENOSPC ? failWithSystemError(error) : fail(fileErrorReason(path_, true));
    }
    temporaryPath_ = QFile::decodeName(pattern);
    if (::fchmod(descriptor_, targetMode(path_, permissions_)) != 0)
        return failWithSystemError(errno);
    return {};
}

QString AtomicFileWriter::write(const char* data, qsizetype size) {
    if (!failure_.isEmpty())
        return failure_;
    if (descriptor_ < 0)
        return fail(QStringLiteral("o arquivo não foi aberto"));
    while (size > 0) {
        const ssize_t written = ::write(descriptor_, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return failWithSystemError(errno);
        }
        if (written == 0)
            return failWithSystemError(ENOSPC);
        data += written;
        size -= written;
    }
    return {};
}

QString AtomicFileWriter::commit() {
    if (!failure_.isEmpty())
        return failure_;
    if (descriptor_ < 0)
        return fail(QStringLiteral("o arquivo não foi aberto"));
    // Only what reached the disk counts: a file system that accepted the bytes into its cache
    // may still find no room for them when they are written out.
    if (::fsync(descriptor_) != 0)
        return failWithSystemError(errno);
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0)
        return failWithSystemError(errno);
    // rename() replaces a link at the target itself and never writes through it.
    if (::rename(QFile::encodeName(temporaryPath_).constData(),
                 QFile::encodeName(path_).constData()) != 0)
        return failWithSystemError(errno);
    temporaryPath_.clear();
    // The new name reaches the disk with the folder.
    const int folder = ::open(QFile::encodeName(QFileInfo(path_).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

QString writeFileAtomically(const QString& path, const QByteArray& bytes,
                            QFileDevice::Permissions permissions) {
    AtomicFileWriter file(path, permissions);
    if (QString failure = file.open(); !failure.isEmpty())
        return failure;
    if (QString failure = file.write(bytes); !failure.isEmpty())
        return failure;
    return file.commit();
}

} // namespace klb
