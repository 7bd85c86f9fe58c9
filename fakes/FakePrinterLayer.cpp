#include "fakes/FakePrinterLayer.h"

#include "print/QueueCheck.h"

namespace klb {

const FakePrinterLayer::Printer& FakePrinterLayer::selected() const {
    const Printer* printer = find(current_);
    if (!printer)
        throw PrinterError(QStringLiteral("Nenhuma impressora selecionada."));
    return *printer;
}

void FakePrinterLayer::selectPrinter(const QString& name) {
    if (!find(name))
        throw PrinterError(missingPrinterText(name));
    current_ = name;
}

int FakePrinterLayer::horizontalResolution() const {
    return selected().dpi;
}

QSize FakePrinterLayer::paperSizePixels() const {
    const QSize portrait = selected().paperPixels;
    return orientation_ == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

void FakePrinterLayer::print(const ReportPrintJob& request) {
    checkQueueBeforeJob(*this, request.printerName);
    if (failsNext())
        throw PrinterError(failWith);
    const Printer* printer = find(request.printerName);
    if (!printer)
        throw PrinterError(missingPrinterText(request.printerName));
    handOver(request, [this, printer](const ReportPrintJob& titled) {
        record(titled, *printer);
        spooler.receive(titled.printerName, titled.documentName);
    });
}

} // namespace klb
