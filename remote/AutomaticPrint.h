#pragma once

#include "platform/ProgramFolderLock.h"
#include "print/PrintJobs.h"
#include "remote/AnswerHandOver.h"
#include "remote/Pause.h"
#include "remote/RemoteWindow.h"
#include "remote/ScheduledTask.h"
#include "remote/SirkClient.h"
#include "settings/SettingsModel.h"

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>

namespace klb {

// The path written by the latest automatic fetch, held for the whole process; empty until one
// succeeds.
QString lastDownloadedFile();
void setLastDownloadedFile(const QString& path);

// The automatic search: its settings page, the fetch of the records of the last five days and
// the unattended run that the scheduled task starts.
class AutomaticPrint {
public:
    // The print type that stands for labels plus AR forms; it is never sent, the unattended run
    // fetches type 0 and then type 6.
    static constexpr int labelsAndArType = 12;
    // The wait between the two fetches of that type.
    static constexpr int pauseBetweenFetchesMs = 3000;

    AutomaticPrint(RemoteWindow& window, SettingsModel& settings, const SirkClient& client,
                   PrintJobs& jobs, ScheduledTask& task, Pause& pause);

    // ".pdf" for the sheet types the remote system renders itself (1, 2, 4, 5), else ".klb".
    static QString extensionFor(int type);

    // Fetches the records of the given print type (-1: the one chosen on the settings page)
    // into TmpArqs/TempImp_<type><extension>, or the next free numbered name when a file of an
    // earlier run is still there. True when the file was written; its path is then the last
    // downloaded file and the print queue is emptied. Outside an unattended run the clerk is
    // asked first when "Confirmar Antes de Imprimir" is on. An answer that is not what was
    // asked for is kept under a side name (its records may count as fetched already) and named
    // in the message and, in an unattended run, in the notice of the window's next start.
    bool ImprimirAutomatico(int type);

    // The unattended run of the command line "ImpressaoAutomatica": one fetch (two for labels
    // plus AR forms). With "Confirmar Antes de Imprimir" off it prints directly; with it on it
    // prints nothing itself: each answer is kept under a side name and handed to the window
    // open for the same program folder, which asks the clerk; with no window open the run logs
    // what it found and why it did not print, and leaves a notice for the window's next start.
    // The caller ends the program afterwards.
    void runUnattended();

    // The window's side of the confirmation: asks the clerk about an answer a run handed over;
    // on "Sim" prints it with the clerk's own settings (or opens its PDF), on "Não" removes it
    // (the records stay on the remote system). Answers that arrive while the clerk is being
    // asked wait their turn.
    void answerHandedOver(const HandedOverAnswer& answer);
    // At the window's close: an answer it was handed and never asked about is noticed for the
    // next start, naming where it is kept.
    void leaveUnanswered(const HandedOverAnswer& answer) const;
    // At the window's start: what unattended runs found and left, shown once.
    void showPendingNotices();

    // How long after its start an unattended run still waits for another print job of its
    // program folder; past it, each answer is left kept, logged and noticed for the window's
    // next start.
    static constexpr std::chrono::milliseconds jobLockWaitLimit = std::chrono::minutes(5);
    void setJobLockWaitLimit(std::chrono::milliseconds limit) { jobLockWaitLimit_ = limit; }

    // How an answer reaches the window; tests put the window's side in directly.
    void setHandOver(std::function<bool(const HandedOverAnswer&)> handOver) {
        handOver_ = std::move(handOver);
    }

    // Saves the automatic-search tab once the remote system accepts its user and password,
    // and creates or removes the scheduled task. A schedule that could not be made is an error
    // that says what is missing, and the activation is stored off.
    void saveSettings();
    // The activation option changed: consent needs a user name and a password, else it is
    // switched off again.
    void activationChanged();

private:
    void createRunFolders() const;
    bool confirmed(const QString& found) const;
    void keepRefusedAnswer(int type, const QByteArray& body) const;
    // Prints (or opens) a fetched file as the run does with the confirmation off.
    void printFetched(const QString& path, int layoutCode, bool endAfterPrinting);
    void fetchAndDeliver(int type, int layoutCode, bool endAfterPrinting, bool confirm);
    // Takes the program folder's job lock within the run's cap; false when another job still
    // held it at the cap.
    bool waitForJobLock(ProgramFolderLock& lock) const;
    void leaveForTheClerk(const QString& path, int type, int layoutCode);
    // Logs why the records found were not printed and where they are kept, and leaves the same
    // as a notice for the window's next start.
    void leaveUnprinted(const QString& reason, const QString& kept) const;
    void decide(const HandedOverAnswer& answer);

    RemoteWindow& window_;
    SettingsModel& settings_;
    const SirkClient& client_;
    PrintJobs& jobs_;
    ScheduledTask& task_;
    Pause& pause_;
    // The number of records the remote system said it found in the latest fetch.
    QString lastFound_;
    std::function<bool(const HandedOverAnswer&)> handOver_ = &handOverToWindow;
    // Set by runUnattended: nobody is asked during the fetch, and what goes wrong is also left
    // as a notice for the window.
    bool unattended_ = false;
    std::chrono::milliseconds jobLockWaitLimit_ = jobLockWaitLimit;
    QDeadlineTimer jobLockDeadline_;
    QList<HandedOverAnswer> waiting_;
    bool asking_ = false;
};

} // namespace klb
