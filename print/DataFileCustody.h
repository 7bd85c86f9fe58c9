#pragma once

#include "print/SpoolerJobs.h"
#include "settings/Settings.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace klb {

class WaitWindow;

// Nothing is lost when a job fails: the data file is removed only once its records are on
// paper, i.e. pages reached the spooler or a whole PDF is in place. A preview closed without
// printing keeps it; batches that printed in part leave it holding the records that did not
// print. A job that ends without output keeps it; one that lies in the watched folder of folder
// printing is moved into the folder "Falhas" beside it (under its own name, not the watched
// folder's claim name), so the folder timer does not print it again, and every failure message
// says where the file is. ImpKlb.csv, which holds the shipments' names and addresses, is
// removed however the job ends.

// Data files of the watched folder that could be neither removed nor moved away after their
// job (a read-only share): folder printing passes over them, by their own names, for as long as
// the station runs, so the same labels never print every five seconds. The clerk is told once
// per file.
bool isStuckDataFile(const QString& path);

// Whether `file` lies in the folder that folder printing watches (and it is switched on).
bool liesInWatchedFolder(const FolderPrintingSettings& watched, const QString& file);

// The custody of one job's data file, from the moment the job takes it until the job ends: what
// the job output, where the file stays when it did not all print, and the sentence that tells
// the clerk so. The dispatcher reports output as it happens and asks for the note whenever it
// shows a failure; finish() settles the file once.
class DataFileCustody {
public:
    // Records by their position among the converted records, from 0: [first, end).
    using RecordRange = std::pair<int, int>;

    // Takes charge of a job's data file; nothing on disk changes yet. `watched` is the folder
    // printing of the job's settings, tipoForcado the job's forced layout code (the kept file
    // is cut down the way it was converted).
    void begin(const QString& dataFile, int tipoForcado, const FolderPrintingSettings& watched);

    // Has the reader convert the file into ImpKlb.csv (the bulk-print flag of runFlags()). On
    // failure the clerk is told why and where the file stays, and the job ends: false.
    bool convert(WaitWindow& wait, const Settings& job);

    // All records are out (a whole PDF in place, pages handed to the spooler).
    void recordsOutput() { outputMade_ = printedAny_ = true; }
    // The job had nothing to print (a layout code without a procedure): it is done as it is.
    void nothingToOutput() { outputMade_ = true; }
    // Some batches printed: all of them consume the file; a part leaves it holding exactly the
    // other records, so a reprint repeats no label.
    void recordsPrinted(const std::vector<RecordRange>& printed, int printedCount, int recordCount);

    // The jobs the spooler made of the job's prints, in printing order: the records they printed
    // are not gone until the jobs complete, so the data file (or, when only some batches
    // printed, a copy of it) waits in the holding folder (HeldJobs.h) instead of being removed.
    void jobsSpooled(std::vector<SpooledJob> jobs);
    // Whether something of the data file went into the holding folder.
    bool held() const { return held_; }

    bool outputMade() const { return outputMade_; }
    // Pages reached the spooler or a PDF.
    bool printedAny() const { return printedAny_; }

    // Settles a data file that did not print, once: kept where it is, or moved out of the
    // watched folder. Returns the sentence that tells the clerk where it is (empty when the job
    // has output, or the file is gone).
    QString keptFileNote();
    // `text` followed by that sentence, when there is one.
    QString withKeptFileNote(const QString& text);

    // The end of every job: ImpKlb.csv goes, and the data file goes only with the job's output.
    // A kept file is named to `dataFileKept` (with whether some of it printed) and, when the
    // clerk was not told yet and it is not where the clerk put it, in a message.
    void finish(const std::function<void(const QString& path, bool printedInPart)>& dataFileKept);

private:
    bool holdForSpooledJobs(bool keepOriginal);

    QString dataFile_;
    int tipoForcado_ = 0;
    FolderPrintingSettings watched_;
    bool outputMade_ = false;
    bool printedAny_ = false;
    bool settled_ = false;
    QString note_;
    // Where the kept data file is (empty while it is not settled).
    QString keptPath_;
    // Records left in the data file after batches printed in part; -1 for the whole file.
    int unprintedRecords_ = -1;
    // Records that printed but could not be cut out of the kept file, of how many it holds.
    int printedStillInFile_ = 0;
    int recordsInFile_ = 0;
    std::vector<SpooledJob> spooled_;
    // The batches that printed, paired with the spooled jobs when there is one job each.
    std::vector<RecordRange> printedRanges_;
    int recordCount_ = 0;
    bool held_ = false;
};

} // namespace klb
