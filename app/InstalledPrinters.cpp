/*
 * Returns the printer names from a replaceable function kept in a function-local static, and falls
 * back to Qt's list while that function is empty.
 */
#include "app/InstalledPrinters.h"

#include <QPrinterInfo>

namespace klb {
namespace {
std::function<QStringList()>& source() {
    static std::function<QStringList()> current;
    return current;
}
} // namespace

QStringList installedPrinterNames() {
    if (source())
        return source()();
    return QPrinterInfo::availablePrinterNames();
}

void setInstalledPrinterSource(std::function<QStringList()> replacement) {
    source() = std::move(replacement);
}

} // namespace klb
