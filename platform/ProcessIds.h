#pragma once

#include <QtGlobal>

namespace klb {

// The numbers the system knows this process and others by: process numbers, as the claims of
// the watched folder record them, and the user the station runs as.

// The number of this process.
qint64 currentProcessId();

// Whether a process of that number runs, also one of another user that may not be signalled.
// False for 0 and negative numbers, which name no single process.
bool isProcessAlive(qint64 pid);

// The number of the user this process runs as, which owns the files it makes.
uint currentUserId();

} // namespace klb
