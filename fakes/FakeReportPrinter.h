#pragma once

#include "fakes/FakePrinters.h"
#include "report/ReportPrinter.h"

namespace klb {

// The engine's printers for tests of the engine alone: the configured printers only (no PDF
// page entries, which are the station's), every job recorded. A refusal is a ReportError.
class FakeReportPrinter : public ReportPrinter, public FakePrinters {
public:
    using FakePrinters::FakePrinters;

    QStringList printerNames() const override { return names(); }
    QString defaultPrinterName() const override { return defaultName(); }
    std::optional<QPageLayout> pageLayout(const QString& name) const override {
        return paperOf(name);
    }
    void print(const ReportPrintJob& job) override;
};

// Installs a FakeReportPrinter as the engine's printer for the lifetime of the object.
class ScopedFakeReportPrinter : public FakeReportPrinter {
public:
    explicit ScopedFakeReportPrinter(QList<Printer> printers = {})
        : FakeReportPrinter(std::move(printers)) {
        setReportPrinter(this);
    }
    ~ScopedFakeReportPrinter() override { setReportPrinter(nullptr); }
};

} // namespace klb
