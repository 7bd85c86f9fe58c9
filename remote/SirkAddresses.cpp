#include "remote/SirkAddresses.h"

#include "app/config/ConfigStore.h"

namespace klb::sirk {
namespace {

const QString urlsSection = QStringLiteral("URLs");

QUrl pageAddress(const QString& page) {
    return QUrl(baseAddress() + QLatin1String(remotePath) + page);
}

QUrl overridable(const QString& key, const QString& page) {
    const QString configured = config::readValue(urlsSection, key).trimmed();
    return configured.isEmpty() ? pageAddress(page) : QUrl(configured);
}

} // namespace

QString baseAddress() {
    QString base =
        config::readValue(urlsSection, QStringLiteral("Sirk"), QLatin1String(defaultBaseAddress))
            .trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base.isEmpty() ? QString::fromLatin1(defaultBaseAddress) : base;
}

QUrl loginAddress() {
    return overridable(QStringLiteral("LoginRemoto"), QStringLiteral("LoginRemoto.php"));
}

QUrl searchAddress() {
    return overridable(QStringLiteral("ImpressaoRemota"), QStringLiteral("ImpressaoRemota.php"));
}

QUrl automaticAddress(const QString& page) {
    return pageAddress(page);
}

} // namespace klb::sirk
