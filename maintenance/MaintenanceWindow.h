#pragma once

#include <QString>

namespace klb {

// What self-update, test prints and folder printing read and change in the main window. The
// settings live in the window's controls, so this code asks the window for them instead of
// reading the configuration store. TFrmPrincipal implements it; tests use a plain struct.
class MaintenanceWindow {
public:
    virtual ~MaintenanceWindow() = default;

    // --- page "Configurações/Impressão" -----------------------------------------------------
    virtual QString thermalPrinter() const = 0;  // lst_impzebra, the selected entry's text
    virtual bool noAutomaticUpdates() const = 0; // chkNaoVerificarAtualizacoes
    virtual QString lastUpdateCheck() const = 0; // txtDtaUltAtu, "DD/MM/YYYY" or empty
    virtual void setLastUpdateCheck(const QString& date) = 0;
    virtual bool folderPrintingOn() const = 0;      // chkImpDirPer
    virtual QString folderPrintingPath() const = 0; // txtImpDirPer
    // Starts or stops the folder-printing timer `ImpPerDir` (5000 ms).
    virtual void setFolderTimerActive(bool active) = 0;

    // --- the program --------------------------------------------------------------------------
    virtual void closeWaitWindow() = 0; // frmFuncoes
    // Ends the program without the closing steps (after the updater has been started).
    virtual void terminateApplication() = 0;
};

} // namespace klb
