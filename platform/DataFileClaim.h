#pragma once

#include <QDateTime>
#include <QString>

namespace klb {

// A data file of the watched folder is claimed before it prints by renaming it to
// "<name>.klb.<process number>-<start time>@<host>.imprimindo": the open station and a scheduled
// run may both watch the folder (stations of several machines too, on a shared folder), and
// only the one whose rename succeeded prints it. The process number alone is no name for a
// process: the system hands it out again once the process is gone, so the claim also says when
// the process started and on which machine it runs. Claims of older stations,
// "<name>.klb.<process number>.imprimindo", are still read.

// Who made a claim. The start time is 0 and the host empty when the claim does not say them.
struct ClaimHolder {
    qint64 pid = 0;
    qint64 startTime = 0;
    QString host;
};

// The claim name of `path` for this process.
QString claimNameFor(const QString& path);
// The name the file had before it was claimed; `path` itself when it is no claim name.
QString unclaimedName(const QString& path);
// Who holds the claim `path`; a pid of 0 when `path` is no claim name.
ClaimHolder claimHolder(const QString& path);
// The process number in a claim name; 0 when `path` is no claim name.
inline qint64 claimingProcess(const QString& path) {
    return claimHolder(path).pid;
}

// Whether the claim `path`, made at `claimedAt`, was left by a station that ended in the middle
// of its job, so the file may go back under its own name:
// - a claim of this machine, when no process with its number and start time runs;
// - a claim of another machine (a shared folder), whose processes cannot be seen from here,
//   once it is 24 hours old;
// - a claim that names no start time (an older station's), when its process is gone and the
//   claim is older than any job on one file lasts (15 minutes).
bool isAbandonedClaim(const QString& path, const QDateTime& claimedAt, const QDateTime& now);

} // namespace klb
