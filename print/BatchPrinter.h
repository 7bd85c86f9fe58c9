#pragma once

#include <QString>

namespace klb {

class ReportComponents;
struct Settings;
class SdfDataSet;
class WaitWindow;

// ImprimirLotesZebra / ImprimirLotesLaser: prints a component over the record set, cut into
// batches of spnQtde records when chkPaginar is ticked, so the engine and the spooler never hold
// more than one batch. Without direct printing every batch is previewed after a question.
class BatchPrinter {
public:
    BatchPrinter(ReportComponents& components, const Settings& job, WaitWindow& wait)
        : components_(components), job_(job), wait_(wait) {}

    // Both do nothing for a name that is no component.
    void ImprimirLotesZebra(const QString& componentName);
    void ImprimirLotesLaser(const QString& componentName);

private:
    void printComponent(const QString& componentName, bool direct);
    bool askForBatch(int batch, int batchCount, int batchSize) const;
    static void stepForward(SdfDataSet& data, int records);

    ReportComponents& components_;
    const Settings& job_;
    WaitWindow& wait_;
};

} // namespace klb
