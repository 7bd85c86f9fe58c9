#pragma once

#include <QString>

class QFile;

namespace klb {

// What stood at a path that was to be read as a regular file.
enum class FileKind { Regular, Folder, Pipe, Socket, Device };

// Why openRegularFile() refused.
struct RegularFileFailure {
    int error = 0;                     // the system's error number; 0 when the path was opened
    FileKind kind = FileKind::Regular; // what stood there, when it was no regular file
    QString openError;                 // Qt's text, when the opened file could not be handed over
};

// Opens `path` for reading into `file` only when it is a regular file, whatever the name was
// made to point at since it was chosen. It is opened without waiting, so a pipe with no writer
// cannot hold the station. False with the reason in `failure` otherwise.
bool openRegularFile(QFile& file, const QString& path, RegularFileFailure& failure);

} // namespace klb
