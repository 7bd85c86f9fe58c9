#pragma once

#include "fakes/FakePrinters.h"
#include "fakes/FakeSpoolerJobs.h"
#include "print/PrinterLayer.h"

namespace klb {

// The station's printers for tests: the configured printers with their resolution and paper,
// the selection and orientation of the label procedures, every print call recorded. Being a
// printer layer, it is also the report engine's printer once installed (with the PDF page
// entries). A refusal is a PrinterError.
class FakePrinterLayer : public PrinterLayer, public FakePrinters {
public:
    using FakePrinters::FakePrinters;

    QStringList printers() const override { return names(); }
    QString defaultPrinterName() const override { return defaultName(); }
    void selectPrinter(const QString& name) override;
    int horizontalResolution() const override;
    QSize paperSizePixels() const override;
    void print(const ReportPrintJob& request) override;

    // Every print becomes a job of `spooler`; the station follows them only with followJobs.
    FakeSpoolerJobs spooler;
    bool followJobs = false;
    SpoolerJobs* spoolerJobs() override { return followJobs ? &spooler : nullptr; }

protected:
    std::optional<QPageLayout> installedPageLayout(const QString& name) const override {
        return paperOf(name);
    }

private:
    const Printer& selected() const;
};

// Installs a FakePrinterLayer (for the station and the engine) for the lifetime of the object.
class ScopedFakePrinterLayer : public FakePrinterLayer {
public:
    explicit ScopedFakePrinterLayer(QList<Printer> printers = {})
        : FakePrinterLayer(std::move(printers)) {
        setPrinterLayer(this);
    }
    ~ScopedFakePrinterLayer() override { setPrinterLayer(nullptr); }
};

} // namespace klb
