#include "maintenance/FolderPrinting.h"

#include "platform/DataFileClaim.h"
#include "platform/FreeFileName.h"
#include "platform/JobLog.h"
#include "platform/LogFile.h"
#include "platform/RunFlags.h"
#include "platform/UnattendedRun.h"
#include "print/DataFileCustody.h"
#include "print/PrintJobs.h"
#include "settings/SettingsModel.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <QDateTime>

#include <dirent.h>
#include <sys/stat.h>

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
    explicit TimerPause(QTimer& timer) : timer_(timer) { timer_.stop(); }
    ~TimerPause() { timer_.start(); }
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

private:
    QTimer& timer_;
};

// A file claimed by a station that ended in the middle of its job (a crash, a power cut) would
// never print: its claim name no longer matches "*.klb". Once its claim is abandoned (see
// isAbandonedClaim) the file goes back under its own name (or a free one like it) and prints at
// a later tick.
void releaseAbandonedClaims(const QString& folder) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDirIterator entries(folder, {QStringLiteral("*.imprimindo")},
                         QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        const QFileInfo claim = entries.nextFileInfo();
        if (isAbandonedClaim(claim.fileName(), claim.lastModified(), now))
            moveToFreeName(claim.absoluteFilePath(),
                           folder + u'/' + unclaimedName(claim.fileName()));
    }
}

// The claim's age is kept in the file's modification time (a rename leaves it as the data was
// written).
void stampClaimTime(const QString& claimed) {
    QFile file(claimed);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

// A data file whose name is not UTF-8 (written on Windows in Latin-1, say) could not be opened
// under the name the listing gives, and as the first entry it would block the folder. It is
// renamed to the same name read as Latin-1 (as Windows shows it), so it prints like any other.
void renameNamesThatAreNotUtf8(const QString& folder) {
    const QByteArray encodedFolder = QFile::encodeName(folder) + '/';
    DIR* listing = ::opendir(encodedFolder.constData());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        // Never over a file that took the name meanwhile.
        if (name.toLower().endsWith(".klb"))
            fileNameFromSystem(encodedFolder + name);
    }
    ::closedir(listing);
}

} // namespace

FolderPrinting::FolderPrinting(const SettingsModel& settings, PrintJobs& jobs)
    : settings_(settings), jobs_(jobs) {
    timer_.setObjectName(QStringLiteral("ImpPerDir"));
    timer_.setInterval(5000);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { printWatchedFolder(); });
}

void FolderPrinting::setTimerActive(bool active) {
    if (active)
        timer_.start();
    else
        timer_.stop();
}

QString FolderPrinting::firstDataFileEntry(
    const QString& folder,
    const std::function<void(const QString& path, const QString& reason)>& skipped) {
    QDirIterator entries(folder, {QStringLiteral("*.klb")},
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        // A file that could be neither removed nor moved after its job is passed over, or it
        // would print again at every tick and block the files behind it.
        if (isStuckDataFile(entry.absoluteFilePath()))
            continue;
        // Only regular files: a folder never opens and a pipe or a device would never end.
        QString reason;
        if (entry.fileName().contains(QLatin1Char(' ')))
            reason = QStringLiteral("o nome tem espaço, e um arquivo assim não é impresso");
        else if (entry.isDir())
            reason = QStringLiteral("é uma pasta");
        else if (!entry.isFile())
            reason = QStringLiteral("não é um arquivo comum");
        if (reason.isEmpty())
            return entry.fileName();
        if (skipped)
            skipped(entry.absoluteFilePath(), reason);
    }
    return {};
}

void FolderPrinting::tellSkippedOnce(const QString& path, const QString& reason) {
    if (toldEntries_.contains(path))
        return;
    toldEntries_.insert(path);
    const QString told =
        QStringLiteral("Impressão da pasta: %1 não foi impresso: %2; os outros arquivos seguem");
    logJob(told.arg(logValue(QDir::toNativeSeparators(path)), reason));
    if (entryPassedOver)
        entryPassedOver(told.arg(QDir::toNativeSeparators(path), reason));
}

void FolderPrinting::printWatchedFolder() {
    // The scheduled run leaves the watched folder to the open station: its timer stops for good.
    if (isUnattendedRun()) {
        timer_.stop();
        return;
    }
    TimerPause pause(timer_);
    printFirstFile();
}

void FolderPrinting::printFirstFile() {
    const FolderPrintingSettings& watched = settings_.current().folderPrinting;
    const QString folder = watched.folder;
    if (!watched.on || !QFileInfo(folder).isDir())
        return;
    renameNamesThatAreNotUtf8(folder);
    releaseAbandonedClaims(folder);
    const QString name =
        firstDataFileEntry(folder, [this](const QString& path, const QString& reason) {
            tellSkippedOnce(path, reason);
        });
    if (name.isEmpty())
        return;
    const QString path = folder + QLatin1Char('/') + name;
    // Checked again: the entry may have changed since the listing.
    const QFileInfo entry(path);
    if (!entry.isFile())
        return;
    // An open station and a scheduled run may both watch the folder: the file is renamed out of
    // "*.klb" first, and only the one whose rename succeeded prints it.
    const QString claimed = claimNameFor(path);
    QString printed = claimed;
    if (QFile::rename(path, claimed)) {
        stampClaimTime(claimed);
    } else {
        // Gone: another station claimed it. Still there: a folder where nothing can be renamed
        // (a read-only share); it prints under its own name once, and the dispatcher keeps it
        // from printing again.
        if (!QFileInfo::exists(path))
            return;
        printed = path;
    }
    {
        BulkPrintScope bulk;
        jobs_.imprimir(printed, 0, false);
    }
    // A file the dispatcher did not consume goes back under its name (or a free one like it,
    // when a new file took the name meanwhile) for the next tick.
    if (printed == claimed && QFile::exists(claimed))
        moveToFreeName(claimed, path);
}

} // namespace klb
