#include "ReportPrinter.h"

#include "ReportError.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace klb {

namespace {
ReportPrinter* replacement = nullptr;
} // namespace

QStringList QtReportPrinter::printerNames() const {
    return QPrinterInfo::availablePrinterNames();
}

QString QtReportPrinter::defaultPrinterName() const {
    return QPrinterInfo::defaultPrinterName();
}

std::optional<QPageLayout> QtReportPrinter::pageLayout(const QString& printerName) const {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return std::nullopt;
    return QPageLayout(info.defaultPageSize(), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void QtReportPrinter::print(const ReportPrintJob& job) {
    // An empty name would quietly turn QPrinter into a PDF writer with no file.
    if (job.printerName.isEmpty())
        throw ReportError(QStringLiteral("Nenhuma impressora está instalada."));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(job.printerName);
    if (!printer.isValid())
        throw ReportError(
            QStringLiteral("A impressora \"%1\" não está disponível.").arg(job.printerName));
    printer.setFullPage(true);
    printer.setPageLayout(job.layout);
    printer.setCopyCount(qMax(1, job.copies));
    printer.setDocName(job.documentName);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(
            QStringLiteral("Não foi possível imprimir em \"%1\".").arg(job.printerName));
    for (int page = 0; page < job.pageCount; ++page) {
        if (page > 0)
            printer.newPage();
        job.paintPage(painter, page);
    }
    painter.end();
}

ReportPrinter& reportPrinter() {
    static QtReportPrinter qtPrinter;
    return replacement ? *replacement : qtPrinter;
}

void setReportPrinter(ReportPrinter* printer) {
    replacement = printer;
}

} // namespace klb
