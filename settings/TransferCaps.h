#pragma once

#include "platform/TransferLimits.h"
#include "settings/Settings.h"

namespace klb {

// The caps of one kind of transfer from the settings; a size or time below 1 keeps the default.
TransferLimits transferLimitsFor(TransferKind kind, const TransferCapSettings& caps);

// The same, with section "Rede" read anew from ini/KLB.ini: the caps are edited by hand and
// every request asks for them, so a change holds from the next request on.
TransferLimits configuredTransferLimits(TransferKind kind);

} // namespace klb
