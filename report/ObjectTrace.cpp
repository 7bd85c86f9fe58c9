/*
 * Gives each symbology's quiet zone in modules, matching its name without regard to case.
 */
#include "report/ObjectTrace.h"

namespace klb {

int quietZoneModules(const QString& symbology) {
    if (symbology.compare(u"DataMatrix", Qt::CaseInsensitive) == 0)
        return 1;
    if (symbology.compare(u"QRCode", Qt::CaseInsensitive) == 0)
        return 4;
    if (symbology.compare(u"PDF417", Qt::CaseInsensitive) == 0)
        return 2;
    // Any other name gets ten modules.
    return 10;
}

} // namespace klb
