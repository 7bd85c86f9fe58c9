#include "fakes/FakePrinterLayer.h"

#include <QPainter>

namespace klb {

QStringList FakePrinterLayer::printers() const {
    QStringList names;
    for (const Printer& printer : printers_)
        names.append(printer.name);
    return names;
}

QString FakePrinterLayer::defaultPrinterName() const {
    if (!default_.isEmpty())
        return default_;
    return printers_.isEmpty() ? QString() : printers_.first().name;
}

const FakePrinterLayer::Printer* FakePrinterLayer::find(const QString& name) const {
    for (const Printer& printer : printers_)
        if (printer.name == name)
            return &printer;
    return nullptr;
}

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
    return orientation_ == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

std::optional<QPageLayout> FakePrinterLayer::installedPageLayout(const QString& name) const {
    const Printer* printer = find(name);
    if (!printer)
        return std::nullopt;
    const QSizeF inches = QSizeF(printer->paperPixels) / double(printer->dpi);
    return QPageLayout(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void FakePrinterLayer::print(const ReportPrintJob& request) {
    if (!failWith.isEmpty() && (failFromJob <= 0 || int(calls.size()) + 1 >= failFromJob))
        throw PrinterError(failWith);
    const Printer* printer = find(request.printerName);
    if (!printer)
        throw PrinterError(printerNotFoundText(request.printerName, printers()));
    PrintCall call;
    call.printerName = request.printerName;
    call.documentName = request.documentName;
    call.copies = request.copies;
    call.pageCount = request.pageCount;
    call.layout = request.layout;
    if (renderPages) {
        const QSizeF inches = request.layout.fullRect(QPageLayout::Inch).size();
        for (int page = 0; page < request.pageCount; ++page) {
            QImage image((inches * printer->dpi).toSize(), QImage::Format_RGB32);
            image.fill(Qt::white);
            const int dotsPerMeter = qRound(printer->dpi / 0.0254);
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
            QPainter painter(&image);
            request.paintPage(painter, page);
            painter.end();
            call.pages.append(image);
        }
    }
    calls.append(call);
}

} // namespace klb
