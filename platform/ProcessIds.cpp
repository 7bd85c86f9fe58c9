#include "platform/ProcessIds.h"

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace klb {

qint64 currentProcessId() {
    return qint64(::getpid());
}

uint currentUserId() {
    return uint(::getuid());
}

bool isProcessAlive(qint64 pid) {
    // Signal 0 only asks whether the process exists; EPERM says it does, under another user.
    return pid > 0 && pid_t(pid) == pid && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace klb
