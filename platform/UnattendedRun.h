#pragma once

#include "platform/Dialogs.h"

#include <QLockFile>
#include <QString>
#include <memory>

namespace klb {

// The first argument of the run a scheduler starts.
inline constexpr char unattendedArgument[] = "ImpressaoAutomatica";

// Before the application object is made: a run started as "ImpressaoAutomatica" uses Qt's
// offscreen platform, because nothing of it is ever shown. That holds also where a display is
// named: a scheduler may hand on a DISPLAY whose session has ended, and opening it would end the
// run before it starts. A platform chosen by the caller (QT_QPA_PLATFORM) is left alone. True
// when the offscreen platform was chosen.
bool chooseHeadlessPlatformIfNeeded(int argc, char** argv);

// The day's log of unattended runs: program folder + "Logs/ddmmyyyy/ImpressaoAutomatica.log",
// the day folder made when missing. Every line is appended and flushed at once, so a run that
// is ended from outside still leaves what it had to say.
QString unattendedLogPath();
// "Logs/ddmmyyyy" of today, relative to the program folder, and making it (false when it is
// refused or cannot be made; see LogFile.h).
QString dayLogFolder();
bool makeDayLogFolder();
void appendToUnattendedLog(const QString& text);
// Any log of the day: program folder + "Logs/ddmmyyyy/" + fileName, one entry per call. The
// text is written as given: outside values in it go through logValue first.
QString dayLogPath(const QString& fileName);
void appendToDayLog(const QString& fileName, const QString& text);

// A scheduled run's standard output and error (Qt's warnings, a library's complaints) go to the
// day's unattended log, opened as every log is (LogFile.h): the scheduler hands them to nothing,
// because a shell redirection would follow a link planted in Logs/. Nothing changes when the log
// is refused. Called by the program body only, never by tests in their own process.
void sendOutputToDayLog();

// Nobody is there to answer in an unattended run: every message is written to the day's log
// with its caption, text and the answer taken (the message's unattendedButton, else its
// default button), and the run goes on at once.
class LoggingDialogs : public Dialogs {
public:
    int show(const Message& message) override;
};

// One unattended run at a time per program folder: a lock file in the program folder, held
// for the life of the run. A second start while one runs ends at once and says so in the log.
// A lock left behind by a run that died is taken over (the holder's process is gone).
class UnattendedRun {
public:
    // Does nothing unless `active`. Otherwise takes the lock and, when it got it, sends every
    // message of the run to the log.
    explicit UnattendedRun(bool active);
    ~UnattendedRun();
    UnattendedRun(const UnattendedRun&) = delete;
    UnattendedRun& operator=(const UnattendedRun&) = delete;

    // True when another run of this program folder holds the lock: this one must end now.
    bool anotherRunIsActive() const { return blocked_; }

    // program folder + "ImpressaoAutomatica.lock"
    static QString lockPath();

private:
    bool active_ = false;
    bool blocked_ = false;
    std::unique_ptr<QLockFile> lock_;
    LoggingDialogs logging_;
    Dialogs* previousDialogs_ = nullptr;
};

// True while an unattended run is in progress in this process: no watched folder is printed,
// no preview waits for a click.
bool isUnattendedRun();

} // namespace klb
