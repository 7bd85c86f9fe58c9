#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace klb {

// The user's crontab as a whole text; the Unix home of the scheduled task.
class Crontab {
public:
    virtual ~Crontab() = default;
    // The current table; empty when the user has none; nullopt when it cannot be read.
    virtual std::optional<QString> read() = 0;
    virtual bool write(const QString& table) = 0;
};

// `crontab -l` and `crontab -`, started as programs (no shell).
class SystemCrontab : public Crontab {
public:
    std::optional<QString> read() override;
    bool write(const QString& table) override;
};

// The scheduled task "KLBAutomatico" that starts the station every N minutes with the single
// argument "ImpressaoAutomatica".
//
// On Windows it is a task of the Task Scheduler, created and deleted with `schtasks` through
// osActions().runAndWait (an argument list, no shell, hidden and waited for); a creation that
// fails is reported, a deletion of a task that is not there is not. The program path is quoted
// inside the /tr value, so a folder with blanks works.
//
// Elsewhere, where the user's systemd answers (`systemctl --user show-environment`), it is a
// user timer, "klb-automatico.timer" with its "klb-automatico.service" in the user's unit
// folder: the timer fires N minutes after it starts and then N minutes after each run began,
// so the interval holds across the hour and a run still going is never started twice.
// Without a user systemd (a server without a login session, a container) it falls back to one
// line of the user's crontab, marked with the task name in a trailing comment, its output
// sent by the run itself to its day log; the rest of the table is kept. Cron can only count minutes
// of the hour: "*/45" would fire at :00 and :45, 45 then 15 minutes apart, so an interval that does
// not divide 60 is rounded to the nearest one that does (cronInterval) and lastNotice() tells the
// clerk. Cron does not know whether the previous run has ended (the run's own lock covers that).
// Creating with one mechanism removes what the other may have left.
//
// The program path goes into the crontab line single-quoted for the shell (with cron's '%'
// escaped) and into ExecStart quoted by systemd's rules; a program folder whose name holds a line
// break or another control character is refused before anything is scheduled.
class ScheduledTask {
public:
    enum class System { Windows, Unix };
    static constexpr char taskName[] = "KLBAutomatico";
    static constexpr char unitName[] = "klb-automatico";

    explicit ScheduledTask(Crontab& crontab, System system = currentSystem());

    static System currentSystem();
    // A whole number from 10 to 60 (blanks around it allowed).
    static bool validMinutes(const QString& minutes);

    // Creates (or replaces) the task, or deletes it. False when it could not: minutes not valid
    // for a creation (nothing is run), no scheduler at all, unit files or the crontab that
    // cannot be written, or a command that failed; lastError() then says what is missing and
    // how to get it.
    bool CriaTarefa(bool remove, const QString& minutes = QString());
    // Why the last CriaTarefa failed, for the clerk; empty after a success.
    const QString& lastError() const { return lastError_; }
    // What the clerk should know of a schedule that was made, e.g. an interval cron had to
    // round; empty when there is nothing to say.
    const QString& lastNotice() const { return notice_; }

    // The folder of the user's systemd units: ~/.config/systemd/user unless set (tests).
    void setUserUnitFolder(const QString& folder) { unitFolder_ = folder; }
    QString userUnitFolder() const;

    // The `schtasks` arguments, exactly as the Task Scheduler expects them.
    static QStringList schtasksArguments(bool remove, const QString& minutes,
                                         const QString& programFolder);
    // The interval cron keeps for `minutes`: the nearest that divides an hour (1, 2, 3, 4, 5, 6,
    // 10, 12, 15, 20, 30 or 60), the shorter of two equally near.
    static int cronInterval(int minutes);
    // The crontab line of the task: the run started in the program folder, its output handed to
    // nothing (the run sends its own to the day's log).
    static QString crontabLine(int minutes, const QString& programFolder);
    // The table with the task's line removed and, when line is not empty, added at the end.
    static QString replaceTaskLine(const QString& table, const QString& line);
    // The two unit files; the service is empty when the program folder's name holds a control
    // character.
    static QString serviceUnit(const QString& programFolder);
    static QString timerUnit(int minutes);

private:
    bool userSystemdRuns() const;
    bool updateCrontab(bool remove, int minutes);
    bool createTimer(int minutes);
    bool removeTimer();
    int systemctl(const QStringList& arguments) const;
    bool fail(bool remove, const QString& reason);
    static QString commandFailure(const QString& program, const QStringList& arguments,
                                  int exitCode);

    Crontab& crontab_;
    System system_;
    QString unitFolder_;
    QString lastError_;
    QString notice_;
};

} // namespace klb
