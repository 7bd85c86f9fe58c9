/*
 * Refuses a requested failure before looking up the printer, so it applies even to unknown names;
 * only jobs for found printers are recorded.
 */
#include "fakes/FakeReportPrinter.h"

#include "report/ReportError.h"

namespace klb {

void FakeReportPrinter::print(const ReportPrintJob& job) {
    if (failsNext())
        throw ReportError(failWith);
    const Printer* printer = find(job.printerName);
    if (!printer)
        throw ReportError(QStringLiteral("Impressora \"%1\" não encontrada.").arg(job.printerName));
    record(job, *printer);
}

} // namespace klb
