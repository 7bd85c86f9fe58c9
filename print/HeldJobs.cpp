/*
 * Keeps a printed data file in the holding folder, with a JSON record of its spooler jobs beside
 * it, until those jobs end, and then either deletes both or moves the file to a failures folder
 * with a text file giving the reason. holdDataFile moves or copies the file under a free name and
 * writes the record; if the record cannot be written, it undoes the move or copy. heldEntries
 * reads every record back, oldest first, and skips any that is too large or malformed.
 * releaseHeldEntry and failHeldEntry end an entry, and unrecordedHeldFiles and failUnrecordedFile
 * settle files left without a record. The holding folder is never used through a symbolic link.
 */
#include "print/HeldJobs.h"

#include "intake/DataFileReader.h"
#include "platform/AtomicFile.h"
#include "platform/DataFileClaim.h"
#include "platform/FreeFileName.h"
#include "platform/JobLog.h"
#include "platform/LogFile.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <climits>

namespace klb {

namespace {

// A record's path is always its held file's path plus this suffix, so unrecordedHeldFiles can find
// a file's record by appending it.
const QString recordSuffix = QStringLiteral(".json");

// A record is a handful of lines; anything bigger is not one of ours.
constexpr qint64 recordSizeLimit = 1 << 20;

// Makes `folder` when missing; a link there is not a folder of ours and is never followed.
bool makeOwnFolder(const QString& folder) {
    // The link test must come first because QFileInfo::isDir follows links, so a link to some
    // other folder would otherwise pass as ours.
    const QFileInfo info(folder);
    if (info.isSymLink())
        return false;
    return info.isDir() || QDir().mkpath(folder);
}

// Only the bare file name of the data file is stored, and fromJson rebuilds the path inside the
// holding folder. recordPath is not stored because it is known from where the record is found.
QJsonObject toJson(const HeldEntry& entry) {
    QJsonArray jobs;
    for (const HeldJob& job : entry.jobs)
        jobs.append(QJsonObject{{"id", job.id},
                                {"title", job.title},
                                {"first", job.first},
                                {"end", job.end},
                                {"pages", job.pageCount}});
    return QJsonObject{{"dataFile", QFileInfo(entry.dataFile).fileName()},
                       {"original", entry.originalPath},
                       {"failedFolder", entry.failedFolder},
                       {"queue", entry.queue},
                       {"tipoForcado", entry.tipoForcado},
                       {"records", entry.recordCount},
                       {"jobs", jobs}};
}

std::optional<HeldEntry> fromJson(const QJsonObject& json, const QString& recordPath) {
    HeldEntry entry;
    entry.recordPath = recordPath;
    // Only a name inside the holding folder: a record never points the station elsewhere.
    const QString name = json.value("dataFile").toString();
    // A leading dot also rules out "." and "..", so the name cannot climb out of the holding
    // folder.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
        return std::nullopt;
    entry.dataFile = holdingFolder() + u'/' + name;
    entry.originalPath = json.value("original").toString();
    entry.failedFolder = json.value("failedFolder").toString();
    if (entry.failedFolder.isEmpty())
        entry.failedFolder = stationFailedFolder();
    entry.queue = json.value("queue").toString();
    entry.tipoForcado = json.value("tipoForcado").toInt();
    entry.recordCount = json.value("records").toInt();
    for (const QJsonValue& value : json.value("jobs").toArray()) {
        const QJsonObject job = value.toObject();
        // A job without "end" reads as -1, meaning it ran to the last record. Any other missing
        // number reads as 0.
        entry.jobs.push_back({job.value("id").toInt(), job.value("title").toString(),
                              job.value("first").toInt(), job.value("end").toInt(-1),
                              job.value("pages").toInt()});
    }
    // An entry with no queue or no jobs has nothing to ask the spooler about, so it is treated as
    // unreadable.
    if (entry.queue.isEmpty() || entry.jobs.empty())
        return std::nullopt;
    return entry;
}

// The reason openRegularFile gives is dropped here. A file larger than `limit` is also reported as
// nothing.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit) {
    QFile file;
    RegularFileFailure failure;
    if (!openRegularFile(file, path, failure) || file.size() > limit)
        return std::nullopt;
    return file.readAll();
}

// The records to cut out of the held file so that it keeps those of the failed jobs only:
// everything outside their ranges. Nothing to cut when a failed job printed every record.
std::vector<std::pair<int, int>> recordsOutside(const HeldEntry& entry,
                                                const std::vector<int>& failedIds) {
    std::vector<std::pair<int, int>> failed;
    for (const HeldJob& job : entry.jobs) {
        if (std::find(failedIds.begin(), failedIds.end(), job.id) == failedIds.end())
            continue;
        // A failed job with an open end makes the function return no ranges, so failHeldEntry
        // keeps the whole file uncut.
        if (job.end < 0)
            return {};
        failed.emplace_back(job.first, job.end);
    }
    // The failed ranges are sorted by their first record so the sweep can collect the gaps from
    // left to right. std::max stops `from` from moving back when one range lies inside an earlier
    // one. For example, jobs [0,5), [5,10) and [10,15) with 15 records, of which only the second
    // failed, give the cuts [0,5) and [10,15).
    std::sort(failed.begin(), failed.end());
    std::vector<std::pair<int, int>> outside;
    int from = 0;
    for (const auto& [first, end] : failed) {
        if (first > from)
            outside.emplace_back(from, first);
        from = std::max(from, end);
    }
    // The last cut runs from the end of the last failed range to the record count, or to INT_MAX
    // when the count is 0, meaning unknown.
    outside.emplace_back(from, entry.recordCount > 0 ? entry.recordCount : INT_MAX);
    return outside;
}

// Moves `file` into `folder` under `name` (numbered when taken) with `message` in a ".txt"
// beside it. Returns the new path, or nothing when it cannot be moved.
std::optional<QString> moveWithReason(const QString& file, const QString& folder,
                                      const QString& name, const QString& message) {
    // The ".txt" is named after the path the file actually got, which may be numbered, so that it
    // sits beside the file. The result of writing it does not change the returned path.
    std::optional<QString> moved;
    if (makeOwnFolder(folder))
        moved = moveToFreeName(file, folder + u'/' + name);
    if (!moved) {
        logJob(QStringLiteral("Arquivo de dados não pôde ser movido para Falhas: ") +
               logValue(QDir::toNativeSeparators(file)));
        return std::nullopt;
    }
    writeFileAtomically(*moved + QStringLiteral(".txt"), message.toUtf8() + '\n');
    return moved;
}

} // namespace

