#include "platform/DataFileClaim.h"

#include "platform/ProcessIds.h"

#include <QRegularExpression>

namespace klb {
namespace {

const QRegularExpression& claimPattern() {
    static const QRegularExpression pattern(QStringLiteral("^(.+\\.klb)\\.(\\d+)\\.imprimindo$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

QString claimNameFor(const QString& path) {
    return path + u'.' + QString::number(currentProcessId()) + QStringLiteral(".imprimindo");
}

QString unclaimedName(const QString& path) {
    const QRegularExpressionMatch match = claimPattern().match(path);
    return match.hasMatch() ? match.captured(1) : path;
}

qint64 claimingProcess(const QString& path) {
    const QRegularExpressionMatch match = claimPattern().match(path);
    return match.hasMatch() ? match.captured(2).toLongLong() : 0;
}

} // namespace klb
