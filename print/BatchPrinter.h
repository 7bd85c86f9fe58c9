#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace klb {

class Report;
class ReportComponents;
struct Settings;
class SdfDataSet;
class WaitWindow;

// ImprimirLotesZebra / ImprimirLotesLaser: prints a component over the record set, cut into
// batches of spnQtde records when chkPaginar is ticked, so the engine and the spooler never hold
// more than one batch. Without direct printing every batch is previewed after a question.
// Only the first batch starts on the report's first cell (a partly used label sheet); the later
// ones start on a fresh sheet. The batches hold the same records whatever the first cell: the
// blank cells only ever add a sheet to the first batch.
//
// Only what reached the spooler counts as printed: a batch previewed and closed without
// printing, and the batches after a failure, are not. The caller learns which records printed,
// so that a data file keeps exactly the others.
class BatchPrinter {
public:
    // Records by their position in the record set, from 0: [first, end).
    using RecordRange = std::pair<int, int>;

    // `failureNote` (when given) adds a sentence to the error message, e.g. where the job's
    // data file was kept; it is asked once the failure is known, with the records printed.
    BatchPrinter(ReportComponents& components, const Settings& job, WaitWindow& wait,
                 std::function<QString(const BatchPrinter&)> failureNote = {})
        : components_(components), job_(job), wait_(wait), failureNote_(std::move(failureNote)) {}

    // Both do nothing for a name that is no component.
    void ImprimirLotesZebra(const QString& componentName);
    void ImprimirLotesLaser(const QString& componentName);

    // Whether any page reached the spooler.
    bool printedAny() const { return !printed_.empty(); }
    // The records of the batches that reached the spooler, in order.
    const std::vector<RecordRange>& printedRecords() const { return printed_; }
    int printedCount() const;
    // The record count of the record set the batches ran over.
    int recordCount() const { return total_; }
    bool printedAll() const { return printedCount() >= total_; }
    // A preview whose preparation failed (its error is in the report): nothing was shown.
    bool previewFailed() const { return previewFailed_; }

private:
    void printComponent(const QString& componentName, bool direct);
    bool printOnce(Report& report, bool direct, int copies);
    bool askForBatch(int batch, int batchCount, int batchSize) const;
    static void stepForward(SdfDataSet& data, int records);

    ReportComponents& components_;
    const Settings& job_;
    WaitWindow& wait_;
    std::function<QString(const BatchPrinter&)> failureNote_;
    std::vector<RecordRange> printed_;
    int total_ = 0;
    bool previewFailed_ = false;
};

} // namespace klb
