#pragma once

#include "settings/Settings.h"

namespace klb {

class SettingsModel;

// A data file that asks for PDF output (ImpPDF "1") switches the station to PDF for as long as
// the program runs: both selections become SaveToPdfSelection, an empty PDF folder becomes the
// default PDF folder in the user's documents (shown in the window, so the clerk sees where the
// files go), and direct laser printing (ImpLaser) goes on. Nothing is saved.
void forcePdfOutput(SettingsModel& settings);

} // namespace klb
