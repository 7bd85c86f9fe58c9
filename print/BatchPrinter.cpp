#include "print/BatchPrinter.h"

#include "platform/Dialogs.h"
#include "platform/WaitWindow.h"
#include "print/PreviewOutcome.h"
#include "print/ReportComponents.h"
#include "report/ReportError.h"
#include "settings/Settings.h"

#include <algorithm>

namespace klb {

namespace {

// Puts the data source back to all records from the first however the batches end, so a later
// job or preview prints every record.
class AllRecordsAfterwards {
public:
    explicit AllRecordsAfterwards(ReportDataSource& source) : source_(source) {}
    ~AllRecordsAfterwards() { source_.setAllRecords(); }

private:
    ReportDataSource& source_;
};

} // namespace

int BatchPrinter::printedCount() const {
    int count = 0;
    for (const auto& [first, end] : printed_)
        count += end - first;
    return count;
}

// Whether the pages reached the spooler.
bool BatchPrinter::printOnce(Report& report, bool direct, int copies) {
    if (!direct) {
        const PreviewOutcome outcome = showPreview(report);
        previewFailed_ = previewFailed_ || outcome == PreviewOutcome::NotPrepared;
        return outcome == PreviewOutcome::Printed;
    }
    // Printed page by page as the pages are built: memory stays the same however many.
    return report.prepareAndPrint(copies);
}

void BatchPrinter::ImprimirLotesZebra(const QString& componentName) {
    printComponent(componentName, job_.printers.thermalDirect);
}

void BatchPrinter::ImprimirLotesLaser(const QString& componentName) {
    printComponent(componentName, job_.printers.laserDirect);
}

bool BatchPrinter::askForBatch(int batch, int batchCount, int batchSize) const {
    const Message question{QStringLiteral("Confirme:"),
                           QStringLiteral("Impressão %1 de %2 (%3 registros cada). Continuar?")
                               .arg(batch)
                               .arg(batchCount)
                               .arg(batchSize),
                           MessageIcon::Question,
                           {QStringLiteral("Sim"), QStringLiteral("Cancelar")},
                           0};
    return dialogs().show(question) == 0;
}

void BatchPrinter::stepForward(SdfDataSet& data, int records) {
    for (int i = 0; i < records && !data.eof(); ++i)
        data.next();
}

void BatchPrinter::printComponent(const QString& componentName, bool direct) {
    Report* report = components_.find(componentName);
    if (!report)
        return;
    wait_.closeWindow();
    try {
        SdfDataSet& data = components_.dataSet();
        const int batchSize = job_.printers.batchSize;
        const int total = data.recordCount();
        total_ = total;
        if (!job_.printers.paginate || batchSize <= 0 || total <= batchSize) {
            if (printOnce(*report, direct, 0))
                printed_.push_back({0, total});
            return;
        }
        const int batchCount = (total + batchSize - 1) / batchSize;
        AllRecordsAfterwards restore(components_.dataSource());
        components_.dataSource().setBatchRange(batchSize);
        for (int batch = 1, done = 0; done < total; ++batch, done += batchSize) {
            if (!direct && !askForBatch(batch, batchCount, batchSize))
                break;
            if (printOnce(*report, direct, 1))
                printed_.push_back({done, std::min(done + batchSize, total)});
            // A start cell on a partly used sheet is the first batch's; the later batches start
            // on fresh sheets. Every batch keeps its spnQtde records.
            report->setFirstCell(0);
            // The engine leaves the batch's first record current.
            stepForward(data, batchSize);
        }
    } catch (const PrintCancelled&) {
        // Kept back by the clerk at a printer that is not ready: the batches that went out
        // stay printed, the others are not, and nobody needs telling twice.
        wait_.closeWindow();
    } catch (const std::exception& error) {
        wait_.closeWindow();
        QString text = QString::fromUtf8(error.what());
        // Batches that went out before the failure must not be printed twice.
        if (printedAny())
            text += QStringLiteral("\n\n%1 De %2 Registros Foram Impressos Antes Do Erro.")
                        .arg(printedCount())
                        .arg(total_);
        if (const QString note = failureNote_ ? failureNote_(*this) : QString(); !note.isEmpty())
            text += QStringLiteral("\n\n") + note;
        dialogs().show(Message{QStringLiteral("Erro na Impressão:"),
                               text,
                               MessageIcon::Error,
                               {QStringLiteral("Entendido")},
                               0});
    }
}

} // namespace klb
