#pragma once

#include "print/PrinterState.h"
#include "print/SpoolerJobs.h"
#include "report/ReportError.h"
#include "report/ReportPrinter.h"
#include "report/output/QtReportPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace klb {

// The message for a printer name that is not installed. No name at all means no printer was
// chosen, usually because none is installed: that is said plainly, with the way out.
QString printerNotFoundText(const QString& name, const QStringList& installed);

// The page a direct job goes out on. A label roll is a little larger than the template's page
// (4 x 6 in against 100 x 150 mm): the job takes the paper loaded in the printer, the template
// at its corner and unscaled, so the driver neither scales the page nor moves a symbol's dots.
// A page that the paper does not hold, or holds with more than a roll's slack, stays as it is.
QPageLayout pageOnLoadedPaper(const QPageLayout& page, const QPageSize& paper);

// What the printer layer throws, e.g. when no printer has the name asked for. It is a
// ReportError, so a failure while the engine prints reaches the job's callers as one kind.
class PrinterError : public ReportError {
public:
    using ReportError::ReportError;
};

// The station's printers: the engine's printer abstraction (ReportPrinter) plus the installed
// printers and the selected one, which the label procedures query for resolution, paper and
// orientation. The Qt implementation speaks to the system's spooler (CUPS on Linux); tests use
// FakePrinterLayer (fakes/). Installing a layer with setPrinterLayer also makes it the
// engine's printer, so the station and the engine never see different printers.
class PrinterLayer : public ReportPrinter {
public:
    // Installed printer names in the system's order.
    virtual QStringList printers() const = 0;
    // Throws PrinterError when no printer has that name.
    virtual void selectPrinter(const QString& name) = 0;
    // Position of the selected printer in printers(); -1 when none is selected.
    int currentIndex() const { return printers().indexOf(currentPrinter()); }
    QString currentPrinter() const { return current_; }
    // The printer is always driven through the graphics interface, never raw.
    virtual void setRawModeOff() {}
    // Of the selected printer (PrinterError when none is selected):
    virtual int horizontalResolution() const = 0;
    // Physical size of the current paper in device pixels.
    virtual QSize paperSizePixels() const = 0;
    // The dots the selected printer really prints, which symbols are laid on: its driver's
    // resolution where the spooler gives it, else horizontalResolution(). Paper pixels stay in
    // horizontalResolution()'s units (the same device), so the label size never mixes the two.
    int dotGridResolution() const;
    // What the spooler says of a queue (the state, the printer's reasons, the driver's
    // resolution); Reach::Unknown where there is no spooler to ask. Every print() starts with
    // checkQueueBeforeJob (QueueCheck.h) on it.
    virtual PrinterState printerState(const QString&) const { return {}; }
    QPageLayout::Orientation orientation() const { return orientation_; }
    void setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }

    // The engine's printer list: the installed printers, then the two PDF page entries
    // "PDF_10x15" and "PDF_Carta" unless a printer of that name is installed, so PDF output
    // gets its page format on every computer. The entries cannot be printed on.
    QStringList printerNames() const final;
    // The paper of an installed printer, else the page of a PDF entry; nothing otherwise.
    std::optional<QPageLayout> pageLayout(const QString& name) const final;

    // The PDF page formats reached by printer name: "PDF_10x15" (100 x 150 mm) and
    // "PDF_Carta" (Letter).
    static std::optional<QPageSize> pdfPageFormat(const QString& name);

    // The spooler's jobs of the installed printers, where the station can follow them; nullptr
    // where handing the pages over is the end of a job (no CUPS).
    virtual SpoolerJobs* spoolerJobs() { return nullptr; }
    // The prints that follow belong to this data file (their titles carry its name); the jobs
    // found so far are forgotten.
    void startFollowing(const QString& dataFileName);
    // The jobs found in the spooler since startFollowing or the last take, in printing order.
    std::vector<SpooledJob> takeSpooledJobs() { return std::exchange(spooled_, {}); }
    // How long a print's job is looked for in its queue before the print counts as refused.
    void setIdentificationWait(std::chrono::milliseconds wait) { identificationWait_ = wait; }

protected:
    // Why a name is not among printers(): no such printer, or no spooler running to list any.
    QString missingPrinterText(const QString& name) const;
    // Current paper of the named installed printer (nothing for an unknown name).
    virtual std::optional<QPageLayout> installedPageLayout(const QString& name) const = 0;
    // Hands `job` to `spool`; where jobs can be followed, under a unique title, and the job the
    // spooler made of it is kept for takeSpooledJobs (PrinterError when none shows up).
    void handOver(const ReportPrintJob& job,
                  const std::function<void(const ReportPrintJob&)>& spool);

    // The selection every implementation keeps: set by selectPrinter, read by the queries.
    QString current_;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;

private:
    QString followedDataFile_;
    std::vector<SpooledJob> spooled_;
    std::chrono::milliseconds identificationWait_{3000};
};

class QtPrinterLayer : public PrinterLayer {
public:
    QStringList printers() const override;
    QString defaultPrinterName() const override;
    void selectPrinter(const QString& name) override;
    int horizontalResolution() const override;
    QSize paperSizePixels() const override;
    PrinterState printerState(const QString& name) const override;
    // Throws PrinterError for a printer that is not installed or a spooler that does not
    // answer, PrintCancelled when the clerk keeps a job back from a queue that is not ready,
    // ReportError when the spooler refuses the job.
    void print(const ReportPrintJob& job) override;
    SpoolerJobs* spoolerJobs() override { return spoolerJobs_.get(); }

protected:
    std::optional<QPageLayout> installedPageLayout(const QString& name) const override;

private:
    void requireSelection() const;

    QtReportPrinter system_; // the spooler's printers and the one print routine
    std::unique_ptr<SpoolerJobs> spoolerJobs_ = makeSystemSpoolerJobs();
};

// The printer layer in use: Qt's unless replaced. Passing nullptr restores it. Either way the
// layer in use becomes the report engine's printer (setReportPrinter).
PrinterLayer& printerLayer();
void setPrinterLayer(PrinterLayer* layer);

} // namespace klb
