/*
 * Keeps the fake spooler's job list. receive numbers new pending jobs from nextId, tests change or
 * drop jobs, and the three spooler queries read the list; while unreachable, they return nothing
 * or an empty status.
 */
#include "fakes/FakeSpoolerJobs.h"

namespace klb {

int FakeSpoolerJobs::receive(const QString& queue, const QString& title) {
    // A refused print returns 0 and leaves nextId unchanged.
    if (refuseJobs)
        return 0;
    Job job{queue, nextId++, title, {}};
    job.status.state = SpoolerJobState::Pending;
    jobs.append(job);
    return job.id;
}

FakeSpoolerJobs::Job* FakeSpoolerJobs::find(int id) {
    for (Job& job : jobs)
        if (job.id == id)
            return &job;
    return nullptr;
}

void FakeSpoolerJobs::setState(int id, SpoolerJobState state) {
    if (Job* job = find(id))
        job->status.state = state;
}

void FakeSpoolerJobs::remove(int id) {
    jobs.removeIf([id](const Job& job) { return job.id == id; });
}

std::optional<int> FakeSpoolerJobs::highestJobId(const QString& queue) {
    if (unreachable)
        return std::nullopt;
    // Returns 0 when the queue has no jobs.
    int highest = 0;
    for (const Job& job : jobs)
        if (job.queue == queue)
            highest = std::max(highest, job.id);
    return highest;
}

std::optional<int> FakeSpoolerJobs::newestJobAbove(const QString& queue, int above,
                                                   const QString& title) {
    if (unreachable)
        return std::nullopt;
    int newest = 0;
    for (const Job& job : jobs)
        if (job.queue == queue && job.id > above && job.title == title)
            newest = std::max(newest, job.id);
    return newest;
}

SpoolerJobStatus FakeSpoolerJobs::jobStatus(const QString& queue, int jobId) {
    SpoolerJobStatus status;
    // While unreachable, the status is returned default-constructed.
    if (unreachable)
        return status;
    const Job* job = find(jobId);
    // A removed job and a job on another queue both read as Gone.
    if (!job || job->queue != queue) {
        status.state = SpoolerJobState::Gone;
        return status;
    }
    status = job->status;
    // The printer fields replace whatever the job's own status held.
    status.printerReasons = printerReasons;
    status.printerMessage = printerMessage;
    status.printerStopped = printerStopped;
    return status;
}

} // namespace klb
