#include "remote/AutomaticPrint.h"

#include "app/config/ConfigStore.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"
#include "remote/FormEncoding.h"
#include "remote/SearchPage.h"
#include "remote/SirkAddresses.h"
#include "remote/SirkForms.h"

#include <QDir>
#include <QSaveFile>

namespace klb {
namespace {

const QString automaticSection = QStringLiteral("ImpressaoAutomatica");

QString& lastDownloaded() {
    static QString path;
    return path;
}

} // namespace

QString lastDownloadedFile() {
    return lastDownloaded();
}

void setLastDownloadedFile(const QString& path) {
    lastDownloaded() = path;
}

AutomaticPrint::AutomaticPrint(RemoteWindow& window, const SirkClient& client, PrintJobs& jobs,
                               ScheduledTask& task, Pause& pause)
    : window_(window), client_(client), jobs_(jobs), task_(task), pause_(pause) {}

QString AutomaticPrint::extensionFor(int type) {
    const bool renderedSheet = type == 1 || type == 2 || type == 4 || type == 5;
    return renderedSheet ? QStringLiteral(".pdf") : QStringLiteral(".klb");
}

void AutomaticPrint::createRunFolders() const {
    QDir folder(programFolder());
    folder.mkpath(QStringLiteral("Logs/") + clock().today().toString(QStringLiteral("ddMMyyyy")));
    folder.mkpath(QStringLiteral("TmpArqs"));
}

bool AutomaticPrint::confirmed(const QString& found) const {
    const QString text = QStringLiteral("Foram Encontrados ") + found +
                         QStringLiteral(" Registros.\rAtenção, caso não os imprima, será "
                                        "necessário acessar o Sirk e imprimir manualmente.\r"
                                        "Deseja Imprimi-los?");
    const Message question{QStringLiteral("Informação:"),
                           text,
                           MessageIcon::Question,
                           {QStringLiteral("Sim"), QStringLiteral("Não")},
                           1};
    return dialogs().show(question) == 0;
}

bool AutomaticPrint::ImprimirAutomatico(int type) {
    if (type == -1)
        type = window_.automaticPrintType();
    createRunFolders();

    sirk::AutomaticForm form;
    form.user = window_.automaticUser();
    form.password = window_.automaticPassword();
    form.order = window_.automaticOrder();
    form.type = type;
    form.today = clock().today();
    form.newCorreiosModel = window_.newCorreiosModel();
    form.printDate = window_.printDate();
    const HttpResponse response =
        client_.post(sirk::automaticAddress(sirk::automaticPage(type, form.newCorreiosModel)),
                     sirk::automaticFetchBody(form));
    if (!response.ok())
        return false;
    // The remote system tells the number of records found in the reason phrase.
    if (window_.confirmBeforePrint() && !confirmed(response.reason))
        return false;

    const QString path = programFolder() + QStringLiteral("TmpArqs/TempImp_") +
                         QString::number(type) + extensionFor(type);
    QSaveFile file(path);
    if (!(file.open(QIODevice::WriteOnly) && file.write(response.body) == response.body.size() &&
          file.commit())) {
        showError(QStringLiteral("Não Foi Possível Gravar O Arquivo ") + path +
                  QStringLiteral(": ") + file.errorString());
        return false;
    }
    setLastDownloadedFile(path);
    window_.clearQueue();
    return true;
}

void AutomaticPrint::runUnattended() {
    if (window_.automaticPrintType() == labelsAndArType) {
        if (ImprimirAutomatico(0) && !lastDownloadedFile().isEmpty())
            jobs_.imprimir(lastDownloadedFile(), 1, false);
        pause_.wait(pauseBetweenFetchesMs);
        if (ImprimirAutomatico(6) && !lastDownloadedFile().isEmpty())
            jobs_.imprimir(lastDownloadedFile(), 5, true);
        return;
    }
    // A PDF opens in the viewer; a data file opens with the station itself (the ".klb"
    // association), whose new process prints it.
    if (ImprimirAutomatico(-1) && !lastDownloadedFile().isEmpty())
        osActions().openDocument(lastDownloadedFile());
}

void AutomaticPrint::cmdSalvarBuscaAutomaticaClick() {
    const QString user = trimBlanksAndControls(window_.automaticUser());
    const QString password = trimBlanksAndControls(window_.automaticPassword());
    saveCheckedCredentials(client_, user, password, [&] {
        const auto write = [](const char* key, const QString& value) {
            config::writeValue(automaticSection, QLatin1String(key), value);
        };
        write("Usuario", user);
        write("Senha", window_.storedPasswordForm(password));
        write("TempoBusca", window_.minutesText());
        write("TipoImpressao", QString::number(window_.automaticPrintType()));
        write("OrdemImpressao", QString::number(window_.automaticOrder()));
        write("ConfirmaImp", window_.confirmBeforePrint() ? "1" : "0");
        // A failing scheduler goes unnoticed: the settings are what the clerk chose.
        const bool active = window_.activationChecked();
        task_.CriaTarefa(!active, window_.minutesText());
        write("AtivaImpressao", active ? "1" : "0");
        write("DataDaAtivacao", clock().today().toString(QStringLiteral("yyyyMMdd")));
    });
}

void AutomaticPrint::optConfirmarAtivacaoChange() {
    if (!window_.activationChecked())
        return;
    if (trimBlanksAndControls(window_.automaticUser()).isEmpty()) {
        showError(QStringLiteral("O Usuário Deve Ser Preenchido."));
        window_.setActivationChecked(false);
    } else if (trimBlanksAndControls(window_.automaticPassword()).isEmpty()) {
        showError(QStringLiteral("A Senha Deve Ser Preenchida."));
        window_.setActivationChecked(false);
    }
}

} // namespace klb
