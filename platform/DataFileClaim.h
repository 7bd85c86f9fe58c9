#pragma once

#include <QString>

namespace klb {

// A data file of the watched folder is claimed before it prints by renaming it to
// "<name>.klb.<process number>.imprimindo": the open station and a scheduled run may both watch
// the folder, and only the one whose rename succeeded prints it.

// The claim name of `path` for this process.
QString claimNameFor(const QString& path);
// The name the file had before it was claimed; `path` itself when it is no claim name.
QString unclaimedName(const QString& path);
// The process number in a claim name; 0 when `path` is no claim name.
qint64 claimingProcess(const QString& path);

} // namespace klb
