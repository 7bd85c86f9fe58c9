#include "report/ReportPrinter.h"

#include "report/ReportError.h"

namespace klb {

namespace {

ReportPrinter* replacement = nullptr;

// No printer installed: what the engine has before the station hands it its printers.
class NoPrinters : public ReportPrinter {
public:
    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
    std::optional<QPageLayout> pageLayout(const QString&) const override { return std::nullopt; }
    void print(const ReportPrintJob&) override {
        throw ReportError(QStringLiteral("Nenhuma impressora está instalada."));
    }
};

} // namespace

ReportPrinter& reportPrinter() {
    static NoPrinters none;
    return replacement ? *replacement : none;
}

void setReportPrinter(ReportPrinter* printer) {
    replacement = printer;
}

} // namespace klb
