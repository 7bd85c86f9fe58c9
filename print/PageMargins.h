#pragma once

#include "print/LayoutTable.h"
#include "settings/Settings.h"

namespace klb {

class Report;

// The margins of a section (MargemZebra or MargemLaser) in a job's settings.
const MarginSettings& pageMargins(const Settings& job, MarginSection section);

// With the section active, the report's first page gets these margins; otherwise the page
// stays as the template made it.
void applyPageMargins(Report& report, const MarginSettings& margins);

} // namespace klb
