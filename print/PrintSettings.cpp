#include "PrintSettings.h"

#include "app/config/ProcessFlags.h"

#include <QDir>

namespace klb {

void forcePdfOutput(PrintSettings& settings) {
    settings.setThermalPrinter(SaveToPdfSelection);
    settings.setLaserPrinter(SaveToPdfSelection);
    if (settings.pdfFolder().trimmed().isEmpty())
        settings.setPdfFolder(QDir::tempPath());
    optionFlags().ImpLaser = true;
}

} // namespace klb
