#include "report/output/QtReportPrinter.h"

#include "report/ReportError.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <new>

namespace klb {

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
    int page = 0;
    try {
        for (; page < job.pageCount; ++page) {
            if (page > 0)
                printer.newPage();
            job.paintPage(painter, page);
        }
    } catch (const std::exception& error) {
        // Half a job on paper would be printed again whole with the kept data file: the job is
        // withdrawn from the spooler. Where the system cannot withdraw it, the pages painted
        // before the error go out, and the clerk is told how many.
        const bool withdrawn = printer.abort();
        painter.end();
        const QString cause =
            dynamic_cast<const std::bad_alloc*>(&error)
                ? QStringLiteral("Não há memória suficiente para concluir esta impressão.")
                : QString::fromUtf8(error.what());
        if (withdrawn)
            throw ReportError(cause + QStringLiteral("\nNenhuma página foi enviada à impressora."));
        // The page being painted goes out as far as it got.
        throw ReportError(cause + QStringLiteral("\n%1 de %2 página(s) já foram enviadas à "
                                                 "impressora \"%3\" (a última incompleta).")
                                      .arg(page + 1)
                                      .arg(job.pageCount)
                                      .arg(job.printerName));
    }
    // The job reaches the spooler only as it is closed: a refusal there printed nothing, and
    // the data file must stay.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw ReportError(QStringLiteral("A impressora \"%1\" recusou o trabalho; nada foi "
                                         "impresso.")
                              .arg(job.printerName));
}

} // namespace klb
