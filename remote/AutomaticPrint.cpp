#include "remote/AutomaticPrint.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FreeFileName.h"
#include "platform/LogFile.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"
#include "platform/UnattendedRun.h"
#include "remote/AnswerContent.h"
#include "remote/FormEncoding.h"
#include "remote/KeptAnswers.h"
#include "remote/SearchPage.h"
#include "remote/SirkAddresses.h"
#include "remote/SirkForms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    makeDayLogFolder();
    QDir().mkpath(downloadFolder());
}

namespace {

// Why a fetch brought no file, in the words the search page shows: the transfer's own reason,
// or the status and the reason phrase the remote system answered with.
QString fetchFailure(int type, const HttpResponse& response) {
    const QString reason = response.received ? QStringLiteral("o servidor respondeu %1 %2")
                                                   .arg(response.status)
                                                   .arg(logValue(response.reason))
                                             : logValue(response.transportError);
    return QStringLiteral("Busca automática do tipo %1 sem arquivo: %2").arg(type).arg(reason);
}

} // namespace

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

void AutomaticPrint::keepRefusedAnswer(int type, const QByteArray& body) const {
    const bool pdf = extensionFor(type) == QLatin1String(".pdf");
    if (body.isEmpty()) {
        showError(pdf ? notAPdfText() : notADataFileText());
        return;
    }
    QString failure;
    const std::optional<QString> kept = writeToFreeName(refusedAnswerName(type), body, &failure);
    if (!kept) {
        showError((pdf ? notAPdfText() : notADataFileText()) + QLatin1Char('\r') + failure);
        return;
    }
    const QString text = refusedAnswerKeptText(pdf, *kept);
    if (unattended_)
        recordStationNotice(text);
    showError(text);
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
    if (!response.ok()) {
        appendToUnattendedLog(fetchFailure(type, response));
        return false;
    }
    if (pdf ? !isPdf(response.body) : !isDataFile(response.body)) {
        keepRefusedAnswer(type, response.body);
        return false;
    }
    // The remote system tells the number of records found in the reason phrase.
    lastFound_ = response.reason;
    // An unattended run has nobody to ask here; it decides once the answer is kept.
    if (!unattended_ && settings_.current().automatic.confirmBeforePrint &&
        !confirmed(response.reason))
        return false;

    // A file an earlier run left here (its job failed and kept it) holds records the remote
    // system has handed out already: it is never written over, whoever else writes TmpArqs.
    QString failure;
    const std::optional<QString> path =
        writeToFreeName(fetchedAnswerName(type), response.body, &failure);
    if (!path) {
        showError(failure);
        return false;
    }
    setLastDownloadedFile(*path);
    window_.clearQueue();
    return true;
}

void AutomaticPrint::runUnattended() {
    unattended_ = true;
    jobLockDeadline_.setRemainingTime(jobLockWaitLimit_);
    const bool confirm = settings_.current().automatic.confirmBeforePrint;
    if (!confirm) {
        // Nobody is there to press "print" in a preview: the run prints directly (in memory
        // only).
        settings_.change([](Settings& s) {
            s.printers.thermalDirect = true;
            s.printers.laserDirect = true;
        });
    }
    if (settings_.current().automatic.printType == labelsAndArType) {
        fetchAndDeliver(0, 1, false, confirm);
        pause_.wait(pauseBetweenFetchesMs);
        fetchAndDeliver(6, 5, true, confirm);
        return;
    }
    fetchAndDeliver(settings_.current().automatic.printType, 0, true, confirm);
}

void AutomaticPrint::fetchAndDeliver(int type, int layoutCode, bool endAfterPrinting,
                                     bool confirm) {
    setLastDownloadedFile({});
    if (!ImprimirAutomatico(type) || lastDownloadedFile().isEmpty())
        return;
    if (confirm)
        leaveForTheClerk(lastDownloadedFile(), type, layoutCode);
    else
        printFetched(lastDownloadedFile(), layoutCode, endAfterPrinting);
}

void AutomaticPrint::printFetched(const QString& path, int layoutCode, bool endAfterPrinting) {
    // A data file prints in this process, under its lock and with its messages in the log,
    // rather than through a file association that may be missing and would start an unguarded
    // process. A PDF rendered by the remote system opens in the viewer where there is a desktop.
    if (path.endsWith(QLatin1String(".klb"))) {
        // A run waits for a job of the window or of another process only so long: a preview left
        // open must not keep it (and the runs after it) waiting for good. The dispatcher takes
        // the lock again on this thread without waiting.
        ProgramFolderLock lock;
        if (unattended_ && !waitForJobLock(lock)) {
            leaveUnprinted(QStringLiteral("outro trabalho de impressão desta pasta do KLB não "
                                          "terminou a tempo"),
                           path);
            return;
        }
        jobs_.imprimir(path, layoutCode, endAfterPrinting);
        // A job that failed or printed in part keeps the file; the day log alone reaches no one.
        if (unattended_ && QFileInfo::exists(path))
            recordStationNotice(QStringLiteral("A busca automática encontrou ") + lastFound_ +
                                QStringLiteral(" registros e não imprimiu todos. Os registros "
                                               "não impressos foram guardados em ") +
                                path +
                                QStringLiteral("; abra o arquivo com \"Abrir Arquivo .klb\" "
                                               "para imprimi-los."));
        return;
    }
    if (!osActions().openDocument(path))
        showError(QStringLiteral("PDF salvo em ") + path +
                  QStringLiteral(" (não foi possível abri-lo)"));
}

