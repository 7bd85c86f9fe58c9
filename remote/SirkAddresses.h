#pragma once

#include <QString>
#include <QUrl>

namespace klb::sirk {

// Where the remote shipping system answers. The base address (scheme and host, no path) is
// the setting "Sirk" of section "URLs", or defaultBaseAddress; the pages under "/sirk/remoto/"
// are fixed. "URLs"/"LoginRemoto" and "URLs"/"ImpressaoRemota" replace the whole address of
// their request when they hold a value.
inline constexpr char defaultBaseAddress[] = "https://sirk.tarvos.com.br";
inline constexpr char remotePath[] = "/sirk/remoto/";

QString baseAddress();
QUrl loginAddress();                        // login check
QUrl searchAddress();                       // existence check and queue fetch
QUrl automaticAddress(const QString& page); // automatic fetch, never overridden

} // namespace klb::sirk
