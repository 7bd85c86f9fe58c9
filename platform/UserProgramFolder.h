#pragma once

#include <QString>

namespace klb {

// A station installed for every user (the Debian package's /usr/lib/klb) cannot write into its
// own folder, and must not: each user then runs in a program folder of their own, in their data
// folder, where the settings, temporary files, logs and downloaded pictures and templates live.
// That folder is a complete program folder: it is filled with links to the executable and to
// every installed template and picture, so an upgraded package reaches every user at their next
// start, while a file the station downloads or a user puts there takes the link's place.

// The user's own program folder: ${XDG_DATA_HOME:-~/.local/share}/KLB/.
QString userProgramFolderPath();

// Whether the executable in `executableFolder` is the shared install in `sharedFolder`
// (both compared after resolving links; an empty `sharedFolder` means there is none).
bool runsFromSharedInstall(const QString& executableFolder, const QString& sharedFolder);

// Makes `userFolder` and gives it what it lacks of `installedFolder`: a link to the executable
// `executableName` and to every file below relatorios/ and img/ (copies where links cannot be
// made, on Windows). Links into `installedFolder` whose file the install no longer has are
// removed. Files already in `userFolder` are never replaced. Returns an empty text on success,
// else the reason, naming the path that failed.
QString seedUserProgramFolder(const QString& installedFolder, const QString& userFolder,
                              const QString& executableName);

} // namespace klb
