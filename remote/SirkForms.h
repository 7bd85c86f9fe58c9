#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace klb {

// Invoice number of a 44-digit NF-e access key: spaces removed, positions 26 to 34 (1-based)
// read as a whole number, 0 when they are not one, written without leading zeros.
QString ExtraiNFdaDANFE(const QString& key);

namespace sirk {

// The bodies of the remote system's four form posts, keys in the order it expects. User and
// password are trimmed of blanks and control characters here; every value is form-encoded.

QByteArray loginBody(const QString& user, const QString& password);

// What the search page contributes to the existence check and the queue fetch.
struct SearchForm {
    QString user;
    QString password;
    int fieldIndex = 0;   // cmbCampoBusca
    bool danfe = false;   // the search field's text is "DANFE"
    bool release = false; // optLiberarAposImpressao
    bool posting = false; // chkCriarPostagemAposImpressao
};

QByteArray existenceBody(const SearchForm& form, const QString& record);
QByteArray queueFetchBody(const SearchForm& form, const QStringList& entries);

struct AutomaticForm {
    QString user;
    QString password;
    int order = 0; // cmbOrdemImpressaoAutomatica
    int type = 0;  // print type 0 to 11
    QDate today;
    bool newCorreiosModel = false; // chkNovosModelos1
    bool printDate = false;        // chkData
};

QByteArray automaticFetchBody(const AutomaticForm& form);
// "NovaImpressaoRemotaNovosModelos.php" for the Correios sheets (types 1 and 2) in the new
// model, "NovaImpressaoRemota.php" otherwise.
QString automaticPage(int type, bool newCorreiosModel);

} // namespace sirk
} // namespace klb
