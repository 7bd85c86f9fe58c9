/*
 * Switches both printer selections to PDF for the running program inside one settings change,
 * giving a blank or space-only PDF folder the default and turning direct laser printing on.
 */
#include "print/PrintSettings.h"

#include "print/PdfFileName.h"
#include "settings/SettingsModel.h"

#include <QDir>

namespace klb {

void forcePdfOutput(SettingsModel& settings) {
    settings.change([](Settings& s) {
        s.printers.thermal = SaveToPdfSelection;
        s.printers.laser = SaveToPdfSelection;
        if (s.printers.pdfFolder.trimmed().isEmpty())
            s.printers.pdfFolder = defaultPdfFolder();
        s.printers.laserDirect = true;
    });
}

} // namespace klb
