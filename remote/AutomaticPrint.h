#pragma once

#include "print/PrintJobs.h"
#include "remote/Pause.h"
#include "remote/RemoteWindow.h"
#include "remote/ScheduledTask.h"
#include "remote/SirkClient.h"
#include "settings/SettingsModel.h"

#include <QString>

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
    // into TmpArqs/TempImp_<type><extension>. True when the file was written; its path is then
    // the last downloaded file and the print queue is emptied.
    bool ImprimirAutomatico(int type);

    // The unattended run of the command line "ImpressaoAutomatica": one fetch and print (two
    // for labels plus AR forms). The caller ends the program afterwards.
    void runUnattended();

    // Saves the automatic-search tab once the remote system accepts its user and password,
    // and creates or removes the scheduled task.
    void saveSettings();
    // The activation option changed: consent needs a user name and a password, else it is
    // switched off again.
    void activationChanged();

private:
    void createRunFolders() const;
    bool confirmed(const QString& found) const;

    RemoteWindow& window_;
    SettingsModel& settings_;
    const SirkClient& client_;
    PrintJobs& jobs_;
    ScheduledTask& task_;
    Pause& pause_;
};

} // namespace klb
