/*
 * Lets one job at a time work in the folder through an exclusive flock on the lock file. A
 * per-thread record makes nested takes on one thread only raise a count. acquire checks this
 * object, then the thread's record, then opens the file and tries the lock without blocking,
 * polling every 50 ms until the deadline. release lowers the count and unlocks and closes the file
 * only when the count reaches zero. Each object holds at most one count, marked by held_.
 */
#include "platform/ProgramFolderLock.h"

#include "platform/JobLog.h"
#include "platform/LogFile.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace klb {
namespace {

// The lock of this thread: its descriptor, the folder it locks and how often it was taken.
struct ThreadLock {
    int descriptor = -1;
    QString path;
    int depth = 0;
};

// thread_local: another thread sees depth 0 and opens a descriptor of its own. flock locks belong
// to the open file, so that thread then conflicts with this one as another process would.
thread_local ThreadLock threadLock;

int openLockFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // A link planted in the program folder is not followed.
    int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    // The file another user made is not writable here, but flock works on a reading descriptor.
    if (descriptor < 0 && errno == EACCES)
        descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) {
        const int error = errno;
        logJob(QStringLiteral("A trava da pasta do KLB não pôde ser aberta (%1: %2); o trabalho "
                              "segue sem ela")
                   .arg(logValue(path), QString::fromLocal8Bit(std::strerror(error))));
    }
    return descriptor;
}

bool tryLock(int descriptor) {
    int result;
    do {
        // LOCK_NB returns at once when the lock is held elsewhere; only an interrupted call is
        // retried.
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

QString ProgramFolderLock::lockFilePath() {
    return programFolder() + QStringLiteral("KLB.lock");
}

ProgramFolderLock::Result ProgramFolderLock::acquire(std::chrono::milliseconds limit,
                                                     const std::function<void()>& waiting) {
    if (held_)
        return Result::Taken;
    const QString path = lockFilePath();
    if (threadLock.depth > 0 && threadLock.path == path) {
        ++threadLock.depth;
        held_ = true;
        return Result::Taken;
    }
    const int descriptor = openLockFile(path);
    if (descriptor < 0)
        return Result::Unavailable;
    if (!tryLock(descriptor)) {
        if (waiting)
            waiting();
        // A negative limit becomes Forever; 5000 ms gives a deadline five seconds from now.
        QDeadlineTimer deadline(limit.count() < 0 ? QDeadlineTimer::Forever
                                                  : QDeadlineTimer(limit.count()));
        bool locked = false;
        // The lock is tried before the deadline is checked, so a lock freed just as time runs out
        // is still taken.
        while (!(locked = tryLock(descriptor)) && !deadline.hasExpired()) {
            // The wait window stays painted while another job runs.
            if (QCoreApplication::instance() &&
                QThread::currentThread() == QCoreApplication::instance()->thread())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
            QThread::msleep(50);
        }
        if (!locked) {
            ::close(descriptor);
            return Result::TimedOut;
        }
    }
    // Only a first take records the descriptor; the record starts at depth 1.
    threadLock = {descriptor, path, 1};
    held_ = true;
    return Result::Taken;
}

void ProgramFolderLock::release() {
    if (!held_)
        return;
    held_ = false;
    // With two objects on one thread, the first release takes depth from 2 to 1 and keeps the
    // lock.
    if (--threadLock.depth > 0)
        return;
    ::flock(threadLock.descriptor, LOCK_UN);
    ::close(threadLock.descriptor);
    threadLock = {};
}

} // namespace klb
