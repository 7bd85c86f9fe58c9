/*
 * Builds the addresses of the maker's manual, help, contact and chat pages from the configured
 * site and chat bases and hands each to the system to open. The bases are read from the settings
 * again at every call, so a changed setting applies to the next open.
 */
#include "maintenance/HelpLinks.h"

#include "maintenance/MaintenanceAddresses.h"
#include "platform/OsActions.h"

#include <QByteArray>

namespace klb::help {

// The bases come without trailing slashes, so each fixed path begins with its own slash.
QString manualAddress() {
    return maintenance::siteAddress() + QStringLiteral("/ajuda/klbpdf/ManualKLB.pdf");
}

QString helpPageAddress() {
    return maintenance::siteAddress() + QStringLiteral("/ajuda/klb");
}

QString contactAddress() {
    return maintenance::siteAddress() + QStringLiteral("/#contact");
}

QString chatAddress() {
    // The chat page reads the visitor's details from here; the station leaves them blank.
    const QByteArray visitor = QByteArrayLiteral("nome=&email=&NomeAgencia=").toBase64();
    return maintenance::chatAddress() +
           QStringLiteral("/Chat/abreChat.html?SCRIPT_ID=Mg==&Reload=true&dadosAuxiliares=[") +
           QString::fromLatin1(visitor) + QLatin1Char(']');
}

void openManual() {
    osActions().openUrl(manualAddress());
}

void openHelpPage() {
    osActions().openUrl(helpPageAddress());
}

void openContact() {
    osActions().openUrl(contactAddress());
}

void openChat() {
    osActions().openUrl(chatAddress());
}

} // namespace klb::help
