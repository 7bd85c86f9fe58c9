#pragma once

#include "report/ReportPrinter.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace klb {

// What the fake printers of every layer share: configurable printers (name, resolution, paper),
// every print call recorded (optionally with its pages rendered to images at the printer's
// resolution), and failures on request. FakeReportPrinter (the engine's) and FakePrinterLayer
// (the station's) each refuse in their own layer's words.
class FakePrinters {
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

    FakePrinters() = default;
    explicit FakePrinters(QList<Printer> printers) : printers_(std::move(printers)) {}

    void addPrinter(const Printer& printer) { printers_.append(printer); }
    void setDefaultPrinter(const QString& name) { default_ = name; }
    // Render every printed page to an image (costs memory; for tests that look at pages).
    bool renderPages = false;
    QList<PrintCall> calls;
    // When set, print() refuses with this text: from the job numbered failFromJob on (counted
    // from 1, jobs that printed included), or every job when that is 0.
    QString failWith;
    int failFromJob = 0;

protected:
    QStringList names() const;
    QString defaultName() const;
    const Printer* find(const QString& name) const;
    // The printer's paper as its pixels and resolution give it, portrait, no margins.
    std::optional<QPageLayout> paperOf(const QString& name) const;
    // Whether the next job is to be refused with failWith.
    bool failsNext() const;
    void record(const ReportPrintJob& job, const Printer& printer);

private:
    QList<Printer> printers_;
    QString default_;
};

} // namespace klb
