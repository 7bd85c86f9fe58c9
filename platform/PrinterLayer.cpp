/*
 * Implements the printer layer on QPrinter and QPrinterInfo, plus the Portuguese messages shown
 * when a printer is missing. QtPrinterLayer keeps only the selected name and orientation. Each
 * query builds a fresh QPrinter for that name, so selectPrinter must succeed before resolution or
 * paper size are asked. printerLayer hands out the replacement when one is set, else one static
 * QtPrinterLayer.
 */
#include "PrinterLayer.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace klb {

namespace {
PrinterLayer* replacement = nullptr;

} // namespace

QString printerNotFoundText(const QString& name, const QStringList& installed) {
    const QString wayOut = QStringLiteral(
        "Para gravar as impressões em arquivos PDF, escolha \"SALVAR EM ARQUIVO PDF\" em "
        "Configurações > Impressão.");
    // A named printer wins over the other cases; a blank or all-space name then means nothing was
    // chosen, worded by whether any printer is installed at all.
    if (!name.trimmed().isEmpty())
        return QStringLiteral("Impressora \"%1\" não encontrada.").arg(name);
    if (installed.isEmpty())
        return QStringLiteral("Nenhuma impressora está instalada neste computador. ") + wayOut;
    return QStringLiteral("Nenhuma impressora foi escolhida. Escolha uma impressora em "
                          "Configurações > Impressão. ") +
           wayOut;
}

std::optional<QPageSize> PrinterLayer::pdfPageFormat(const QString& name) {
    // Only these two exact names map to a format; "PDF_10x15" becomes a custom 100 x 150 mm size,
    // and every other name, lowercase variants included, gives nothing.
    if (name == u"PDF_10x15")
        return QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QStringLiteral("PDF_10x15"),
                         QPageSize::ExactMatch);
    if (name == u"PDF_Carta")
        return QPageSize(QPageSize::Letter);
    return std::nullopt;
}

QStringList QtPrinterLayer::printers() const {
    return QPrinterInfo::availablePrinterNames();
}

QString QtPrinterLayer::defaultPrinter() const {
    return QPrinterInfo::defaultPrinterName();
}

void QtPrinterLayer::selectPrinter(const QString& name) {
    if (!printers().contains(name))
        throw PrinterError(printerNotFoundText(name, printers()));
    current_ = name;
}

void QtPrinterLayer::requireSelection() const {
    if (current_.isEmpty())
        throw PrinterError(QStringLiteral("Nenhuma impressora selecionada."));
}

int QtPrinterLayer::horizontalResolution() const {
    requireSelection();
    QPrinter printer(QPrinterInfo::printerInfo(current_), QPrinter::HighResolution);
    return printer.resolution();
}

QSize QtPrinterLayer::paperSizePixels() const {
    requireSelection();
    QPrinter printer(QPrinterInfo::printerInfo(current_), QPrinter::HighResolution);
    // Orientation is applied before the paper is read, so in landscape the width and height come
    // out swapped against portrait.
    printer.setPageOrientation(orientation_);
    return printer.paperRect(QPrinter::DevicePixel).size().toSize();
}

std::optional<QPageLayout> QtPrinterLayer::pageLayout(const QString& name) const {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return std::nullopt;
    // Zero margins around the printer's default page size, always portrait, whatever orientation
    // is selected on this layer.
    return QPageLayout(info.defaultPageSize(), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void QtPrinterLayer::print(const PrintRequest& request) {
    // An empty name would quietly turn QPrinter into a PDF writer with no file.
    if (request.printerName.isEmpty())
        throw PrinterError(QStringLiteral("Nenhuma impressora está instalada."));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(request.printerName);
    if (!printer.isValid())
        throw PrinterError(printerNotFoundText(request.printerName, printers()));
    printer.setFullPage(true);
    printer.setPageLayout(request.layout);
    // A copy count of zero or less still prints one copy.
    printer.setCopyCount(qMax(1, request.copies));
    printer.setDocName(request.documentName);
    QPainter painter;
    if (!painter.begin(&printer))
        throw PrinterError(
            QStringLiteral("Não foi possível imprimir em \"%1\".").arg(request.printerName));
    // newPage comes only between pages; with pageCount 0 the painter opens and closes with nothing
    // painted.
    for (int page = 0; page < request.pageCount; ++page) {
        if (page > 0)
            printer.newPage();
        request.paintPage(painter, page);
    }
    painter.end();
}

PrinterLayer& printerLayer() {
    static QtPrinterLayer qtLayer;
    return replacement ? *replacement : qtLayer;
}

void setPrinterLayer(PrinterLayer* layer) {
    replacement = layer;
}

} // namespace klb
