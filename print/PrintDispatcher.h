#pragma once

#include "LabelSize.h"
#include "LayoutTable.h"
#include "PrintHooks.h"
#include "PrintJobs.h"
#include "TemplateConditions.h"
#include "settings/Settings.h"

#include <memory>
#include <optional>

namespace klb {

class Report;
class ReportComponents;
class SettingsModel;
class WaitWindow;

// imprimir: turns one data file into printed documents. Checks the file against the last one
// printed, has the reader convert it into ImpKlb.csv, opens that as the record set, and runs
// what the layout-code table says for the layout code: label size and size check, barcode
// preparation, template, component, margins, orientation, and a preview, a direct print,
// batches or a PDF file. One job at a time: all jobs share the record set, ImpKlb.csv and the
// components, so a call made while a job runs (from inside a preview, say) is ignored.
// Each job works on its own copy of the station's settings, taken when it starts.
//
// Nothing is lost when a job fails: the data file is removed only once the job's output exists.
// A job that ends without output keeps it; one that lies in the watched folder of folder
// printing is moved into the folder "Falhas" beside it, so the folder timer does not print it
// again, and every failure message says where the file is. ImpKlb.csv, which holds the
// shipments' names and addresses, is removed however the job ends.
// Data files of the watched folder that could be neither removed nor moved away after their
// job (a read-only share): folder printing passes over them for as long as the station runs,
// so the same labels never print every five seconds. The clerk is told once per file.
bool isStuckDataFile(const QString& path);

class PrintDispatcher : public PrintJobs {
public:
    PrintDispatcher(ReportComponents& components, SettingsModel& settings, PrintHooks hooks = {});
    ~PrintDispatcher() override;

    void imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) override;

    // The settings of the job that runs or ran last; the fill handlers read its label options.
    const Settings& jobSettings() const { return job_; }

private:
    enum class Outcome { Continue, Ended };

    WaitWindow& wait();
    void terminate();
    bool confirmUnconfiguredPrinters();
    bool convert(const QString& arquivo, int tipoForcado);
    void runJob(const QString& arquivo, int tipoForcado, bool encerrarAoFinal);
    void runLayoutCode(int code, bool encerrarAoFinal);
    QString keptFileNote();
    void finishDataFile();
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
    // The data file of the running job, and what became of it: it is removed only once the
    // job's output exists (a PDF written, pages handed to the spooler or shown in the preview).
    QString dataFile_;
    bool outputMade_ = false;
    bool dataFileSettled_ = false;
    QString dataFileNote_;
    // Whether the running job printed on label sheets (SheetCells.h).
    bool printedOnSheets_ = false;
};

} // namespace klb
