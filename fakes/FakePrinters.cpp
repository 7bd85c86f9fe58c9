/*
 * Implements the shared fake printer store. names, defaultName and find read the configured list.
 * paperOf turns a printer's pixel paper into a page layout in inches. failsNext decides from
 * failWith and failFromJob whether the coming job is refused. record appends a PrintCall and can
 * paint each page into an image. Callers check failsNext and find the printer before calling
 * record, because record takes the printer the job resolved to.
 */
#include "fakes/FakePrinters.h"

#include <QPainter>

namespace klb {

QStringList FakePrinters::names() const {
    QStringList names;
    for (const Printer& printer : printers_)
        names.append(printer.name);
    return names;
}

QString FakePrinters::defaultName() const {
    // A default set with setDefaultPrinter wins even if no printer has that name; without one, the
    // first configured printer is used, or an empty name when there are none.
    if (!default_.isEmpty())
        return default_;
    return printers_.isEmpty() ? QString() : printers_.first().name;
}

const FakePrinters::Printer* FakePrinters::find(const QString& name) const {
    // With duplicate names the first printer added wins.
    for (const Printer& printer : printers_)
        if (printer.name == name)
            return &printer;
    return nullptr;
}

std::optional<QPageLayout> FakePrinters::paperOf(const QString& name) const {
    const Printer* printer = find(name);
    if (!printer)
        return std::nullopt;
    // Example: 799 pixels at 203 dpi give about 3.94 inches on each side.
    const QSizeF inches = QSizeF(printer->paperPixels) / double(printer->dpi);
    return QPageLayout(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

bool FakePrinters::failsNext() const {
    // Failed jobs are never recorded, so calls stops growing once jobs fail. With failFromJob 3,
    // the third job fails (2 calls + 1 >= 3), and so does every job after it.
    return !failWith.isEmpty() && (failFromJob <= 0 || int(calls.size()) + 1 >= failFromJob);
}

void FakePrinters::record(const ReportPrintJob& request, const Printer& printer) {
    PrintCall call;
    call.printerName = request.printerName;
    call.documentName = request.documentName;
    call.copies = request.copies;
    call.pageCount = request.pageCount;
    call.layout = request.layout;
    if (renderPages) {
        // The image size follows the job's layout, not the printer's paper, at the printer's
        // resolution.
        const QSizeF inches = request.layout.fullRect(QPageLayout::Inch).size();
        for (int page = 0; page < request.pageCount; ++page) {
            QImage image((inches * printer.dpi).toSize(), QImage::Format_RGB32);
            image.fill(Qt::white);
            // The image carries the printer's resolution: 203 dpi gives about 7992 dots per metre.
            const int dotsPerMeter = qRound(printer.dpi / 0.0254);
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
            QPainter painter(&image);
            request.paintPage(painter, page);
            // Painting is ended before the image is stored, so the stored page is complete.
            painter.end();
            call.pages.append(image);
        }
    }
    calls.append(call);
}

} // namespace klb
