#pragma once

#include <QString>

namespace klb {

// The product version as the build made it: four numbers, "major.minor.release.build".
QString productVersion();

// The version text the station shows and compares (`VersaoExe`): the first, second and fourth
// numbers of a product version joined with "." (2.6.0.58 gives 2.6.58). Missing numbers count
// as 0.
QString versionTextOf(const QString& productVersion);
QString VersaoExe();

// The number used in comparisons: the version text without its dots, read as a decimal number
// (2.6.58 gives 2658); 0 when that is not a number.
int versionNumberOf(const QString& versionText);

// The name of the operating system the station runs on: "Windows", "Linux", "macOS".
QString runningPlatformName();

// Status bar panel 2: "Versão: 2.6.58 64, Windows  64" on Windows, "..., Linux  64" on Linux.
QString statusBarVersionText(const QString& versionText);
// The about box's version line: "Versão 2.6.58 64, Windows  64", the same way.
QString aboutVersionText(const QString& versionText);

} // namespace klb
