#pragma once

#include "report/ReportPrinter.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace klb {

// Where a job stands in the system's spooler. Gone: the spooler no longer knows the job (it
// was purged, or the queue removed); Unknown: the spooler could not be asked.
enum class SpoolerJobState {
    Pending,
    Held,
    Processing,
    Stopped,
    Canceled,
    Aborted,
    Completed,
    Gone,
    Unknown
};

// Whether the spooler is done with a job in that state, for good or ill.
bool isFinalState(SpoolerJobState state);

// One job's state with what its printer says at the moment.
struct SpoolerJobStatus {
    SpoolerJobState state = SpoolerJobState::Unknown;
    // The printer's own state: stopped (paused, or halted by an error of its device).
    bool printerStopped = false;
    // The printer's reasons as the spooler names them ("media-empty-error", "paused"), "none"
    // left out.
    QStringList printerReasons;
    // The printer's message as its driver or device wrote it (may be empty).
    QString printerMessage;
};

// The jobs of this user in the system's spooler: enough to find the job a print became (Qt
// hands a job to the spooler when its painting ends and keeps the spooler's job number to
// itself) and to follow it to its end. Only the user's own jobs are looked at.
class SpoolerJobs {
public:
    virtual ~SpoolerJobs() = default;
    // The highest job number of this user on `queue` among every job the spooler still knows
    // (done ones included); 0 when there is none; nothing when the spooler cannot be asked.
    virtual std::optional<int> highestJobId(const QString& queue) = 0;
    // The newest job of this user on `queue` numbered above `above` and titled `title`; 0 when
    // there is none; nothing when the spooler cannot be asked.
    virtual std::optional<int> newestJobAbove(const QString& queue, int above,
                                              const QString& title) = 0;
    virtual SpoolerJobStatus jobStatus(const QString& queue, int jobId) = 0;
};

// The system's spooler (CUPS); nothing where the station cannot follow jobs (Windows), and
// there handing the pages over stays the end of a job.
std::unique_ptr<SpoolerJobs> makeSystemSpoolerJobs();

// One print handed to the spooler and found there.
struct SpooledJob {
    QString queue;
    int id = 0;
    QString title;
    int pageCount = 0;
};

// The title a print gets so that its job can be told apart from every other job in the queue:
// the data file's name, this process and a counter of this process's prints.
QString uniqueJobTitle(const QString& dataFileName);

// Hands `job` to the spooler through `spool` under a unique title and finds the job the spooler
// made of it: the newest job above the highest number noted before, with that title, looked for
// during `wait` at most. Throws a PrinterError naming the printer when none shows up (the
// printer refused the job). Nothing when the spooler could not be asked before printing: then
// the job is handed over unfollowed.
std::optional<SpooledJob> spoolAndIdentify(SpoolerJobs& jobs, ReportPrintJob job,
                                           const QString& title,
                                           const std::function<void(const ReportPrintJob&)>& spool,
                                           std::chrono::milliseconds wait);

} // namespace klb
