/*
 * Turns the four base addresses from the settings into usable bases and appends the fixed paths of
 * the update pages, templates, start-up pictures and user logos. Every call reads the settings
 * again through loadAddresses, so nothing is cached here, and every derived address starts from a
 * base without a trailing slash.
 */
#include "maintenance/MaintenanceAddresses.h"

#include "settings/SettingsTable.h"

namespace klb::maintenance {
namespace {

// A configured base without its trailing slashes, or the default when the setting is blank.
QString configuredBase(QString base, const char* fallback) {
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base.isEmpty() ? QString::fromLatin1(fallback) : base;
}

} // namespace

QString updateAddress() {
    return configuredBase(loadAddresses().update, defaultUpdateAddress);
}

QString downloadsAddress() {
    return configuredBase(loadAddresses().downloads, defaultDownloadsAddress);
}

QString chatAddress() {
    return configuredBase(loadAddresses().chat, defaultChatAddress);
}

QString siteAddress() {
    return configuredBase(loadAddresses().site, defaultSiteAddress);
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
