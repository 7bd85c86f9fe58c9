#include "maintenance/FolderPrinting.h"

#include "platform/RunFlags.h"
#include "print/PrintDispatcher.h"
#include "print/PrintJobs.h"
#include "settings/SettingsModel.h"

#include <QDirIterator>
#include <QFileInfo>

namespace klb {
namespace {

// Records are not authenticated while a watched-folder file prints; the flag is lowered again
// however the job ends, also when the run was started in bulk mode.
class BulkPrintScope {
public:
    BulkPrintScope() { runFlags().bulkPrint = true; }
    ~BulkPrintScope() { runFlags().bulkPrint = false; }
    BulkPrintScope(const BulkPrintScope&) = delete;
    BulkPrintScope& operator=(const BulkPrintScope&) = delete;
};

// The timer is switched on again however the tick ends.
class TimerPause {
public:
    explicit TimerPause(MaintenanceWindow& window) : window_(window) {
        window_.setFolderTimerActive(false);
    }
    ~TimerPause() { window_.setFolderTimerActive(true); }
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

private:
    MaintenanceWindow& window_;
};

} // namespace

QString FolderPrinting::firstDataFileEntry(const QString& folder) {
    QDirIterator entries(folder, {QStringLiteral("*.klb")},
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        // A file that could be neither removed nor moved after its job is passed over, or it
        // would print again at every tick and block the files behind it.
        if (!isStuckDataFile(entry.absoluteFilePath()))
            return entry.fileName();
    }
    return {};
}

void FolderPrinting::printWatchedFolder() {
    TimerPause pause(window_);
    printFirstFile();
}

void FolderPrinting::printFirstFile() {
    const FolderPrintingSettings& watched = settings_.current().folderPrinting;
    const QString folder = watched.folder;
    if (!watched.on || !QFileInfo(folder).isDir())
        return;
    // Only the first entry is looked at: a name with a blank is never printed, and as long as
    // it comes first nothing else is either.
    const QString name = firstDataFileEntry(folder);
    if (name.isEmpty() || name.contains(QLatin1Char(' ')))
        return;
    const QString path = folder + QLatin1Char('/') + name;
    // Only regular files: a pipe or a device named *.klb would never end.
    const QFileInfo entry(path);
    if (!entry.isFile())
        return;
    BulkPrintScope bulk;
    jobs_.imprimir(path, 0, false);
}

} // namespace klb
