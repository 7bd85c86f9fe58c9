#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace klb {

// The spooler knows when a job's data reached the printer, and only then may its data file go:
// until every job it became has completed, the data file of a printed job waits in the holding
// folder "EmImpressao" of the program folder, with a small record (a ".json" beside it) of its
// jobs. A job aborted or cancelled in the spooler sends the file to "Falhas", cut down to the
// records of the jobs that did not complete, with the reason in a text file beside it.

// One spooler job of a held data file, with the records it printed by their position among
// the converted records, [first, end); end -1 is up to the last record.
struct HeldJob {
    int id = 0;
    QString title;
    int first = 0;
    int end = -1;
    int pageCount = 0;
};

struct HeldEntry {
    // The record and the data file in the holding folder.
    QString recordPath;
    QString dataFile;
    // Where the data file came from, for the clerk's messages.
    QString originalPath;
    // Where the file goes when a job fails.
    QString failedFolder;
    QString queue;
    // As the job had it: the file is cut down the way it was converted.
    int tipoForcado = 0;
    // Records the conversion made of the file; 0 when not known.
    int recordCount = 0;
    std::vector<HeldJob> jobs;

    int pageCount() const;
};

// program folder + "EmImpressao".
QString holdingFolder();
// program folder + "Falhas": where failed held files go unless they came from the watched
// folder.
QString stationFailedFolder();

// Puts `dataFile` into the holding folder with the record of `entry`'s jobs: moved, or copied
// when `keepOriginal` (a job that printed in part leaves the rest of its records where the file
// is). The holding folder is made when missing and never followed when it is a link. Returns
// the entry with its paths, or nothing with the reason in `failure`.
std::optional<HeldEntry> holdDataFile(const QString& dataFile, bool keepOriginal, HeldEntry entry,
                                      QString* failure);

// Every held entry whose record can be read, oldest first. A record that cannot be read is
// left where it is and named in the job log.
std::vector<HeldEntry> heldEntries();

// Files of the holding folder that have no record (a station that stopped between moving a file
// there and writing its record). Only to be asked under the program folder's lock, when no job
// is holding a file.
std::vector<QString> unrecordedHeldFiles();
// Moves such a file into the station's "Falhas" with `message` beside it; returns where it is
// now (where it was when it cannot be moved).
QString failUnrecordedFile(const QString& path, const QString& message);

// Every job completed: the held file and its record go.
void releaseHeldEntry(const HeldEntry& entry);

// Some jobs did not complete: the held file, cut down to the records of the jobs `failedIds`
// names, moves into the entry's failed folder with `message` in a ".txt" beside it, and the
// record goes. Returns where the file is now (still in the holding folder, its record kept,
// when it cannot be moved).
QString failHeldEntry(const HeldEntry& entry, const std::vector<int>& failedIds,
                      const QString& message);

} // namespace klb
