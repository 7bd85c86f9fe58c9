#include "platform/DataFileClaim.h"

#include "platform/ProcessIds.h"

#include <QRegularExpression>

namespace klb {
namespace {

const QRegularExpression& claimPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^(.+\\.klb)\\.(\\d+)(?:-(\\d+)@([A-Za-z0-9._%-]+))?\\.imprimindo$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The host's name as it goes into a file name: nothing that could end the claim's pattern or
// leave the folder ("%" and two hex digits for such bytes).
QString hostInClaim(const QString& host) {
    QString safe;
    for (const char byte : host.toUtf8()) {
        const uchar c = uchar(byte);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '.' || c == '-' || c == '_')
            safe += QLatin1Char(char(c));
        else
            safe += QStringLiteral("%%1").arg(uint(c), 2, 16, QLatin1Char('0')).toUpper();
    }
    return safe.isEmpty() ? QStringLiteral("%00") : safe;
}

} // namespace

QString claimNameFor(const QString& path) {
    const qint64 pid = currentProcessId();
    return path + u'.' + QString::number(pid) + u'-' + QString::number(processStartTime(pid)) +
           u'@' + hostInClaim(currentHostName()) + QStringLiteral(".imprimindo");
}

QString unclaimedName(const QString& path) {
    const QRegularExpressionMatch match = claimPattern().match(path);
    return match.hasMatch() ? match.captured(1) : path;
}

ClaimHolder claimHolder(const QString& path) {
    const QRegularExpressionMatch match = claimPattern().match(path);
    if (!match.hasMatch())
        return {};
    return {match.captured(2).toLongLong(), match.captured(3).toLongLong(), match.captured(4)};
}

bool isAbandonedClaim(const QString& path, const QDateTime& claimedAt, const QDateTime& now) {
    constexpr qint64 longestJobSeconds = 15 * 60;
    constexpr qint64 otherHostSeconds = 24 * 60 * 60;
    const ClaimHolder holder = claimHolder(path);
    if (holder.pid == 0)
        return false;
    const qint64 age = claimedAt.secsTo(now);
    if (!holder.host.isEmpty() && holder.host != hostInClaim(currentHostName()))
        return age >= otherHostSeconds;
    if (holder.startTime > 0) {
        const qint64 running = processStartTime(holder.pid);
        if (running == holder.startTime)
            return false;
        // Another process took the number, or none has it.
        if (running > 0 || !isProcessAlive(holder.pid))
            return true;
        // It runs, but its start time cannot be read (a /proc that hides other users'
        // processes): only the process number is left to go by.
    }
    return holder.pid != currentProcessId() && !isProcessAlive(holder.pid) &&
           age >= longestJobSeconds;
}

} // namespace klb
