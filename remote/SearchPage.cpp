#include "remote/SearchPage.h"

#include "app/config/ConfigStore.h"
#include "platform/Dialogs.h"
#include "remote/FormEncoding.h"
#include "remote/SirkAddresses.h"

namespace klb {
namespace {

const QString searchSection = QStringLiteral("ImpressaoAR");
const QString automaticSection = QStringLiteral("ImpressaoAutomatica");

// The two search fields the marketplace integration cannot search.
bool forbiddenInMarketplace(int index) {
    return index == 2 || index == 4;
}

} // namespace

SearchPage::SearchPage(RemoteWindow& window, const SirkClient& client)
    : window_(window), client_(client) {}

sirk::SearchForm SearchPage::searchForm() const {
    sirk::SearchForm form;
    form.user = window_.searchUser();
    form.password = window_.searchPassword();
    form.fieldIndex = window_.searchFieldIndex();
    form.danfe = window_.searchFieldText() == QLatin1String("DANFE");
    form.release = window_.releaseAfterPrint();
    form.posting = window_.createPostingAfterPrint();
    return form;
}

void SearchPage::showAnswer(const HttpResponse& response) {
    const QString caption = QStringLiteral("Registro: ") +
                            trimBlanksAndControls(window_.registroText()) + QLatin1Char('\r') +
                            response.reason;
    window_.setStatus(caption, response.ok() ? StatusColour::BrightGreen : StatusColour::Red);
}

bool SearchPage::VerificaExistencia(const QString& record) {
    const HttpResponse response =
        client_.post(sirk::searchAddress(), sirk::existenceBody(searchForm(), record));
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

void SearchPage::cmbCampoBuscaChange() {
    resetSearch();
    const int index = window_.searchFieldIndex();
    config::writeValue(searchSection, QStringLiteral("CampoBusca"), QString::number(index));
    if (window_.searchMarketplace() && forbiddenInMarketplace(index)) {
        window_.setStatus(QStringLiteral("Você Não Pode Procurar No Campo ") +
                              window_.searchFieldText() +
                              QStringLiteral(" Na Integração MarketPlace"),
                          StatusColour::Red);
        window_.setRegistroEnabled(false);
    }
}

void SearchPage::chkProcurarMarketplaceChange() {
    resetSearch();
    const bool checked = window_.searchMarketplace();
    config::writeFlag(searchSection, QStringLiteral("chkProcurarMarketplace"), checked);
    if (checked && forbiddenInMarketplace(window_.searchFieldIndex())) {
        window_.setStatus(QStringLiteral("Você Não Pode Procurar Pelo Campo ") +
                              window_.searchFieldText() + QStringLiteral(" Em MarketPlace"),
                          StatusColour::Red);
        window_.setRegistroEnabled(false);
    }
}

void SearchPage::cmdSalvarBuscaClick() {
    const QString user = trimBlanksAndControls(window_.searchUser());
    const QString password = trimBlanksAndControls(window_.searchPassword());
    saveCheckedCredentials(client_, user, password, [&] {
        config::writeValue(searchSection, QStringLiteral("Usuario"), user);
        config::writeValue(searchSection, QStringLiteral("Senha"),
                           window_.storedPasswordForm(password));
        config::writeFlag(automaticSection, QStringLiteral("LiberaAposImpressao"),
                          window_.releaseAfterPrint());
        config::writeFlag(automaticSection, QStringLiteral("CriarPostagemAposImpressao"),
                          window_.createPostingAfterPrint());
    });
}

void saveCheckedCredentials(const SirkClient& client, const QString& user, const QString& password,
                            const std::function<void()>& write) {
    try {
        if (!client.ValidaLogin(user, password)) {
            showError(QStringLiteral("Usuário e/ou Senha Inválidos"));
            return;
        }
        write();
    } catch (const std::exception& error) {
        // An unreadable login answer or a configuration file that cannot be written: the
        // user sees the reason, and nothing (more) is stored.
        showError(QString::fromStdString(error.what()));
        return;
    }
    showInformation(QStringLiteral("Gravado com Sucesso"));
}

} // namespace klb
