#pragma once

#include <QString>

namespace klb {

// Why a file or folder could not be written or read, in the station's words. The reason is read
// from the file system (what is missing, what may not be written) instead of the operating
// system's error text, which is English and names no path. Every path named is absolute and in
// the system's own notation.
//
//     "Não foi possível gravar o arquivo " + path + ": " + fileErrorReason(path, true)

// For a file that could not be opened: `forWriting` tells whether it was to be written.
QString fileErrorReason(const QString& path, bool forWriting);
// For a folder that could not be created.
QString folderErrorReason(const QString& folder);

} // namespace klb
