#pragma once

#include "print/SpoolerJobs.h"

#include <QList>
#include <QString>

namespace klb {

// A spooler for tests: every print a FakePrinterLayer hands over becomes a job here (unless the
// queue refuses it), numbered on from nextId; tests move the jobs on with setState or make them
// disappear with remove, and can make the spooler unreachable.
class FakeSpoolerJobs : public SpoolerJobs {
public:
    struct Job {
        QString queue;
        int id = 0;
        QString title;
        SpoolerJobStatus status;
    };

    QList<Job> jobs;
    int nextId = 1;
    // Prints handed over make no job (a queue that rejects jobs).
    bool refuseJobs = false;
    // Every question fails as with a scheduler that is not running.
    bool unreachable = false;
    // The printer's state every job reports, whatever its own.
    QStringList printerReasons;
    QString printerMessage;
    bool printerStopped = false;

    // What a print handed over becomes; returns its number (0 when refused).
    int receive(const QString& queue, const QString& title);
    void setState(int id, SpoolerJobState state);
    // The spooler forgets the job.
    void remove(int id);
    // The job of that number (nullptr when none).
    Job* find(int id);

    std::optional<int> highestJobId(const QString& queue) override;
    std::optional<int> newestJobAbove(const QString& queue, int above,
                                      const QString& title) override;
    SpoolerJobStatus jobStatus(const QString& queue, int jobId) override;
};

} // namespace klb
