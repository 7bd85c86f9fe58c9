/*
 * Keeps the option and run flags as process-wide statics made on first use, and ends the program
 * through them.
 */
#include "app/config/ProcessFlags.h"

#include <QCoreApplication>

namespace klb {

OptionFlags& optionFlags() {
    static OptionFlags flags;
    return flags;
}

RunFlags& runFlags() {
    static RunFlags flags;
    return flags;
}

void requestTermination() {
    runFlags().terminateRequested = true;
    QCoreApplication::quit();
}

} // namespace klb
