#pragma once

#include "print/PrintSettings.h"

class QWidget;

namespace klb {

// The print settings as the main window's controls hold them at the moment of each call, found
// by control name, so a job reads what the user sees. The writes of a forced PDF job go into the
// same controls and stay for as long as the program runs (nothing is saved): they change the
// selection quietly, as loading the configuration does, so the list handlers do not switch the
// thermal direct-print setting as a choice of the user would.
class MainWindowPrintSettings : public PrintSettings {
public:
    explicit MainWindowPrintSettings(QWidget& window) : window_(window) {}

    QString thermalPrinter() const override;
    void setThermalPrinter(const QString& name) override;
    QString laserPrinter() const override;
    void setLaserPrinter(const QString& name) override;
    int thermalOrientation() const override;
    QString pdfFolder() const override;
    void setPdfFolder(const QString& folder) override;
    bool openPdfAfterWriting() const override;
    bool paginate() const override;
    int batchSize() const override;
    bool askBeforeReprinting() const override;
    bool danfeWithoutItems() const override;

private:
    template <class T> T* control(const char* name) const;
    bool checked(const char* name) const;
    QString selection(const char* list) const;
    void select(const char* list, const QString& name);

    QWidget& window_;
};

} // namespace klb
