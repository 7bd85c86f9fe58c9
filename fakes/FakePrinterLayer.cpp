/*
 * Checks every request against the configured printers: selecting or printing to an unknown one,
 * or querying without a valid selection, throws a PrinterError with the station's text. An
 * accepted print is handed over, recorded and queued in the fake spooler.
 */
#include "fakes/FakePrinterLayer.h"

namespace klb {

const FakePrinterLayer::Printer& FakePrinterLayer::selected() const {
    const Printer* printer = find(current_);
    if (!printer)
        throw PrinterError(QStringLiteral("Nenhuma impressora selecionada."));
    return *printer;
}

void FakePrinterLayer::selectPrinter(const QString& name) {
    if (!find(name))
        throw PrinterError(printerNotFoundText(name, printers()));
    current_ = name;
}

int FakePrinterLayer::horizontalResolution() const {
    return selected().dpi;
}

QSize FakePrinterLayer::paperSizePixels() const {
    const QSize portrait = selected().paperPixels;
    // Landscape swaps the sides, e.g. 799x1199 becomes 1199x799.
    return orientation_ == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

void FakePrinterLayer::print(const ReportPrintJob& request) {
    // A scheduled failure is thrown before the printer is looked up, whatever printer is named.
    if (failsNext())
        throw PrinterError(failWith);
    const Printer* printer = find(request.printerName);
    if (!printer)
        throw PrinterError(printerNotFoundText(request.printerName, printers()));
    // Recording and the spooler job use the job as handOver passes it, with its document name.
    handOver(request, [this, printer](const ReportPrintJob& titled) {
        record(titled, *printer);
        spooler.receive(titled.printerName, titled.documentName);
    });
}

} // namespace klb
