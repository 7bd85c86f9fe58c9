#pragma once

#include "remote/RemoteWindow.h"
#include "remote/SirkClient.h"
#include "remote/SirkForms.h"
#include "settings/SettingsModel.h"

#include <QString>
#include <functional>

namespace klb {

// The search page and the credentials page: the existence check of a typed record, the
// search-field and marketplace handlers, and saving the search credentials.
class SearchPage {
public:
    SearchPage(RemoteWindow& window, SettingsModel& settings, const SirkClient& client);

    // True when the remote system knows the record under the current search field. Shows the
    // outcome in lblInfo ("Registro: " + txtRegistro + CR + reason phrase, bright green or
    // red); with no response at all lblInfo keeps its text.
    bool VerificaExistencia(const QString& record);

    // The search field changed in the settings (also at load): resets the search state, stores
    // the field at once and refuses a field the marketplace integration cannot search.
    void searchFieldChanged();
    // The marketplace search option changed: the same with the option stored.
    void marketplaceSearchChanged();
    // Saves the credentials tab once the remote system accepts its user and password.
    void saveCredentials();

    // The current search settings as the requests need them.
    sirk::SearchForm searchForm() const;
    // Red status line of a refused existence check or queue fetch.
    void showAnswer(const HttpResponse& response);

private:
    void resetSearch();

    RemoteWindow& window_;
    SettingsModel& settings_;
    const SirkClient& client_;
};

// Saves a pair of credentials only when the remote system accepts them; shared by the two
// settings pages. write() stores the page's keys; then "Gravado com Sucesso" is shown, unless
// write() returns false (it has told the clerk what went wrong itself). A
// rejected pair shows "Usuário e/ou Senha Inválidos" and stores nothing; no answer at all, or
// an answer with an error status, says the server could not check them and stores nothing; an
// unreadable answer or a failing write shows its own text.
void saveCheckedCredentials(const SirkClient& client, const QString& user, const QString& password,
                            const std::function<bool()>& write);

} // namespace klb
