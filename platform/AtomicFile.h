#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace klb {

// Replaces `path` with `bytes` as a whole or not at all: the bytes go to a temporary file
// beside it, which is renamed over the old file only once every byte is written and flushed.
// A full disk or a failed flush leaves the old file as it was. Returns an empty text on
// success, else a message in Portuguese that names the file and the system's reason.
// `permissions` (when given) apply to the new file from its first byte on.
QString writeFileAtomically(const QString& path, const QByteArray& bytes,
                            QFileDevice::Permissions permissions = {});

} // namespace klb
