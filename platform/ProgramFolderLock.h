#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace klb {

// One print job at a time per program folder. Every process of a station (the open window, a
// double-clicked file, the scheduled run, the watched folder) writes ImpKlb.csv and the symbol
// images at the same places, so a job holds this lock from before it writes them until it has
// removed them. The lock is the system's file lock on program folder + "KLB.lock": it goes
// with the process that held it, so a crash never leaves the folder locked.
//
// Taking it again on a thread that holds it already only counts; another thread of the same
// process waits like another process does.
class ProgramFolderLock {
public:
    enum class Result {
        Taken,
        // Another job held it for longer than the caller would wait.
        TimedOut,
        // The lock file cannot be made (a folder nobody may write): nothing can be written
        // there either, so the caller goes on and fails where it writes.
        Unavailable,
    };

    ProgramFolderLock() = default;
    ~ProgramFolderLock() { release(); }
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    // Takes the lock. When another job holds it, `waiting` is called once (e.g. to tell the
    // clerk) and the lock is tried again, with the event loop kept running, until it is free or
    // `limit` has passed; a negative limit waits for as long as it takes.
    Result acquire(std::chrono::milliseconds limit = std::chrono::milliseconds(-1),
                   const std::function<void()>& waiting = {});
    bool held() const { return held_; }
    void release();

    // program folder + "KLB.lock".
    static QString lockFilePath();

private:
    bool held_ = false;
};

} // namespace klb
