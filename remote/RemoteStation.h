#pragma once

#include "print/PrintJobs.h"
#include "remote/AutomaticPrint.h"
#include "remote/Pause.h"
#include "remote/PrintQueue.h"
#include "remote/RemoteWindow.h"
#include "remote/ScheduledTask.h"
#include "remote/SearchPage.h"
#include "remote/SirkClient.h"

namespace klb {

// Everything the main window needs of the remote shipping system, wired together once:
//
//     klb::RemoteStation remote(*this, settings, printJobs); // this: a klb::RemoteWindow
//     connect(cmbCampoBusca, ..., [&] { remote.search().searchFieldChanged(); });
//     connect(cmdImprimirFila, ..., [&] { remote.queue().ImprimeFila(); });
//     if (argument == "ImpressaoAutomatica") { remote.automatic().runUnattended(); quit; }
//
// The crontab and the pause are the real ones unless a test hands in its own.
class RemoteStation {
public:
    RemoteStation(RemoteWindow& window, SettingsModel& settings, PrintJobs& jobs);
    RemoteStation(RemoteWindow& window, SettingsModel& settings, PrintJobs& jobs, Crontab& crontab,
                  Pause& pause, ScheduledTask::System system = ScheduledTask::currentSystem());

    SirkClient& client() { return client_; }
    SearchPage& search() { return search_; }
    PrintQueue& queue() { return queue_; }
    AutomaticPrint& automatic() { return automatic_; }
    ScheduledTask& task() { return task_; }

    // Shortcuts with the routine names the window's handlers carry.
    bool ValidaLogin(const QString& user, const QString& password) const {
        return client_.ValidaLogin(user, password);
    }
    bool VerificaExistencia(const QString& record) { return search_.VerificaExistencia(record); }
    bool ImprimirAutomatico(int type) { return automatic_.ImprimirAutomatico(type); }

private:
    SystemCrontab systemCrontab_;
    EventLoopPause eventLoopPause_;
    SirkClient client_;
    ScheduledTask task_;
    SearchPage search_;
    PrintQueue queue_;
    AutomaticPrint automatic_;
};

} // namespace klb
