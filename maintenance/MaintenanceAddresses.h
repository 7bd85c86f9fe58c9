#pragma once

#include <QString>

namespace klb::maintenance {

// Where the maker's services answer. Each base address (scheme and host, for the chat also the
// port and its first path segment) is a setting of section "URLs" in ini/KLB.ini with an HTTPS
// default; the paths below each base are fixed.
inline constexpr char defaultUpdateAddress[] = "https://atualizacao.tarvos.com.br";
inline constexpr char defaultDownloadsAddress[] = "https://downloads.tarvos.com.br";
inline constexpr char defaultChatAddress[] = "https://chat.tarvos.com.br:8443/suporte";
inline constexpr char defaultSiteAddress[] = "https://www.tarvos.com.br";

QString updateAddress();    // "URLs"/"Atualizacao"
QString downloadsAddress(); // "URLs"/"Downloads"
QString chatAddress();      // "URLs"/"Chat"
QString siteAddress();      // "URLs"/"Site": the maker's web pages (manual, help, contact)

// The update page for the on-demand and immediate updates, and the one the installation at
// close reads.
QString updatePageAddress();  // update address + "/index64.php?codsto=64900096"
QString closingPageAddress(); // update address + "/index.php?codsto=64900096"

QString templateAddress(const QString& templateName); // downloads + "/downloads/relatoriosKLB/"
QString startupImagesAddress();                       // downloads + "/downloads/imgKLB/"
QString userLogoFolderAddress();                      // downloads + "/klb/logo_usr/"

} // namespace klb::maintenance
