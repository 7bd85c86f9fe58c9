#pragma once

#include "platform/ProgramFolderLock.h"
#include "print/DataFileCustody.h"
#include "print/LabelSize.h"
#include "print/LayoutTable.h"
#include "print/PrintHooks.h"
#include "print/PrintJobs.h"
#include "print/TemplateConditions.h"
#include "settings/Settings.h"

#include <chrono>
#include <memory>
#include <optional>

namespace klb {

class BatchPrinter;
class Report;
class ReportComponents;
class SettingsModel;
class WaitWindow;

// imprimir: turns one data file into printed documents. Checks the file against the last one
// printed, has the reader convert it into ImpKlb.csv, opens that as the record set, and runs
// what the layout-code table says for the layout code: label size and size check, barcode
// preparation, template, component, margins, orientation, and a preview, a direct print,
// batches or a PDF file. One job at a time: all jobs share the record set, ImpKlb.csv and the
// components, so a call made while a job runs (from inside a preview, say) is ignored. Other
// processes of the same program folder (a double-clicked file, the scheduled run) write the
// same ImpKlb.csv and symbol images: a job takes the program folder's lock before it converts
// the file and keeps it until ImpKlb.csv is gone, and a second job waits for it.
// Each job works on its own copy of the station's settings, taken when it starts.
//
// What becomes of the data file (kept, cut down to the records that did not print, moved into
// "Falhas", removed) is the custody's (DataFileCustody.h); the dispatcher tells it what the job
// output and adds its note to every failure message.
class PrintDispatcher : public PrintJobs {
public:
    PrintDispatcher(ReportComponents& components, SettingsModel& settings, PrintHooks hooks = {});
    ~PrintDispatcher() override;

    void imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) override;

    // The settings of the job that runs or ran last; the fill handlers read its label options.
    const Settings& jobSettings() const { return job_; }

    // How long a job waits for another job of the program folder; negative (the default): for
    // as long as it takes. The scheduled run, which nobody watches, waits within its time cap.
    void setLockWaitLimit(std::chrono::milliseconds limit) { lockWaitLimit_ = limit; }

private:
    enum class Outcome { Continue, Ended };

    WaitWindow& wait();
    void terminate();
    bool confirmUnconfiguredPrinters();
    bool convert();
    void runJob(const QString& arquivo, int tipoForcado, bool encerrarAoFinal);
    void runLayoutCode(int code, bool encerrarAoFinal);
    bool takeProgramFolderLock();
    void settleBatchRecords(const BatchPrinter& batches);
    void showPreviewFailure(const Report& report);
    Outcome runLayout(const LayoutRow& row, bool encerrarAoFinal);
    ConditionFacts conditionFacts(LabelSize size) const;
    bool holds(unsigned when, LabelSize size) const;
    bool prepareBarcodes(const LayoutRow& row, LabelSize size);
    std::optional<QString> resolveTemplate(const LayoutRow& row, const QString& fileName);
    Report* loadTemplate(const LayoutRow& row, LabelSize size);
    bool contentItemsFit(Report& report);
    void setDateObjects(const LayoutRow& row, Report& report) const;
    void applyOrientation(Report& report);
    bool destinationIsPdf(const LayoutRow& row) const;
    void writePdf(const LayoutRow& row, Report& report, bool encerrarAoFinal);
    void selectReportPrinter(Report& report, const QString& printerName);
    void setUpPrinter(const LayoutRow& row, Report& report);
    void printOrPreview(const LayoutRow& row, Report& report);
    void settleStartCell(bool clerksJob);
    void reportSheetJob(const Report& report, const QString& pdfFile);
    void endJobWithError(const QString& text);

    ReportComponents& components_;
    SettingsModel& settings_;
    Settings job_;
    PrintHooks hooks_;
    std::unique_ptr<WaitWindow> ownWait_;
    bool running_ = false;
    ProgramFolderLock folderLock_;
    std::chrono::milliseconds lockWaitLimit_{-1};
    DataFileCustody custody_;
    // Whether the running job printed on label sheets (SheetCells.h).
    bool printedOnSheets_ = false;
};

} // namespace klb
