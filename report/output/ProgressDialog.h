#pragma once

#include "report/PreparationProgress.h"

#include <memory>

namespace klb {

// The station's progress display of a preparation: a "Preparando..." dialog without a cancel
// button that appears when the preparation lasts over a second and leaves the windows usable.
// nullptr without a widget application (tools and tests without windows).
std::unique_ptr<PreparationProgress> makeProgressDialog(int records);

} // namespace klb
