#pragma once

#include <QString>

namespace klb {

// What self-update needs of the main window besides the settings, which it reads from the
// SettingsModel. TFrmPrincipal implements it; tests use a plain struct.
class MaintenanceWindow {
public:
    virtual ~MaintenanceWindow() = default;

    virtual void closeWaitWindow() = 0; // frmFuncoes
    // Ends the program without the closing steps (after the updater has been started).
    virtual void terminateApplication() = 0;
};

} // namespace klb
