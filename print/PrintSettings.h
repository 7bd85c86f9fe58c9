#pragma once

#include <QString>

namespace klb {

// The selection that sends a job into a PDF file instead of a printer.
inline const QString SaveToPdfSelection = QStringLiteral("SALVAR EM ARQUIVO PDF");

// The settings a print job reads from (and, for a forced PDF job, writes into) the controls of
// the main window. The main window implements this; the other callers and the tests use
// PlainPrintSettings. The direct-print settings and the label models are read from the option
// flags (klb::optionFlags()), the margins and the last fingerprint from the configuration store.
class PrintSettings {
public:
    virtual ~PrintSettings() = default;

    // lst_impzebra / lst_implazer: printer names, or SaveToPdfSelection.
    virtual QString thermalPrinter() const = 0;
    virtual void setThermalPrinter(const QString& name) = 0;
    virtual QString laserPrinter() const = 0;
    virtual void setLaserPrinter(const QString& name) = 0;
    // cmbOrientacaoZebra: item 0 "Retrato", item 1 "Paisagem".
    virtual int thermalOrientation() const = 0;
    // txtCaminhoPDF and chkOpenPDF.
    virtual QString pdfFolder() const = 0;
    virtual void setPdfFolder(const QString& folder) = 0;
    virtual bool openPdfAfterWriting() const = 0;
    // chkPaginar and spnQtde.
    virtual bool paginate() const = 0;
    virtual int batchSize() const = 0;
    // chkImpressoAntes.
    virtual bool askBeforeReprinting() const = 0;
    // chkNaoItensDanfe.
    virtual bool danfeWithoutItems() const = 0;
};

// Settings held in plain members: for tests and for callers without a main window.
struct PlainPrintSettings : PrintSettings {
    QString thermal;
    QString laser;
    int orientation = 0;
    QString pdf;
    bool openPdf = true;
    bool paginar = true;
    int qtde = 200;
    bool impressoAntes = false;
    bool naoItensDanfe = false;

    QString thermalPrinter() const override { return thermal; }
    void setThermalPrinter(const QString& name) override { thermal = name; }
    QString laserPrinter() const override { return laser; }
    void setLaserPrinter(const QString& name) override { laser = name; }
    int thermalOrientation() const override { return orientation; }
    QString pdfFolder() const override { return pdf; }
    void setPdfFolder(const QString& folder) override { pdf = folder; }
    bool openPdfAfterWriting() const override { return openPdf; }
    bool paginate() const override { return paginar; }
    int batchSize() const override { return qtde; }
    bool askBeforeReprinting() const override { return impressoAntes; }
    bool danfeWithoutItems() const override { return naoItensDanfe; }
};

// A data file that asks for PDF output (ImpPDF "1") switches the station to PDF for as long as
// the program runs: both selections become SaveToPdfSelection, an empty PDF folder becomes the
// system's temporary folder, and direct laser printing (ImpLaser) goes on.
void forcePdfOutput(PrintSettings& settings);

} // namespace klb
