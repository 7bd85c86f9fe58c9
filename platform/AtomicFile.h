#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace klb {

// Writes one file of the station as a whole or not at all. The bytes go to a new temporary file
// beside the target; only when every byte is written and has reached the disk (the flush and
// the sync are checked: a full disk often shows up only there) is it renamed over the target.
// Any failure removes the temporary file and leaves the old file untouched.
//
// A symbolic link at the target is never followed: the rename replaces the link itself, so a
// link planted in a shared folder cannot make the station overwrite the file it points to.
//
// Errors are Portuguese texts that name the file and the reason, ready to show to the clerk.
class AtomicFileWriter {
public:
    // `permissions` (when given) apply to the new file from its first byte on; otherwise the
    // new file keeps the old file's permissions, or gets the usual ones for a new file.
    explicit AtomicFileWriter(QString path, QFileDevice::Permissions permissions = {});
    ~AtomicFileWriter(); // an uncommitted file is thrown away
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Each returns an empty text on success, else the message; after a failure every further
    // call fails with the same message.
    QString open();
    QString write(const char* data, qsizetype size);
    QString write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    QString commit();
    void cancel();

    const QString& path() const { return path_; }

private:
    QString fail(const QString& reason);
    QString failWithSystemError(int error);

    QString path_;
    QFileDevice::Permissions permissions_;
    QString temporaryPath_;
    QString failure_;
    int descriptor_ = -1;
};

// Replaces `path` with `bytes` through an AtomicFileWriter. Returns an empty text on success,
// else the message naming the file.
QString writeFileAtomically(const QString& path, const QByteArray& bytes,
                            QFileDevice::Permissions permissions = {});

// The clerk's words for a system error number (ENOSPC: "não há espaço livre no disco"...).
QString systemErrorText(int error);

} // namespace klb
