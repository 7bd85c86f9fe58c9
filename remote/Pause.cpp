/*
 * Waits by running a local event loop until a single-shot timer quits it, keeping user input
 * queued meanwhile.
 */
#include "remote/Pause.h"

#include <QEventLoop>
#include <QTimer>

namespace klb {

void EventLoopPause::wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace klb
