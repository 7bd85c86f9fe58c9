/*
 * A single process-wide RunFlags, made on first use and shared by every caller.
 */
#include "platform/RunFlags.h"

#include <QCoreApplication>

namespace klb {

RunFlags& runFlags() {
    static RunFlags flags;
    return flags;
}

void requestTermination() {
    runFlags().terminateRequested = true;
    QCoreApplication::quit();
}

} // namespace klb
