/*
 * Builds the remote request addresses from the configured base, read through loadAddresses on each
 * call, and the fixed page path; the login and search requests may take a whole configured address
 * instead.
 */
#include "remote/SirkAddresses.h"

#include "settings/SettingsTable.h"

namespace klb::sirk {
namespace {

QUrl pageAddress(const QString& page) {
    return QUrl(baseAddress() + QLatin1String(remotePath) + page);
}

QUrl overridable(const QString& configured, const QString& page) {
    return configured.isEmpty() ? pageAddress(page) : QUrl(configured);
}

} // namespace

QString baseAddress() {
    QString base = loadAddresses().sirk;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base.isEmpty() ? QString::fromLatin1(defaultBaseAddress) : base;
}

QUrl loginAddress() {
    return overridable(loadAddresses().remoteLogin, QStringLiteral("LoginRemoto.php"));
}

QUrl searchAddress() {
    return overridable(loadAddresses().remoteSearch, QStringLiteral("ImpressaoRemota.php"));
}

QUrl automaticAddress(const QString& page) {
    return pageAddress(page);
}

} // namespace klb::sirk
