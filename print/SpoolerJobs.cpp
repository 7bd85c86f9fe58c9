/*
 * Follows a job into the CUPS spooler after its pages are handed over. Before spooling, the
 * queue's highest job id is read; the job goes out under a title unique to the process, and the
 * queue is then polled for the newest job above that id with that title, which becomes the
 * SpooledJob. jobStatus reads a job's state later, with its printer's condition. Built without
 * CUPS there are no spooler jobs, and callers print without following.
 */
#include "print/SpoolerJobs.h"

#include "print/PrinterLayer.h"
#include "print/PrinterState.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <atomic>

#ifdef KLB_HAVE_CUPS
#include "print/CupsIpp.h"
#endif

namespace klb {

// Gone, a job the spooler no longer knows, counts as ended like completed and cancelled ones.
bool isFinalState(SpoolerJobState state) {
    switch (state) {
    case SpoolerJobState::Canceled:
    case SpoolerJobState::Aborted:
    case SpoolerJobState::Completed:
    case SpoolerJobState::Gone:
        return true;
    default:
        return false;
    }
}

#ifdef KLB_HAVE_CUPS

namespace {

// IPP states with no match map to Unknown.
SpoolerJobState stateOf(int ippState) {
    switch (ippState) {
    case IPP_JSTATE_PENDING:
        return SpoolerJobState::Pending;
    case IPP_JSTATE_HELD:
        return SpoolerJobState::Held;
    case IPP_JSTATE_PROCESSING:
        return SpoolerJobState::Processing;
    case IPP_JSTATE_STOPPED:
        return SpoolerJobState::Stopped;
    case IPP_JSTATE_CANCELED:
        return SpoolerJobState::Canceled;
    case IPP_JSTATE_ABORTED:
        return SpoolerJobState::Aborted;
    case IPP_JSTATE_COMPLETED:
        return SpoolerJobState::Completed;
    default:
        return SpoolerJobState::Unknown;
    }
}

// The user's jobs on one queue, freed with the list.
class JobList {
public:
    explicit JobList(const QString& queue) {
        // Only the user's own jobs, in every state, so finished jobs still raise the highest id.
        count_ = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs_, queue.toUtf8().constData(), 1,
                              CUPS_WHICHJOBS_ALL);
        // A queue without jobs answers "not found"; only a failed request is a failure.
        failed_ = count_ < 0 || (count_ == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
                                 cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND);
    }
    // A failed request gives a negative count; freeing then uses 0.
    ~JobList() { cupsFreeJobs(count_ > 0 ? count_ : 0, jobs_); }
    JobList(const JobList&) = delete;
    JobList& operator=(const JobList&) = delete;

    bool failed() const { return failed_; }
    const cups_job_t* begin() const { return jobs_; }
    // Iteration is empty when the request failed or found no jobs.
    const cups_job_t* end() const { return jobs_ + (count_ > 0 ? count_ : 0); }

private:
    cups_job_t* jobs_ = nullptr;
    int count_ = 0;
    bool failed_ = false;
};

ipp_t* jobRequest(const QString& queue, int jobId) {
    // Asks, as the current user, for only the job-state attribute of one job on the queue's local
    // URI.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 localPrinterUri(queue.toUtf8()).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    static const char* const wanted[] = {"job-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  wanted);
    return request;
}

// What the job's printer says at the moment, as the check before a job reads it.
void addPrinterState(const QString& queue, SpoolerJobStatus& status) {
    const PrinterState printer = readPrinterState(queue);
    // Without a known queue state the status keeps its printer fields as constructed.
    if (printer.reach != PrinterState::Reach::Known)
        return;
    status.printerStopped = printer.queue == PrinterState::Queue::Stopped;
    // "none" means no reason and is left out.
    for (const QString& reason : printer.reasons)
        if (reason != u"none")
            status.printerReasons.append(reason);
    status.printerMessage = printer.message;
}

class CupsSpoolerJobs : public SpoolerJobs {
public:
    std::optional<int> highestJobId(const QString& queue) override {
        const JobList jobs(queue);
        if (jobs.failed())
            return std::nullopt;
        // An empty queue gives 0, so any job id above it is new; only a failed list gives nothing.
        int highest = 0;
        for (const cups_job_t& job : jobs)
            highest = std::max(highest, job.id);
        return highest;
    }

