#include "maintenance/Version.h"

#include <QStringList>
#include <QSysInfo>

#ifndef KLB_VERSION
#define KLB_VERSION "0.0.0.0"
#endif

namespace klb {
namespace {

// The platform words have always followed the version this way, two blanks included; the name is
// the system the station runs on, so a Linux station does not call itself Windows.
QString withPlatform(const QString& versionText) {
    return versionText + QStringLiteral(" 64") + QStringLiteral(", ") + runningPlatformName() +
           QStringLiteral(" ") + QStringLiteral(" 64");
}

} // namespace

QString runningPlatformName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#else
    return QSysInfo::kernelType();
#endif
}

QString productVersion() {
    return QStringLiteral(KLB_VERSION);
}

QString versionTextOf(const QString& productVersion) {
    const QStringList parts = productVersion.trimmed().split(QLatin1Char('.'));
    auto number = [&parts](int index) {
        const QString part = parts.value(index).trimmed();
        return part.isEmpty() ? QStringLiteral("0") : part;
    };
    return number(0) + QLatin1Char('.') + number(1) + QLatin1Char('.') + number(3);
}

QString VersaoExe() {
    return versionTextOf(productVersion());
}

int versionNumberOf(const QString& versionText) {
    QString digits = versionText;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const int number = digits.toInt(&ok, 10);
    return ok ? number : 0;
}

QString statusBarVersionText(const QString& versionText) {
    return QStringLiteral("Versão: ") + withPlatform(versionText);
}

QString aboutVersionText(const QString& versionText) {
    return QStringLiteral("Versão ") + withPlatform(versionText);
}

} // namespace klb
