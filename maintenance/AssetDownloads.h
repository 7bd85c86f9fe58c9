#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace klb {

// Templates, service pictures and users' logos are plain files under the program folder; a
// missing one is fetched from the maker's downloads address ("URLs"/"Downloads"). None of these
// routines returns a result or shows a message: callers look for the file afterwards. A body is
// written under a temporary name and renamed into place only when a whole answer with status 200
// arrived and it is what was asked for (a template the report engine loads, a picture that
// decodes), so a broken transfer or a portal's page never takes the asset's name. Templates and
// pictures have caps of their own (section "Rede"); pictures a short one, since a job waits.
namespace assets {

// The service pictures fetched at start-up when missing, in this order.
const QStringList& startupImages();

// `BaixarRelatorio`: GET downloads + "/downloads/relatoriosKLB/" + name (letter case as
// written) into program folder + "relatorios/" + name.
void BaixarRelatorio(const QString& name);

// `BaixarLogo`: creates "img", "img/brin" and "img/sirk", then POSTs with an empty body to
// base + name, or, with a blank base, to downloads + "/klb/logo_usr/" + `usrLogo` with its
// extension in lower case, its folders kept and each segment encoded; the answer is stored as
// program folder + "img/" + name, in matching sub-folders. `usrLogo` is the current record's
// `usr_logo` field. A name that could leave the folder is neutralised by the station's one
// image-naming rule; in the address the value can name only a file under the logo folder.
void BaixarLogo(const QString& name, const QString& base, const QString& usrLogo = {});

// The logo a fill handler needs for a record whose img/ + `usr_logo` file is missing.
inline void fetchUserLogo(const QString& usrLogo) {
    BaixarLogo(usrLogo, QString(), usrLogo);
}

// Start-up: creates "img" and fetches every start-up picture that is missing, one after the
// other; nothing at all in offline mode. Once the server cannot be reached or does not answer
// in time, the rest wait for the next start.
void fetchStartupImages();

// The user logos of one print job: each missing logo is asked for once per job, however many
// labels and objects name it.
class JobLogoFetches {
public:
    void startJob() { tried_.clear(); }
    void fetchOnce(const QString& usrLogo);

private:
    QSet<QString> tried_;
};

// `usr_logo` with its extension in lower case ("Logo.PNG" gives "Logo.png"; no extension: as is).
QString withLowerCaseExtension(const QString& fileName);

} // namespace assets
} // namespace klb
