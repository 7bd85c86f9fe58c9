#include "platform/ProcessIds.h"

#include <QByteArray>
#include <QFile>
#include <QSysInfo>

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

qint64 processStartTime(qint64 pid) {
    if (pid <= 0 || pid_t(pid) != pid)
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (command) state ...": the command may hold blanks and parentheses of its own, so the
    // fields are counted from the last ')', which ends it; the start time is the 20th after it.
    const QByteArray line = stat.read(4096);
    const qsizetype commandEnd = line.lastIndexOf(')');
    if (commandEnd < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(commandEnd + 1).simplified().split(' ');
    constexpr int startTimeAfterCommand = 22 - 3;
    return fields.size() > startTimeAfterCommand ? fields[startTimeAfterCommand].toLongLong() : 0;
}

QString currentHostName() {
    return QSysInfo::machineHostName();
}

} // namespace klb
