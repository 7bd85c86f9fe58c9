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
// osActions().runAndWait (an argument list, no shell, hidden and waited for; the exit code is
// not examined). Elsewhere it is one line of the user's crontab, marked with the task name in
// a trailing comment, that CriaTarefa adds, replaces or removes; the rest of the table is kept.
class ScheduledTask {
public:
    enum class System { Windows, Unix };
    static constexpr char taskName[] = "KLBAutomatico";

    explicit ScheduledTask(Crontab& crontab, System system = currentSystem());

    static System currentSystem();
    // A whole number from 10 to 60 (blanks around it allowed).
    static bool validMinutes(const QString& minutes);

    // Creates (or replaces) the task, or deletes it. False when the minutes are not valid for
    // a creation (nothing is run) or, on Unix, when the crontab cannot be read or written.
    bool CriaTarefa(bool remove, const QString& minutes = QString());

    // The `schtasks` arguments, exactly as the Task Scheduler expects them.
    static QStringList schtasksArguments(bool remove, const QString& minutes,
                                         const QString& programFolder);
    // The crontab line of the task.
    static QString crontabLine(int minutes, const QString& program);
    // The table with the task's line removed and, when line is not empty, added at the end.
    static QString replaceTaskLine(const QString& table, const QString& line);

private:
    bool updateCrontab(bool remove, int minutes);

    Crontab& crontab_;
    System system_;
};

} // namespace klb
