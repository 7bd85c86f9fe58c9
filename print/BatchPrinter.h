#pragma once

#include <QString>

#include <functional>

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
class BatchPrinter {
public:
    // `failureNote` (when given) adds a sentence to the error message, e.g. where the job's
    // data file was kept.
    BatchPrinter(ReportComponents& components, const Settings& job, WaitWindow& wait,
                 std::function<QString()> failureNote = {})
        : components_(components), job_(job), wait_(wait), failureNote_(std::move(failureNote)) {}

    // Both do nothing for a name that is no component.
    void ImprimirLotesZebra(const QString& componentName);
    void ImprimirLotesLaser(const QString& componentName);

    // Whether any page reached the spooler or a preview: the job's output exists.
    bool printedAny() const { return printedAny_; }

private:
    void printComponent(const QString& componentName, bool direct);
    void printOnce(Report& report, bool direct, int copies);
    bool askForBatch(int batch, int batchCount, int batchSize) const;
    static void stepForward(SdfDataSet& data, int records);

    ReportComponents& components_;
    const Settings& job_;
    WaitWindow& wait_;
    std::function<QString()> failureNote_;
    bool printedAny_ = false;
};

} // namespace klb
