#pragma once

#include "report/ReportPrinter.h"

namespace klb {

// QPrinterInfo / QPrinter: the one place that speaks to the system's spooler. The station's Qt
// printer layer reaches the printers through it.
class QtReportPrinter : public ReportPrinter {
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    std::optional<QPageLayout> pageLayout(const QString& printerName) const override;
    void print(const ReportPrintJob& job) override;
};

} // namespace klb
