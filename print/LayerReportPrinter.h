#pragma once

#include "report/ReportPrinter.h"

namespace klb {

// The report engine's printers are those of the station's printer layer. The two PDF page
// entries "PDF_10x15" and "PDF_Carta" are always in the list (after the installed printers,
// unless a printer of that name is installed), so PDF output gets its page format on every
// computer; they cannot be printed on.
class LayerReportPrinter : public ReportPrinter {
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    std::optional<QPageLayout> pageLayout(const QString& printerName) const override;
    void print(const ReportPrintJob& job) override;
};

} // namespace klb
