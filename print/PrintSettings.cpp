#include "PrintSettings.h"

#include "settings/SettingsModel.h"

#include <QDir>

namespace klb {

void forcePdfOutput(SettingsModel& settings) {
    settings.change([](Settings& s) {
        s.printers.thermal = SaveToPdfSelection;
        s.printers.laser = SaveToPdfSelection;
        if (s.printers.pdfFolder.trimmed().isEmpty())
            s.printers.pdfFolder = QDir::tempPath();
        s.printers.laserDirect = true;
    });
}

} // namespace klb
