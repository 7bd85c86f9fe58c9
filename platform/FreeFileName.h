#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace klb {

// Names for files the station keeps and never overwrites (PDF files, data files that did not
// print, answers of the scheduled run). Two jobs, in this process or another, may want the same
// name in the same second: only a move that refuses to replace settles who gets it.

// The n-th candidate for `path` (n from 0): the plain path, then "_2", "_3" ... . The number
// goes before the last extension.
QString numberedFileName(const QString& path, int n);

// The first candidate for `path` that names nothing at the moment, not even a dangling link.
// Only a hint: another process may take it before it is used; moveToFreeName() is the sure way.
QString nextFreeFileName(const QString& path);

// Moves `from` (a file in the same file system, e.g. a hidden temporary file beside the
// target) to the first candidate for `path` that is free, without ever replacing an existing
// file: each candidate is taken by a rename that fails when the name exists. Returns the name
// the file got, or nothing (with the system's error in `error`, when given) when it could not
// be moved; `from` is then left where it was.
std::optional<QString> moveToFreeName(const QString& from, const QString& path,
                                      int* error = nullptr);
// The same for a file known only by the bytes of its name, e.g. one that is not UTF-8 and so
// has no QString that names it.
std::optional<QString> moveRawToFreeName(const QByteArray& from, const QString& path,
                                         int* error = nullptr);

// A file name as the system gave it, e.g. on the command line. A name in UTF-8 is simply
// decoded. A name that is not (a file written on Windows in Latin-1, say) has no QString that
// opens it; when its folder's name is UTF-8 and it names a plain file, the file is renamed to the
// same name read as Latin-1 (as Windows shows it), never over another file, and that name is
// returned. Otherwise the Latin-1 reading names it for the clerk's message.
QString fileNameFromSystem(const QByteArray& path);

// Writes `bytes` whole under a hidden temporary name beside `path` and moves it to the first
// free candidate (moveToFreeName). Returns the name the file got, or nothing with the clerk's
// message naming the file in `failure`; nothing is left behind then.
std::optional<QString> writeToFreeName(const QString& path, const QByteArray& bytes,
                                       QString* failure);

// A hidden name beside `path` for writing it before it is moved into place: "." + file name +
// a part unique to this process and call + ".tmp".
QString hiddenTemporaryNameFor(const QString& path);

} // namespace klb
