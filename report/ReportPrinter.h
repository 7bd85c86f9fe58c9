#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPainter;

namespace klb {

// One print job as the engine hands it to the printer: every page is painted by paintPage on
// a painter that is already open on the printer, in order and once (a streamed job builds each
// page when it is asked for and keeps none); copies is at least 1.
struct ReportPrintJob {
    QString printerName;
    QString documentName;
    int copies = 1;
    QPageLayout layout;
    int pageCount = 0;
    std::function<void(QPainter&, int pageIndex)> paintPage;
};

// The printers, as the engine and the station both see them. This is the one printer
// abstraction: the station's printer layer (print/PrinterLayer.h) implements it and adds the
// selection, resolution and paper queries of the label procedures; QtReportPrinter
// (report/output) speaks to Qt's printing support directly.
class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // Installed printers in the system's order; an index of the engine is a position here.
    virtual QStringList printerNames() const = 0;
    virtual QString defaultPrinterName() const = 0;
    // The printer's current paper, or nothing for an unknown name.
    virtual std::optional<QPageLayout> pageLayout(const QString& printerName) const = 0;
    // Sends the job; throws ReportError when it cannot be printed.
    virtual void print(const ReportPrintJob& job) = 0;
};

// The printer backend every report uses. The engine itself links no printing support: until a
// backend is set it knows no printer and refuses every job. nullptr restores that.
ReportPrinter& reportPrinter();
void setReportPrinter(ReportPrinter* printer);

} // namespace klb
