#include "remote/AutomaticPrint.h"

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"
#include "platform/UnattendedRun.h"
#include "remote/AnswerContent.h"
#include "remote/FormEncoding.h"
#include "remote/SearchPage.h"
#include "remote/SirkAddresses.h"
#include "remote/SirkForms.h"

#include <QDir>

namespace klb {
namespace {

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

AutomaticPrint::AutomaticPrint(RemoteWindow& window, SettingsModel& settings,
                               const SirkClient& client, PrintJobs& jobs, ScheduledTask& task,
                               Pause& pause)
    : window_(window), settings_(settings), client_(client), jobs_(jobs), task_(task),
      pause_(pause) {}

QString AutomaticPrint::extensionFor(int type) {
    const bool renderedSheet = type == 1 || type == 2 || type == 4 || type == 5;
    return renderedSheet ? QStringLiteral(".pdf") : QStringLiteral(".klb");
}

void AutomaticPrint::createRunFolders() const {
    QDir folder(programFolder());
    folder.mkpath(QStringLiteral("Logs/") + clock().today().toString(QStringLiteral("ddMMyyyy")));
    folder.mkpath(downloadFolder());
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
                           1,
                           // Unattended, the records are printed: the fetch has already taken
                           // them off the remote system's list, and nobody would learn of them.
                           0};
    return dialogs().show(question) == 0;
}

bool AutomaticPrint::ImprimirAutomatico(int type) {
    const Settings& settings = settings_.current();
    if (type == -1)
        type = settings.automatic.printType;
    createRunFolders();

    sirk::AutomaticForm form;
    form.user = settings.automatic.user;
    form.password = settings.automatic.password;
    form.order = settings.automatic.order;
    form.type = type;
    form.today = clock().today();
    form.newCorreiosModel = settings.labels.newModel;
    form.printDate = settings.labels.printDate;
    const bool pdf = extensionFor(type) == QLatin1String(".pdf");
    const HttpResponse response = client_.post(
        sirk::automaticAddress(sirk::automaticPage(type, form.newCorreiosModel)),
        sirk::automaticFetchBody(form), pdf ? TransferKind::Pdf : TransferKind::DataFile);
    if (!response.ok())
        return false;
    if (pdf ? !isPdf(response.body) : !isDataFile(response.body)) {
        showError(pdf ? notAPdfText() : notADataFileText());
        return false;
    }
    // The remote system tells the number of records found in the reason phrase.
    if (settings_.current().automatic.confirmBeforePrint && !confirmed(response.reason))
        return false;

    const QString path =
        downloadFolder() + QStringLiteral("/TempImp_") + QString::number(type) + extensionFor(type);
    const QString failure = writeFileAtomically(path, response.body);
    if (!failure.isEmpty()) {
        showError(failure);
        return false;
    }
    setLastDownloadedFile(path);
    window_.clearQueue();
    return true;
}

void AutomaticPrint::runUnattended() {
    // Nobody is there to press "print" in a preview: the run prints directly (in memory only).
    settings_.change([](Settings& s) {
        s.printers.thermalDirect = true;
        s.printers.laserDirect = true;
    });
    if (settings_.current().automatic.printType == labelsAndArType) {
        if (ImprimirAutomatico(0) && !lastDownloadedFile().isEmpty())
            jobs_.imprimir(lastDownloadedFile(), 1, false);
        pause_.wait(pauseBetweenFetchesMs);
        if (ImprimirAutomatico(6) && !lastDownloadedFile().isEmpty())
            jobs_.imprimir(lastDownloadedFile(), 5, true);
        return;
    }
    if (!ImprimirAutomatico(-1) || lastDownloadedFile().isEmpty())
        return;
    // A data file prints in this run, under its lock and with its messages in the log, rather
    // than through a file association that may be missing and would start an unguarded
    // process. A PDF rendered by the remote system opens in the viewer where there is a desktop.
    const QString path = lastDownloadedFile();
    if (path.endsWith(QLatin1String(".klb"))) {
        jobs_.imprimir(path, 0, true);
        return;
    }
    if (!osActions().openDocument(path))
        appendToUnattendedLog(QStringLiteral("PDF salvo em ") + path +
                              QStringLiteral(" (não foi possível abri-lo)"));
}

void AutomaticPrint::saveSettings() {
    const AutomaticSearchSettings& automatic = settings_.current().automatic;
    const QString user = trimBlanksAndControls(automatic.user);
    const QString password = trimBlanksAndControls(automatic.password);
    saveCheckedCredentials(client_, user, password, [&] {
        settings_.change([&](Settings& s) {
            s.automatic.user = user;
            s.automatic.password = password;
            s.automatic.activationDate = clock().today().toString(QStringLiteral("yyyyMMdd"));
        });
        // A failing scheduler goes unnoticed: the settings are what the clerk chose.
        task_.CriaTarefa(!automatic.active, QString::number(automatic.minutes));
        settings_.save(SavedOn::AutomaticTab);
    });
}

void AutomaticPrint::activationChanged() {
    const AutomaticSearchSettings& automatic = settings_.current().automatic;
    if (!automatic.active)
        return;
    const auto refuse = [this](const QString& text) {
        showError(text);
        settings_.change([](Settings& s) { s.automatic.active = false; });
    };
    if (trimBlanksAndControls(automatic.user).isEmpty())
        refuse(QStringLiteral("O Usuário Deve Ser Preenchido."));
    else if (trimBlanksAndControls(automatic.password).isEmpty())
        refuse(QStringLiteral("A Senha Deve Ser Preenchida."));
}

} // namespace klb