// The sum of the page counts of all jobs, used for the "Enviado para" message.
int HeldEntry::pageCount() const {
    int pages = 0;
    for (const HeldJob& job : jobs)
        pages += job.pageCount;
    return pages;
}

QString holdingFolder() {
    return programFolder() + QStringLiteral("EmImpressao");
}

QString stationFailedFolder() {
    return programFolder() + QStringLiteral("Falhas");
}

// In both branches the held name is the bare name of unclaimedName(dataFile), numbered when
// already taken. A copy is read with no size limit.
std::optional<HeldEntry> holdDataFile(const QString& dataFile, bool keepOriginal, HeldEntry entry,
                                      QString* failure) {
    const QString folder = holdingFolder();
    if (!makeOwnFolder(folder)) {
        *failure =
            QStringLiteral("A pasta %1 não pôde ser criada.").arg(QDir::toNativeSeparators(folder));
        return std::nullopt;
    }
    const QString wanted = folder + u'/' + QFileInfo(unclaimedName(dataFile)).fileName();
    std::optional<QString> held;
    if (keepOriginal) {
        const std::optional<QByteArray> bytes = readRegularFile(dataFile, LLONG_MAX);
        if (!bytes) {
            *failure = QStringLiteral("O arquivo %1 não pôde ser lido.")
                           .arg(QDir::toNativeSeparators(dataFile));
            return std::nullopt;
        }
        held = writeToFreeName(wanted, *bytes, failure);
    } else {
        int error = 0;
        held = moveToFreeName(dataFile, wanted, &error);
        if (!held)
            *failure = systemErrorText(error);
    }
    if (!held)
        return std::nullopt;
    entry.dataFile = *held;
    entry.originalPath = unclaimedName(dataFile);
    // The record takes the held name plus ".json", so two files with the same original name still
    // get separate records.
    entry.recordPath = *held + recordSuffix;
    const QString written = writeFileAtomically(
        entry.recordPath, QJsonDocument(toJson(entry)).toJson(QJsonDocument::Indented));
    // writeFileAtomically returns an error text, which is empty when the write succeeded; that
    // text becomes the caller's failure reason.
    if (!written.isEmpty()) {
        // Without its record the file would wait for ever: its copy goes, or it goes back.
        if (keepOriginal)
            QFile::remove(*held);
        else
            QFile::rename(*held, dataFile);
        *failure = written;
        return std::nullopt;
    }
    return entry;
}

