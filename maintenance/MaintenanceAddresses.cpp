#include "maintenance/MaintenanceAddresses.h"

#include "app/config/ConfigStore.h"

namespace klb::maintenance {
namespace {

// A configured base without its trailing slashes, or the default when the setting is blank.
QString configuredBase(const char* key, const char* fallback) {
    QString base =
        config::readValue(QStringLiteral("URLs"), QLatin1String(key), QLatin1String(fallback))
            .trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base.isEmpty() ? QString::fromLatin1(fallback) : base;
}

} // namespace

QString updateAddress() {
    return configuredBase("Atualizacao", defaultUpdateAddress);
}

QString downloadsAddress() {
    return configuredBase("Downloads", defaultDownloadsAddress);
}

QString chatAddress() {
    return configuredBase("Chat", defaultChatAddress);
}

QString siteAddress() {
    return configuredBase("Site", defaultSiteAddress);
}

QString updatePageAddress() {
    return updateAddress() + QStringLiteral("/index64.php?codsto=64900096");
}

QString closingPageAddress() {
    return updateAddress() + QStringLiteral("/index.php?codsto=64900096");
}

QString templateAddress(const QString& templateName) {
    return downloadsAddress() + QStringLiteral("/downloads/relatoriosKLB/") + templateName;
}

QString startupImagesAddress() {
    return downloadsAddress() + QStringLiteral("/downloads/imgKLB/");
}

QString userLogoFolderAddress() {
    return downloadsAddress() + QStringLiteral("/klb/logo_usr/");
}

} // namespace klb::maintenance
