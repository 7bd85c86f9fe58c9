#pragma once

#include "print/HeldJobs.h"
#include "print/SpoolerJobs.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>

namespace klb {

// Follows the spooler jobs of the held data files (HeldJobs.h) to their end, without ever
// waiting: a timer looks at them every few seconds while any is open. Each change worth telling
// goes to `news`: "Enviado para <impressora>: N páginas" when it first sees an entry,
// "Concluído na fila" when all its jobs completed (the file then goes), the printer's reason
// while a job is held up by a stopped printer, and, as an alert, a job aborted or cancelled in
// the spooler or one the spooler no longer knows (the file then goes to "Falhas"). Alerts and
// every settled entry are written to the job log.
//
// The entries are read from the holding folder at every look, so the jobs a closed station
// left open, and those of the scheduled run, are followed the same way.
class JobFollower {
public:
    using News = std::function<void(const QString& text, bool alert)>;

    explicit JobFollower(News news = {});

    // Looks at the held jobs now and, while any stays open, again at every interval.
    void follow();
    // One look at every held job: the finished entries are settled. True while any stays open.
    bool checkOnce();
    void setInterval(int milliseconds) { timer_.setInterval(milliseconds); }
    QTimer& timer() { return timer_; }

private:
    enum class Verdict { Open, Completed, Failed };
    Verdict look(const HeldEntry& entry, SpoolerJobs& jobs);
    void settleFailed(const HeldEntry& entry, const std::vector<int>& failedIds,
                      const QString& cause);
    void tell(const QString& text, bool alert);
    void settleUnrecordedFiles();

    News news_;
    QTimer timer_;
    bool looking_ = false;
    // What was told of each entry and job already, so that nothing is said twice.
    QSet<QString> announced_;
    std::map<QString, QString> lastReason_;
    QSet<QString> failureTold_;
    // Entries settled here whose files could not be moved: told once.
    QSet<QString> settled_;
    // Entries whose spooler did not answer: told once.
    QSet<QString> unanswered_;
};

// The clerk's words for a job state the spooler reported as its end, with the job and printer.
QString failedJobText(SpoolerJobState state, const QString& queue, int jobId);
// The clerk's words for what holds a job up: the printer's message, else its reasons; empty
// when the printer reports nothing that stops it.
QString printerHoldUpText(const QString& queue, const SpoolerJobStatus& status);

} // namespace klb
