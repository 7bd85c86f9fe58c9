/*
 * Opens log folders and files below the program folder with descriptor-relative calls, walking one
 * folder part at a time so each part is checked and opened against its already opened parent. It
 * also escapes outside values for log lines. Descriptor owns each handle and closes it when
 * dropped. openLogFolder supplies the folder descriptor that openLogFile and removeLogFiles work
 * in, and appendToLogFile writes through openLogFile.
 */
#include "platform/LogFile.h"

#include "platform/ProgramFolder.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace klb {
namespace {

QString hex(char16_t code, int digits) {
    return QStringLiteral("%1").arg(int(code), digits, 16, QLatin1Char('0'));
}

// Owns one file descriptor, -1 for none; it is move-only so each descriptor is closed exactly
// once.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    // Swapping hands the old descriptor to the source, which closes it when destroyed; in
    // openLogFolder that source is the temporary from openFolderPart, so each parent is closed
    // right after its child is open.
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    int get() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }
    bool valid() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

// One part of a log folder, opened below `parent`; invalid when refused.
Descriptor openFolderPart(int parent, const QByteArray& name, bool create) {
    // A part that already exists (EEXIST) is accepted; with create false nothing is made, and a
    // missing part fails at openat.
    if (create && ::mkdirat(parent, name.constData(), 0777) != 0 && errno != EEXIST)
        return Descriptor();
    if (isLinkOfAnotherUser(parent, name))
        return Descriptor();
    // Our own link is followed; anything else must be the folder itself, not a link that was
    // put there since it was looked at.
    struct stat status {};
    const bool ownLink = ::fstatat(parent, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                         S_ISLNK(status.st_mode);
    return Descriptor(::openat(parent, name.constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC | (ownLink ? 0 : O_NOFOLLOW)));
}

Descriptor openLogFolder(const QString& folder, bool create) {
    Descriptor current(
        ::open(QFile::encodeName(programFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Empty parts are skipped, so "Logs//x/" walks Logs then x; once a part fails the loop stops
    // and the invalid descriptor is returned.
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!current.valid())
            break;
        current = openFolderPart(current.get(), QFile::encodeName(part), create);
    }
    return current;
}

// Loops because write may take fewer bytes than asked. An interrupted call is retried. An error or
// a zero-byte write returns false, and part of the bytes may already be written.
bool writeAll(int descriptor, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t result =
            ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        written += result;
    }
    return true;
}

} // namespace

// Example: "a<tab>b" becomes "a\tb" with a literal backslash; hex digits come out lower case, two
// of them for C0 controls and DEL, four for the rest.
QString logValue(const QString& value) {
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar character : value) {
        const char16_t code = character.unicode();
        switch (code) {
        case u'\n':
            escaped += QStringLiteral("\\n");
            continue;
        case u'\r':
            escaped += QStringLiteral("\\r");
            continue;
        case u'\t':
            escaped += QStringLiteral("\\t");
            continue;
        case u'\\':
            escaped += QStringLiteral("\\\\");
            continue;
        default:
            break;
        }
        if (code < 0x20 || code == 0x7F)
            escaped += QStringLiteral("\\x") + hex(code, 2);
        else if ((code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029)
            escaped += QStringLiteral("\\u") + hex(code, 4);
        else
            escaped += character;
    }
    return escaped;
}

bool makeLogFolder(const QString& folder) {
    return openLogFolder(folder, true).valid();
}

int openLogFile(const QString& folder, const QString& fileName) {
    const Descriptor parent = openLogFolder(folder, true);
    if (!parent.valid())
        return -1;
    // Not waiting: a pipe planted under the log's name must not hold the station.
    Descriptor log(::openat(parent.get(), QFile::encodeName(fileName).constData(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                            0600));
    // A second name would be another user's file linked in here.
    struct stat status {};
    if (!log.valid() || ::fstat(log.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_nlink != 1)
        return -1;
    ::fcntl(log.get(), F_SETFL, O_APPEND);
    return log.release();
}

bool appendToLogFile(const QString& folder, const QString& fileName, const QByteArray& bytes) {
    const Descriptor log(openLogFile(folder, fileName));
    return log.valid() && writeAll(log.get(), bytes);
}

void removeLogFiles(const QString& folder, bool (*remove)(const QString& fileName)) {
    const Descriptor parent = openLogFolder(folder, false);
    if (!parent.valid())
        return;
    // A duplicate goes to fdopendir because closedir closes the descriptor it was given, while
    // parent keeps its own for fstatat and unlinkat.
    DIR* listing = ::fdopendir(::dup(parent.get()));
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        struct stat status {};
        // The name filter runs first; a picked entry is removed only when it is itself a plain
        // file, not a link, folder or other kind.
        if (!remove(QFile::decodeName(entry->d_name)) ||
            ::fstatat(parent.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode))
            continue;
        ::unlinkat(parent.get(), entry->d_name, 0);
    }
    ::closedir(listing);
}

} // namespace klb
