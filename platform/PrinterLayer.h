#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

class QPainter;

namespace klb {

// The message for a printer name that is not installed. No name at all means no printer was
// chosen, usually because none is installed: that is said plainly, with the way out.
QString printerNotFoundText(const QString& name, const QStringList& installed);

// What the printer layer throws, e.g. when no printer has the name asked for.
class PrinterError : public std::runtime_error {
public:
    explicit PrinterError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// One job for a printer: each page is painted by paintPage on a painter already open on the
// printer, between page breaks.
struct PrintRequest {
    QString printerName;
    QString documentName;
    int copies = 1;
    QPageLayout layout;
    int pageCount = 0;
    std::function<void(QPainter&, int pageIndex)> paintPage;
};

// The installed printers and the selected one. The Qt implementation speaks to the system's
// spooler (CUPS on Linux); tests use FakePrinterLayer.
class PrinterLayer {
public:
    virtual ~PrinterLayer() = default;

    // Installed printer names in the system's order.
    virtual QStringList printers() const = 0;
    virtual QString defaultPrinter() const = 0;
    // Throws PrinterError when no printer has that name.
    virtual void selectPrinter(const QString& name) = 0;
    // Position of the selected printer in printers(); -1 when none is selected.
    int currentIndex() const { return printers().indexOf(currentPrinter()); }
    virtual QString currentPrinter() const = 0;
    // The printer is always driven through the graphics interface, never raw.
    virtual void setRawModeOff() {}
    // Of the selected printer (PrinterError when none is selected):
    virtual int horizontalResolution() const = 0;
    // Physical size of the current paper in device pixels.
    virtual QSize paperSizePixels() const = 0;
    virtual QPageLayout::Orientation orientation() const = 0;
    virtual void setOrientation(QPageLayout::Orientation orientation) = 0;
    // Current paper of the named printer (nothing for an unknown name).
    virtual std::optional<QPageLayout> pageLayout(const QString& name) const = 0;
    // Sends a job; throws PrinterError when it cannot be printed.
    virtual void print(const PrintRequest& request) = 0;

    // The PDF page formats reached by printer name: "PDF_10x15" (100 x 150 mm) and
    // "PDF_Carta" (Letter).
    static std::optional<QPageSize> pdfPageFormat(const QString& name);
};

class QtPrinterLayer : public PrinterLayer {
public:
    QStringList printers() const override;
    QString defaultPrinter() const override;
    void selectPrinter(const QString& name) override;
    QString currentPrinter() const override { return current_; }
    int horizontalResolution() const override;
    QSize paperSizePixels() const override;
    QPageLayout::Orientation orientation() const override { return orientation_; }
    void setOrientation(QPageLayout::Orientation orientation) override {
        orientation_ = orientation;
    }
    std::optional<QPageLayout> pageLayout(const QString& name) const override;
    void print(const PrintRequest& request) override;

private:
    void requireSelection() const;

    QString current_;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
};

// The printer layer in use: Qt's unless replaced. Passing nullptr restores it.
PrinterLayer& printerLayer();
void setPrinterLayer(PrinterLayer* layer);

} // namespace klb