// Entries are sorted by modification time, reversed so that the oldest come first. Records are
// capped at recordSizeLimit.
std::vector<HeldEntry> heldEntries() {
    std::vector<HeldEntry> entries;
    const QString folder = holdingFolder();
    if (QFileInfo(folder).isSymLink())
        return entries;
    const QFileInfoList records = QDir(folder).entryInfoList(
        {QStringLiteral("*") + recordSuffix}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& record : records) {
        const std::optional<QByteArray> bytes =
            readRegularFile(record.absoluteFilePath(), recordSizeLimit);
        std::optional<HeldEntry> entry;
        // Bytes that are not a JSON object give an empty object, which fromJson rejects because it
        // has no data file name.
        if (bytes)
            entry = fromJson(QJsonDocument::fromJson(*bytes).object(), record.absoluteFilePath());
        if (!entry) {
            logJob(QStringLiteral("Registro ilegível na pasta EmImpressao: ") +
                   logValue(record.fileName()));
            continue;
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

void releaseHeldEntry(const HeldEntry& entry) {
    QFile::remove(entry.dataFile);
    QFile::remove(entry.recordPath);
}

// The reason text grows by the cut's own message only when keepUnprintedRecords returns one. In
// that case the whole file is moved uncut.
QString failHeldEntry(const HeldEntry& entry, const std::vector<int>& failedIds,
                      const QString& message) {
    QString text = message;
    if (const auto outside = recordsOutside(entry, failedIds); !outside.empty()) {
        const QString cut = keepUnprintedRecords(entry.dataFile, outside, entry.tipoForcado);
        // The whole file is kept rather than none of it.
        if (!cut.isEmpty())
            text += QStringLiteral("\nO arquivo guarda todos os registros do trabalho, também os "
                                   "já impressos: ") +
                    cut;
    }
    // The file is named after where it came from; the held name is used only when no original path
    // was recorded.
    const QString name = QFileInfo(entry.originalPath).fileName().isEmpty()
                             ? QFileInfo(entry.dataFile).fileName()
                             : QFileInfo(entry.originalPath).fileName();
    const std::optional<QString> moved =
        moveWithReason(entry.dataFile, entry.failedFolder, name, text);
    // When the move fails, the record stays, so heldEntries keeps listing the entry; JobFollower's
    // settled_ set keeps it from being told again.
    if (!moved)
        return entry.dataFile;
    // The record is removed only after the file has moved, so a failed entry is never left without
    // either.
    QFile::remove(entry.recordPath);
    return *moved;
}

std::vector<QString> unrecordedHeldFiles() {
    std::vector<QString> files;
    const QString folder = holdingFolder();
    if (QFileInfo(folder).isSymLink())
        return files;
    // Hidden names are files still being written.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        const QString path = file.absoluteFilePath();
        if (!path.endsWith(recordSuffix) && !QFileInfo::exists(path + recordSuffix))
            files.push_back(path);
    }
    return files;
}

QString failUnrecordedFile(const QString& path, const QString& message) {
    // Returning the unchanged path tells the caller that the file did not move.
    return moveWithReason(path, stationFailedFolder(), QFileInfo(path).fileName(), message)
        .value_or(path);
}

} // namespace klb
