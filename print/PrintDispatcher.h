#pragma once

#include "LabelSize.h"
#include "LayoutTable.h"
#include "PrintHooks.h"
#include "PrintJobs.h"
#include "TemplateConditions.h"
#include "platform/ProgramFolderLock.h"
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
    bool convert(const QString& arquivo, int tipoForcado);
    void runJob(const QString& arquivo, int tipoForcado, bool encerrarAoFinal);
    void runLayoutCode(int code, bool encerrarAoFinal);
    bool takeProgramFolderLock();
    QString keptFileNote();
    void finishDataFile();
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
    QString withKeptFileNote(const QString& text);

    ReportComponents& components_;
    SettingsModel& settings_;
    Settings job_;
    PrintHooks hooks_;
    std::unique_ptr<WaitWindow> ownWait_;
    bool running_ = false;
    ProgramFolderLock folderLock_;
    std::chrono::milliseconds lockWaitLimit_{-1};
    // The data file of the running job, and what became of it: it is removed only once all its
    // records are output (a whole PDF written, pages handed to the spooler).
    QString dataFile_;
    int tipoForcado_ = 0;
    bool outputMade_ = false;
    // Pages reached the spooler or a PDF: the sheet in the tray is no longer the clerk's.
    bool printedAny_ = false;
    bool dataFileSettled_ = false;
    QString dataFileNote_;
    // Where the kept data file is (empty while it is not settled).
    QString keptPath_;
    // Records left in the data file after batches printed in part; -1 for the whole file.
    int unprintedRecords_ = -1;
    // Records that printed but could not be cut out of the kept file, of how many it holds.
    int printedStillInFile_ = 0;
    int recordsInFile_ = 0;
    // Whether the running job printed on label sheets (SheetCells.h).
    bool printedOnSheets_ = false;
};

} // namespace klb
