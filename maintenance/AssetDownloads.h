#pragma once

#include <QString>
#include <QStringList>

namespace klb {

// Templates, service pictures and users' logos are plain files under the program folder; a
// missing one is fetched from the maker's downloads address ("URLs"/"Downloads"). None of these
// routines returns a result or shows a message: callers look for the file afterwards. A body is
// written under a temporary name and renamed into place only when the answer is status 200, so
// a broken transfer never leaves half a file under the asset's name.
namespace assets {

// The service pictures fetched at start-up when missing, in this order.
const QStringList& startupImages();

// `BaixarRelatorio`: GET downloads + "/downloads/relatoriosKLB/" + name (letter case as
// written) into program folder + "relatorios/" + name.
void BaixarRelatorio(const QString& name);

// `BaixarLogo`: creates "img", "img/brin" and "img/sirk", then POSTs with an empty body to
// base + name, or, with a blank base, to downloads + "/klb/logo_usr/" + `usrLogo` with its
// extension in lower case; the answer is stored as program folder + "img/" + name. `usrLogo` is
// the current record's `usr_logo` field. A name that could leave the folder is neutralised by
// the station's one image-naming rule; in the address the value can name only a file under
// the logo folder.
void BaixarLogo(const QString& name, const QString& base, const QString& usrLogo = {});

// The logo a fill handler needs for a record whose img/ + `usr_logo` file is missing.
inline void fetchUserLogo(const QString& usrLogo) {
    BaixarLogo(usrLogo, QString(), usrLogo);
}

// Start-up: creates "img" and fetches every start-up picture that is missing, one after the
// other; nothing at all in offline mode.
void fetchStartupImages();

// `usr_logo` with its extension in lower case ("Logo.PNG" gives "Logo.png"; no extension: as is).
QString withLowerCaseExtension(const QString& fileName);

} // namespace assets
} // namespace klb
