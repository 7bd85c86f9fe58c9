#pragma once

#include "print/PrinterLayer.h"

#include <QImage>
#include <QList>

namespace klb {

// Printers for tests: configurable names, resolution and paper, and every print call
// recorded (optionally with its pages rendered to images at the printer's resolution). Being a
// printer layer, it is also the report engine's printer once installed.
class FakePrinterLayer : public PrinterLayer {
public:
    struct Printer {
        QString name;
        int dpi = 203;
        QSize paperPixels{799, 799}; // portrait, device pixels
    };
    struct PrintCall {
        QString printerName;
        QString documentName;
        int copies = 0;
        int pageCount = 0;
        QPageLayout layout;
        QList<QImage> pages; // only with renderPages
    };

    FakePrinterLayer() = default;
    explicit FakePrinterLayer(QList<Printer> printers) : printers_(std::move(printers)) {}

    void addPrinter(const Printer& printer) { printers_.append(printer); }
    void setDefaultPrinter(const QString& name) { default_ = name; }
    // Render every printed page to an image (costs memory; for tests that look at pages).
    bool renderPages = false;
    QList<PrintCall> calls;
    // When set, print() throws PrinterError with this text: from the job numbered
    // failFromJob on (counted from 1, jobs that printed included), or every job when that is 0.
    QString failWith;
    int failFromJob = 0;

    QStringList printers() const override;
    QString defaultPrinterName() const override;
    void selectPrinter(const QString& name) override;
    int horizontalResolution() const override;
    QSize paperSizePixels() const override;
    void print(const ReportPrintJob& request) override;

protected:
    std::optional<QPageLayout> installedPageLayout(const QString& name) const override;

private:
    const Printer* find(const QString& name) const;
    const Printer& selected() const;

    QList<Printer> printers_;
    QString default_;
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
