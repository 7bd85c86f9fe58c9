#pragma once

#include <QStringList>
#include <functional>

namespace klb {

// Names of the printers installed on the system, in the order the system gives them. May raise
// an exception when the printer layer fails. Until the station's own printer layer is wired in,
// this asks Qt's print support; tests replace the source.
QStringList installedPrinterNames();

// Replaces the source of printer names; an empty function restores the system's list.
void setInstalledPrinterSource(std::function<QStringList()> source);

} // namespace klb
