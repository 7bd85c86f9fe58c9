#pragma once

#include "maintenance/MaintenanceWindow.h"

#include <QString>

namespace klb {

class PrintJobs;
class SettingsModel;

// Data files dropped into the chosen folder print by themselves: every tick of the window's
// five-second timer prints the first "*.klb" entry of the folder through the dispatcher, which
// deletes a file it has read, so the next tick finds the next one. The timer is off while the
// tick runs, so ticks never overlap, even when the dispatcher shows a message box.
class FolderPrinting {
public:
    FolderPrinting(MaintenanceWindow& window, const SettingsModel& settings, PrintJobs& jobs)
        : window_(window), settings_(settings), jobs_(jobs) {}

    // One tick of the timer `ImpPerDir`.
    void printWatchedFolder();

    // The first entry of the folder's listing (file-system order, hidden and system entries
    // included) whose name matches "*.klb"; empty when there is none.
    static QString firstDataFileEntry(const QString& folder);

private:
    void printFirstFile();

    MaintenanceWindow& window_;
    const SettingsModel& settings_;
    PrintJobs& jobs_;
};

} // namespace klb
