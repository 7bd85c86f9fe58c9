/*
 * Adapts the printer layer to the report printer: it lists the printers with two PDF entries
 * added, gives page layouts, and prints a job, turning PrinterError into ReportError.
 */
#include "LayerReportPrinter.h"

#include "platform/PrinterLayer.h"
#include "report/ReportError.h"

namespace klb {

namespace {
const QStringList pdfEntries = {QStringLiteral("PDF_10x15"), QStringLiteral("PDF_Carta")};
}

QStringList LayerReportPrinter::printerNames() const {
    QStringList names = printerLayer().printers();
    // The PDF entries go after the system printers, and only when a printer of the same name is
    // absent.
    for (const QString& entry : pdfEntries)
        if (!names.contains(entry))
            names.append(entry);
    return names;
}

QString LayerReportPrinter::defaultPrinterName() const {
    return printerLayer().defaultPrinter();
}

std::optional<QPageLayout> LayerReportPrinter::pageLayout(const QString& printerName) const {
    if (auto layout = printerLayer().pageLayout(printerName))
        return layout;
    // A PDF name with no layout gets a portrait page with zero margins.
    if (auto pdfPage = PrinterLayer::pdfPageFormat(printerName))
        return QPageLayout(*pdfPage, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    return std::nullopt;
}

void LayerReportPrinter::print(const ReportPrintJob& job) {
    PrintRequest request;
    request.printerName = job.printerName;
    request.documentName = job.documentName;
    request.copies = job.copies;
    request.layout = job.layout;
    request.pageCount = job.pageCount;
    request.paintPage = job.paintPage;
    try {
        printerLayer().print(request);
    } catch (const PrinterError& error) {
        // The message is kept, so report callers need to catch only ReportError.
        throw ReportError(error.message());
    }
}

} // namespace klb
