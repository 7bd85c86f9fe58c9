#pragma once

#include <QString>

namespace klb {

// What self-update and folder printing need of the main window besides the settings, which they
// read from the SettingsModel. TFrmPrincipal implements it; tests use a plain struct.
class MaintenanceWindow {
public:
    virtual ~MaintenanceWindow() = default;

    // Starts or stops the folder-printing timer `ImpPerDir` (5000 ms).
    virtual void setFolderTimerActive(bool active) = 0;

    virtual void closeWaitWindow() = 0; // frmFuncoes
    // Ends the program without the closing steps (after the updater has been started).
    virtual void terminateApplication() = 0;
};

} // namespace klb
