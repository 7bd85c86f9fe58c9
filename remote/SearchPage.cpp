/*
 * Drives the search and credentials pages. Requests are built from the current search settings by
 * searchForm and posted through the client, and their outcome is shown in the window's status
 * line. A change of the search field or the marketplace option resets the search, stores that
 * option and may lock the record entry. saveCheckedCredentials checks a pair with the remote login
 * before it lets a page store it.
 */
#include "remote/SearchPage.h"

#include "platform/Dialogs.h"
#include "remote/FormEncoding.h"
#include "remote/SearchFields.h"
#include "remote/SirkAddresses.h"

namespace klb {
namespace {

// The two search fields the marketplace integration cannot search.
bool forbiddenInMarketplace(int index) {
    // Index 2 is Etiqueta Sirk/Lumo and index 4 is Número da PLP, in list order.
    return index == int(SearchField::EtiquetaSirkLumo) || index == int(SearchField::NumeroPlp);
}

} // namespace

SearchPage::SearchPage(RemoteWindow& window, SettingsModel& settings, const SirkClient& client)
    : window_(window), settings_(settings), client_(client) {}

sirk::SearchForm SearchPage::searchForm() const {
    const SearchSettings& search = settings_.current().search;
    sirk::SearchForm form;
    form.user = search.user;
    form.password = search.password;
    form.fieldIndex = search.searchField;
    // Only field index 5 (DANFE) sets the flag; the form bodies then send filter 3 and the invoice
    // number taken from the key.
    form.danfe = search.searchField == int(SearchField::Danfe);
    form.release = search.releaseAfterPrint;
    form.posting = search.createPostingAfterPrint;
    return form;
}

void SearchPage::showAnswer(const HttpResponse& response) {
    // The typed record is trimmed and joined to the reason phrase with a carriage return; the
    // colour follows HttpResponse::ok, so any status but 200 shows red.
    const QString caption = QStringLiteral("Registro: ") +
                            trimBlanksAndControls(window_.registroText()) + QLatin1Char('\r') +
                            response.reason;
    window_.setStatus(caption, response.ok() ? StatusColour::BrightGreen : StatusColour::Red);
}

bool SearchPage::VerificaExistencia(const QString& record) {
    const HttpResponse response =
        client_.post(sirk::searchAddress(), sirk::existenceBody(searchForm(), record),
                     TransferKind::LoginAnswer);
    // With no response the status line is left as it was and the record counts as unknown.
    if (!response.received)
        return false;
    showAnswer(response);
    return response.ok();
}

void SearchPage::resetSearch() {
    window_.setRegistroEnabled(true);
    window_.setStatus(QStringLiteral("Aguardando Leitura..."), StatusColour::BrightGreen);
    window_.clearQueue();
}

void SearchPage::searchFieldChanged() {
    // The reset runs first, so a refusal below overrides the waiting text and disables the entry
    // that the reset enabled.
    resetSearch();
    const SearchSettings& search = settings_.current().search;
    const int index = search.searchField;
    // Writes just the search-field key at once, not the rest of the settings.
    settings_.writeNow(&Settings::search, &SearchSettings::searchField);
    // A forbidden field under marketplace search leaves the entry disabled until one of the two
    // settings changes again.
    if (search.searchMarketplace && forbiddenInMarketplace(index)) {
        window_.setStatus(QStringLiteral("Você Não Pode Procurar No Campo ") +
                              searchFieldName(index) + QStringLiteral(" Na Integração MarketPlace"),
                          StatusColour::Red);
        window_.setRegistroEnabled(false);
    }
}

void SearchPage::marketplaceSearchChanged() {
    resetSearch();
    const SearchSettings& search = settings_.current().search;
    settings_.writeNow(&Settings::search, &SearchSettings::searchMarketplace);
    // The same rule as searchFieldChanged, with a message worded for the option.
    if (search.searchMarketplace && forbiddenInMarketplace(search.searchField)) {
        window_.setStatus(QStringLiteral("Você Não Pode Procurar Pelo Campo ") +
                              searchFieldName(search.searchField) +
                              QStringLiteral(" Em MarketPlace"),
                          StatusColour::Red);
        window_.setRegistroEnabled(false);
    }
}

void SearchPage::saveCredentials() {
    // Trimmed once here, so the pair checked remotely is exactly the pair stored.
    const QString user = trimBlanksAndControls(settings_.current().search.user);
    const QString password = trimBlanksAndControls(settings_.current().search.password);
    // The writer runs inside the try block of saveCheckedCredentials, so a save that throws is
    // shown as an error instead of the success message.
    saveCheckedCredentials(client_, user, password, [&] {
        settings_.change([&](Settings& s) {
            s.search.user = user;
            s.search.password = password;
        });
        settings_.save(SavedOn::CredentialsTab);
        // True lets the caller show the success message.
        return true;
    });
}

void saveCheckedCredentials(const SirkClient& client, const QString& user, const QString& password,
                            const std::function<bool()>& write) {
    try {
        const SirkClient::LoginCheck check = client.checkLogin(user, password);
        switch (check.answer) {
        case SirkClient::LoginAnswer::Accepted:
            break;
        case SirkClient::LoginAnswer::Refused:
            showError(QStringLiteral("Usuário e/ou Senha Inválidos"));
            return;
        // Not a wrong password: the pair could not be checked, and saying so keeps the clerk
        // from changing a good password.
        case SirkClient::LoginAnswer::NoResponse:
            showError(QStringLiteral("Sem Conexão Com O Servidor. Verifique A Conexão Com A "
                                     "Internet E Tente Novamente; Nada Foi Gravado."));
            return;
        case SirkClient::LoginAnswer::ServerError:
            showError(QStringLiteral("O Servidor Não Pôde Verificar O Usuário E A Senha "
                                     "(resposta %1 %2). Tente Novamente Mais Tarde; Nada Foi "
                                     "Gravado.")
                          .arg(check.response.status)
                          .arg(check.response.reason));
            return;
        }
        // A false write has already told the clerk why, so no further message is shown.
        if (!write())
            return;
    } catch (const std::exception& error) {
        // An unreadable login answer or a configuration file that cannot be written: the
        // user sees the reason, and nothing (more) is stored.
        showError(QString::fromStdString(error.what()));
        return;
    }
    showInformation(QStringLiteral("Gravado com Sucesso"));
}

} // namespace klb
