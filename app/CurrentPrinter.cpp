#include "app/CurrentPrinter.h"

#include "print/PrinterLayer.h"

namespace klb {

void selectCurrentPrinter(const QString& name) {
    PrinterLayer& printers = printerLayer();
    try {
        if (!printers.printers().contains(name))
            return;
        printers.selectPrinter(name);
        printers.setRawModeOff();
    } catch (const PrinterError&) {
        // The job that needs the printer reports the printer layer's error itself.
    }
}

} // namespace klb
