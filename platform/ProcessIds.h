#pragma once

#include <QString>

namespace klb {

// The numbers the system knows this process and others by: process numbers, as the claims of
// the watched folder record them, and the user the station runs as.

// The number of this process.
qint64 currentProcessId();

// Whether a process of that number runs, also one of another user that may not be signalled.
// False for 0 and negative numbers, which name no single process.
bool isProcessAlive(qint64 pid);

// When the process of that number started, in clock ticks since the machine started (field 22
// of /proc/<pid>/stat): with the number, it names one process, also once the number was handed
// out again. 0 when no such process runs or the system does not say.
qint64 processStartTime(qint64 pid);

// The name of this machine, as claims of a shared folder tell stations apart.
QString currentHostName();

// The number of the user this process runs as, which owns the files it makes.
uint currentUserId();

} // namespace klb