bool AutomaticPrint::waitForJobLock(ProgramFolderLock& lock) const {
    const auto waiting = [] {
        appendToUnattendedLog(
            QStringLiteral("Aguardando outro trabalho de impressão desta pasta do KLB"));
    };
    return lock.acquire(std::chrono::milliseconds(jobLockDeadline_.remainingTime()), waiting) !=
           ProgramFolderLock::Result::TimedOut;
}

void AutomaticPrint::leaveForTheClerk(const QString& path, int type, int layoutCode) {
    // Under a side name nothing else writes, whatever happens to the window that is asked.
    const QString kept = moveToFreeName(path, pendingAnswerName(type)).value_or(path);
    if (handOver_({kept, lastFound_, type, layoutCode})) {
        appendToUnattendedLog(QStringLiteral("Foram encontrados ") + logValue(lastFound_) +
                              QStringLiteral(" registros; a janela do KLB aberta pergunta se "
                                             "devem ser impressos (") +
                              logValue(kept) + QLatin1Char(')'));
        return;
    }
    leaveUnprinted(QStringLiteral("\"Confirmar Antes de Imprimir\" está ligado e nenhuma janela "
                                  "do KLB estava aberta para responder"),
                   kept);
}

namespace {

QString unprintedText(const QString& found, const QString& reason, const QString& kept) {
    return QStringLiteral("A busca automática encontrou ") + found +
           QStringLiteral(" registros e não os imprimiu: ") + reason +
           QStringLiteral(". Os registros foram guardados em ") + kept +
           (kept.endsWith(QLatin1String(".klb"))
                ? QStringLiteral("; abra o arquivo com \"Abrir Arquivo .klb\" para imprimi-los.")
                : QStringLiteral("; abra o PDF para imprimi-los."));
}

} // namespace

void AutomaticPrint::leaveUnprinted(const QString& reason, const QString& kept) const {
    appendToUnattendedLog(unprintedText(logValue(lastFound_), reason, logValue(kept)));
    recordStationNotice(unprintedText(lastFound_, reason, kept));
}

void AutomaticPrint::leaveUnanswered(const HandedOverAnswer& answer) const {
    if (QFileInfo::exists(answer.path))
        recordStationNotice(
            unprintedText(answer.found, QStringLiteral("a janela do KLB fechou antes de perguntar"),
                          answer.path));
}

void AutomaticPrint::answerHandedOver(const HandedOverAnswer& answer) {
    waiting_.append(answer);
    // A question is open already (its dialog keeps the event loop turning): this one follows.
    if (asking_)
        return;
    asking_ = true;
    while (!waiting_.isEmpty())
        decide(waiting_.takeFirst());
    asking_ = false;
}

void AutomaticPrint::decide(const HandedOverAnswer& answer) {
    if (!QFileInfo::exists(answer.path))
        return;
    if (!confirmed(answer.found)) {
        // "Não": the records stay on the remote system, as the question says.
        QFile::remove(answer.path);
        return;
    }
    // The clerk's own settings apply, previews included; the window stays open.
    printFetched(answer.path, answer.layoutCode, false);
}

void AutomaticPrint::showPendingNotices() {
    const QStringList notices = takeStationNotices();
    if (notices.isEmpty())
        return;
    showInformation(QStringLiteral("Busca Automática:\r") + notices.join(QLatin1Char('\r')));
}

void AutomaticPrint::saveSettings() {
    const AutomaticSearchSettings& automatic = settings_.current().automatic;
    const QString user = trimBlanksAndControls(automatic.user);
    const QString password = trimBlanksAndControls(automatic.password);
    saveCheckedCredentials(client_, user, password, [&] {
        settings_.change([&](Settings& s) {
            s.automatic.user = user;
            s.automatic.password = password;
        });
        const bool activate = automatic.active;
        const bool scheduled = task_.CriaTarefa(!activate, QString::number(automatic.minutes));
        const QString error = task_.lastError();
        if (!scheduled && activate) {
            // Nothing must run half-made, and the box must not claim a schedule that does not
            // exist: what an earlier save left is removed and the activation is stored off.
            task_.CriaTarefa(true);
            settings_.change([](Settings& s) { s.automatic.active = false; });
        }
        if (scheduled)
            settings_.change([](Settings& s) {
                s.automatic.activationDate = clock().today().toString(QStringLiteral("yyyyMMdd"));
            });
        settings_.save(SavedOn::AutomaticTab);
        if (!task_.lastNotice().isEmpty())
            showInformation(task_.lastNotice());
        if (scheduled)
            return true;
        appendToUnattendedLog(logValue(error));
        showError(error);
        return false;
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
