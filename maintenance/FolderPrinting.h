#pragma once

#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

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

    // Tells the clerk (the window's status line) of an entry passed over, once per entry.
    std::function<void(const QString& text)> entryPassedOver;

    // The first entry of the folder's listing (file-system order, hidden and system entries
    // included) whose name matches "*.klb" and that prints: a regular file whose name has no
    // blank. Any other entry so named (a folder, a pipe, a name with a blank) is passed over and
    // handed to `skipped` with the reason; empty when no entry prints.
    static QString firstDataFileEntry(
        const QString& folder,
        const std::function<void(const QString& path, const QString& reason)>& skipped = {});

private:
    void printFirstFile();
    // Writes a passed-over entry to the job log and tells `entryPassedOver`, once per entry for
    // as long as the station runs: nobody may be at the station to close a message box, and the
    // folder goes on printing.
    void tellSkippedOnce(const QString& path, const QString& reason);

    const SettingsModel& settings_;
    PrintJobs& jobs_;
    QTimer timer_;
    QSet<QString> toldEntries_;
};

} // namespace klb
