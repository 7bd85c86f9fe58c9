/*
 * Picks a job's thermal or laser margins by section and puts them on the report only when that
 * section is active.
 */
#include "print/PageMargins.h"

#include "report/Report.h"

namespace klb {

const MarginSettings& pageMargins(const Settings& job, MarginSection section) {
    return section == MarginSection::MargemZebra ? job.thermalMargins : job.laserMargins;
}

void applyPageMargins(Report& report, const MarginSettings& margins) {
    if (!margins.active)
        return;
    report.setMargins(true, margins.left, margins.top, margins.right, margins.bottom);
}

} // namespace klb
