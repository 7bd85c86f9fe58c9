#pragma once

#include "settings/Settings.h"

namespace klb {

class SettingsModel;

// A data file that asks for PDF output (ImpPDF "1") switches the station to PDF for as long as
// the program runs: both selections become SaveToPdfSelection, an empty PDF folder becomes the
// system's temporary folder, and direct laser printing (ImpLaser) goes on. Nothing is saved.
void forcePdfOutput(SettingsModel& settings);

} // namespace klb
