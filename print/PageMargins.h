#pragma once

#include "LayoutTable.h"

namespace klb {

class Report;

// The four margins of a section (MargemZebra or MargemLaser) and whether they are in use
// (ativo "1"). A value that is not a whole number counts as 0.
struct PageMargins {
    bool active = false;
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

QString sectionName(MarginSection section);
PageMargins readPageMargins(MarginSection section);

// With the section active, the report's first page gets these margins; otherwise the page
// stays as the template made it.
void applyPageMargins(Report& report, MarginSection section);

} // namespace klb
