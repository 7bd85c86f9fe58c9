#include "maintenance/FolderPrinting.h"

#include "platform/RunFlags.h"
#include "platform/UnattendedRun.h"
#include "print/PrintJobs.h"
#include "settings/SettingsModel.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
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
    return entries.hasNext() ? entries.nextFileInfo().fileName() : QString();
}

void FolderPrinting::printWatchedFolder() {
    // The scheduled run leaves the watched folder to the open station: its timer stops for good.
    if (isUnattendedRun()) {
        window_.setFolderTimerActive(false);
        return;
    }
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
    if (!QFileInfo(path).isFile())
        return;
    // An open station and a scheduled run may both watch the folder: the file is renamed out of
    // "*.klb" first, and only the one whose rename succeeded prints it.
    const QString claimed = path + QLatin1Char('.') +
                            QString::number(QCoreApplication::applicationPid()) +
                            QStringLiteral(".imprimindo");
    if (!QFile::rename(path, claimed))
        return;
    {
        BulkPrintScope bulk;
        jobs_.imprimir(claimed, 0, false);
    }
    // A file the dispatcher did not consume goes back under its name for the next tick.
    if (QFile::exists(claimed))
        QFile::rename(claimed, path);
}

} // namespace klb
