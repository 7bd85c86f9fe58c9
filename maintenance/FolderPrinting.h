#pragma once

#include <QString>
#include <QTimer>

namespace klb {

class PrintJobs;
class SettingsModel;

// Data files dropped into the chosen folder print by themselves: every tick of its five-second
// timer `ImpPerDir` prints the first "*.klb" entry of the folder through the dispatcher, which
// deletes a file it has read, so the next tick finds the next one. The timer is off while the
// tick runs, so ticks never overlap, even when the dispatcher shows a message box. The main
// window only starts and stops it, as the option and its folder say.
class FolderPrinting {
public:
    FolderPrinting(const SettingsModel& settings, PrintJobs& jobs);
    FolderPrinting(const FolderPrinting&) = delete;
    FolderPrinting& operator=(const FolderPrinting&) = delete;

    // Off when made.
    void setTimerActive(bool active);
    QTimer& timer() { return timer_; }

    // One tick of the timer.
    void printWatchedFolder();

    // The first entry of the folder's listing (file-system order, hidden and system entries
    // included) whose name matches "*.klb"; empty when there is none.
    static QString firstDataFileEntry(const QString& folder);

private:
    void printFirstFile();

    const SettingsModel& settings_;
    PrintJobs& jobs_;
    QTimer timer_;
};

} // namespace klb
