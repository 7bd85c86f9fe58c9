/*
 * Shows a report's preview while a counting wrapper stands in as the global report printer, so
 * that whether the clerk printed anything is known once the preview closes. PrinterWatch installs
 * the wrapper when built and puts the previous printer back in its destructor, so the swap ends
 * even when the preview throws. A report that fails to prepare never swaps the printer at all.
 */
#include "print/PreviewOutcome.h"

#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "report/output/ReportPreview.h"

namespace klb {
namespace {

// Passes every call on to the printers in use and counts the jobs they accepted.
class CountingPrinter : public ReportPrinter {
public:
    explicit CountingPrinter(ReportPrinter& inner) : inner_(inner) {}
    QStringList printerNames() const override { return inner_.printerNames(); }
    QString defaultPrinterName() const override { return inner_.defaultPrinterName(); }
    std::optional<QPageLayout> pageLayout(const QString& printerName) const override {
        return inner_.pageLayout(printerName);
    }
    void print(const ReportPrintJob& job) override {
        inner_.print(job);
        ++jobs_;
    }
    int jobs() const { return jobs_; }

private:
    ReportPrinter& inner_;
    int jobs_ = 0;
};

// Puts the printers back however the preview ends.
class PrinterWatch {
public:
    // previous_ is declared before counting_, so it is bound first and counting_ can wrap it.
    PrinterWatch() : previous_(reportPrinter()), counting_(previous_) {
        setReportPrinter(&counting_);
    }
    ~PrinterWatch() { setReportPrinter(&previous_); }
    PrinterWatch(const PrinterWatch&) = delete;
    PrinterWatch& operator=(const PrinterWatch&) = delete;
    int jobs() const { return counting_.jobs(); }

private:
    ReportPrinter& previous_;
    CountingPrinter counting_;
};

} // namespace

PreviewOutcome showPreview(Report& report) {
    if (!report.prepareReport())
        return PreviewOutcome::NotPrepared;
    PrinterWatch watch;
    showPreparedReport(report);
    // A job is counted only after the inner print returns, and any single one, even one page of
    // many, gives Printed.
    return watch.jobs() > 0 ? PreviewOutcome::Printed : PreviewOutcome::ClosedWithoutPrinting;
}

} // namespace klb