    std::optional<int> newestJobAbove(const QString& queue, int above,
                                      const QString& title) override {
        const JobList jobs(queue);
        if (jobs.failed())
            return std::nullopt;
        const QByteArray wanted = title.toUtf8();
        int newest = 0;
        // A job must be newer than the baseline and carry exactly the title's UTF-8 bytes; jobs
        // without a title are skipped.
        for (const cups_job_t& job : jobs)
            if (job.id > above && job.id > newest && job.title && wanted == job.title)
                newest = job.id;
        // 0 means the job is not there yet, and spoolAndIdentify keeps polling.
        return newest;
    }

    SpoolerJobStatus jobStatus(const QString& queue, int jobId) override {
        SpoolerJobStatus status;
        // cupsDoRequest takes ownership of the request built by jobRequest.
        const IppMessage answer(cupsDoRequest(CUPS_HTTP_DEFAULT, jobRequest(queue, jobId), "/"));
        const ipp_status_t result = cupsLastError();
        // A job the spooler no longer has is Gone rather than unknown.
        if (result == IPP_STATUS_ERROR_NOT_FOUND) {
            status.state = SpoolerJobState::Gone;
            return status;
        }
        // Any other failure leaves the status as constructed, without the printer's state.
        if (!answer || result > IPP_STATUS_OK_EVENTS_COMPLETE)
            return status;
        if (ipp_attribute_t* state = ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM))
            status.state = stateOf(ippGetInteger(state, 0));
        addPrinterState(queue, status);
        return status;
    }
};

} // namespace

std::unique_ptr<SpoolerJobs> makeSystemSpoolerJobs() {
    return std::make_unique<CupsSpoolerJobs>();
}

#else

std::unique_ptr<SpoolerJobs> makeSystemSpoolerJobs() {
    return nullptr;
}

#endif

QString uniqueJobTitle(const QString& dataFileName) {
    // Counts across all calls in the process; the pid keeps titles of two running stations apart.
    static std::atomic<int> counter{0};
    // The spooler shows the title in its lists: the file's own name comes first, cut short, in
    // plain letters, since the title reaches the spooler in the system's encoding and is matched
    // byte for byte.
    QString base;
    for (const QChar c : QFileInfo(dataFileName).completeBaseName().left(60))
        base += c.unicode() < 128 && (c.isLetterOrNumber() || c == u'-' || c == u'_') ? c : u'_';
    return QStringLiteral("KLB %1 %2-%3")
        .arg(base.isEmpty() ? QStringLiteral("impressao") : base)
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

std::optional<SpooledJob> spoolAndIdentify(SpoolerJobs& jobs, ReportPrintJob job,
                                           const QString& title,
                                           const std::function<void(const ReportPrintJob&)>& spool,
                                           std::chrono::milliseconds wait) {
    const QString queue = job.printerName;
    // Read before spooling, so the new job is the one above this id.
    const std::optional<int> before = jobs.highestJobId(queue);
    // The title set here is what newestJobAbove looks for.
    job.documentName = title;
    spool(job);
    // Without a readable baseline the job is printed but not followed.
    if (!before)
        return std::nullopt;
    // The job is in the queue as soon as the pages are handed over; the short wait covers a
    // spooler that registers it a moment later.
    const QDeadlineTimer deadline(wait);
    for (;;) {
        const std::optional<int> found = jobs.newestJobAbove(queue, *before, title);
        // Pages followed are pageCount times copies, copies under 1 counted as one: 2 pages and 3
        // copies give 6.
        if (found && *found > 0)
            return SpooledJob{queue, *found, title, job.pageCount * std::max(1, job.copies)};
        // The queue is checked at least once even with a zero wait, then every 100 ms until the
        // deadline.
        if (deadline.hasExpired())
            break;
        // Polling blocks the calling thread for the whole wait.
        QThread::msleep(100);
    }
    // A job that never shows up with its title counts as refused by the printer.
    throw PrinterError(QStringLiteral("A impressora \"%1\" recusou o trabalho: ele não chegou à "
                                      "fila de impressão. Confira se a impressora aceita "
                                      "trabalhos e tente novamente.")
                           .arg(queue));
}

} // namespace klb
