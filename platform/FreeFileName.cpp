/*
 * Finds and claims file names without ever overwriting a file. numberedFileName makes the
 * candidates in order. moveRawToFreeName tries each one with a rename that fails on an existing
 * name, and goes on to the next candidate only after EEXIST. writeToFreeName first writes the
 * bytes whole under a hidden name from hiddenTemporaryNameFor, through writeFileAtomically, and
 * then moves that file the same way. fileNameFromSystem uses the same move to give a name that is
 * not UTF-8 one that a QString can hold.
 */
#include "platform/FreeFileName.h"

#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
// The renameat2 flag that refuses to replace an existing name, defined here only when the system
// headers lack it.
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace klb {
namespace {

// A rename that fails with EEXIST instead of replacing. Where the file system has no
// no-replace rename, a hard link (which never replaces either) and the removal of the old
// name do the same.
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                  RENAME_NOREPLACE) == 0)
        return 0;
    // Only these errors, which say the call or the flag is unsupported, fall back to link; any
    // other error, EEXIST included, is returned as it is.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    // link() also fails with EEXIST on a name that exists; the old name is removed only once the
    // new one is there, so the file always has a name.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

bool nameIsTaken(const QString& path) {
    const QFileInfo info(path);
    // isSymLink catches a dangling link, for which exists() is false because it follows the link.
    return info.exists() || info.isSymLink();
}

} // namespace

QString numberedFileName(const QString& path, int n) {
    if (n == 0)
        return path;
    // Numbering starts at _2: n = 1 gives 2, so "report.pdf" with n = 2 gives "report_3.pdf".
    const int number = n + 1;
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // dot > 0 keeps a leading dot as part of the stem: ".config" gives ".config_2", and "a.tar.gz"
    // gives "a.tar_2.gz".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    // The folder part is cut from the path as given, so a relative path stays relative.
    const QString folder = path.left(path.size() - name.size());
    return folder + stem + u'_' + QString::number(number) + extension;
}

QString nextFreeFileName(const QString& path) {
    for (int n = 0;; ++n) {
        const QString candidate = numberedFileName(path, n);
        if (!nameIsTaken(candidate))
            return candidate;
    }
}

std::optional<QString> moveToFreeName(const QString& from, const QString& path, int* error) {
    return moveRawToFreeName(QFile::encodeName(from), path, error);
}

std::optional<QString> moveRawToFreeName(const QByteArray& source, const QString& path,
                                         int* error) {
    for (int n = 0;; ++n) {
        const QString candidate = numberedFileName(path, n);
        const int result = renameWithoutReplacing(source, QFile::encodeName(candidate));
        if (result == 0)
            return candidate;
        // Any other error ends the search at once; the source has not moved, since neither
        // renameat2 nor link succeeded.
        if (result != EEXIST) {
            if (error)
                *error = result;
            return std::nullopt;
        }
    }
}

std::optional<QString> writeToFreeName(const QString& path, const QByteArray& bytes,
                                       QString* failure) {
    const QString temporary = hiddenTemporaryNameFor(path);
    // The clerk is told about the file asked for, not about its hidden stand-in.
    const auto tell = [&](const QString& text) {
        if (failure)
            *failure = QString(text).replace(QDir::toNativeSeparators(temporary),
                                             QDir::toNativeSeparators(path));
    };
    const QString writeFailure = writeFileAtomically(temporary, bytes);
    if (!writeFailure.isEmpty()) {
        tell(writeFailure);
        return std::nullopt;
    }
    int error = 0;
    const std::optional<QString> placed = moveToFreeName(temporary, path, &error);
    if (!placed) {
        QFile::remove(temporary);
        // systemErrorText turns the error from the failed rename or link into the clerk's words.
        tell(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                 .arg(QDir::toNativeSeparators(path), systemErrorText(error)));
    }
    return placed;
}

QString hiddenTemporaryNameFor(const QString& path) {
    // Shared by all threads: the process number, plus the counter that moves on with every call,
    // keeps two names from this process apart, and apart from another process's names.
    static std::atomic<int> counter{0};
    const QFileInfo info(path);
    const QString folder = path.left(path.size() - info.fileName().size());
    // For example, "/data/a.pdf" in process 4200 on its first call gives
    // "/data/.a.pdf.4200_0.tmp".
    return folder + u'.' + info.fileName() + u'.' +
           QString::number(QCoreApplication::applicationPid()) + u'_' +
           QString::number(counter.fetch_add(1)) + QStringLiteral(".tmp");
}

namespace {

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes); // decodes only when made into a text
    return !utf8.hasError();
}

} // namespace

QString fileNameFromSystem(const QByteArray& path) {
    if (isUtf8(path))
        return QFile::decodeName(path);
    // Everything up to and including the last '/'; it is empty for a bare name, because
    // lastIndexOf then gives -1.
    const QByteArray folder = path.left(path.lastIndexOf('/') + 1);
    const QString latin1 = QString::fromLatin1(path);
    struct stat status {};
    // The file is renamed only when its folder's name decodes as UTF-8 and lstat finds a plain
    // file rather than a link; otherwise the Latin-1 reading is returned.
    if (!isUtf8(folder) || ::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return latin1;
    // Only the file name is read as Latin-1, byte by byte; the folder keeps its UTF-8 decoding,
    // and a failed move also gives back the Latin-1 reading.
    return moveRawToFreeName(path, QFile::decodeName(folder) +
                                       QString::fromLatin1(path.mid(folder.size())))
        .value_or(latin1);
}

} // namespace klb
