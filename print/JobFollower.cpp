/*
 * Follows the spooler jobs of the held data files until every job is final, then settles each
 * entry, reporting to the job log and the News callback along the way. checkOnce is the single way
 * in: it first sends record-less held files to Falhas, then calls look on every entry from
 * heldEntries. look asks the spooler about each job, announces the entry once and reports failures
 * and printer hold-ups while jobs still run. Once all jobs are final, it releases or fails the
 * entry under the program-folder lock. The sets and map keyed by record path keep repeated timer
 * ticks from repeating messages.
 */
#include "print/JobFollower.h"

#include "platform/JobLog.h"
#include "platform/LogFile.h"
#include "platform/ProgramFolderLock.h"
#include "print/PrinterLayer.h"
#include "print/PrinterState.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace klb {

// Only called for final states other than Completed. Every state not named here is read as a job
// that left the queue unfinished.
QString failedJobText(SpoolerJobState state, const QString& queue, int jobId) {
    switch (state) {
    case SpoolerJobState::Canceled:
        return QStringLiteral("O trabalho %1 foi cancelado na fila da impressora \"%2\".")
            .arg(jobId)
            .arg(queue);
    case SpoolerJobState::Aborted:
        return QStringLiteral("O trabalho %1 foi abortado na fila da impressora \"%2\": a "
                              "impressora não o concluiu.")
            .arg(jobId)
            .arg(queue);
    default:
        return QStringLiteral("O trabalho %1 sumiu da fila da impressora \"%2\" antes de ser "
                              "concluído; não se sabe se foi impresso.")
            .arg(jobId)
            .arg(queue);
    }
}

// Empty unless the job is Stopped, the printer is stopped, or any reason weighs as an Error.
// Reasons whose texts are the same are listed once, and the printer's own message is added after
// them.
QString printerHoldUpText(const QString& queue, const SpoolerJobStatus& status) {
    const bool errorReason =
        std::any_of(status.printerReasons.begin(), status.printerReasons.end(),
                    [](const QString& r) { return reasonWeight(r) == ReasonWeight::Error; });
    if (status.state != SpoolerJobState::Stopped && !status.printerStopped && !errorReason)
        return {};
    // The reasons in the clerk's words, then what the printer itself says.
    QStringList causes;
    for (const QString& reason : status.printerReasons) {
        const QString text = reasonText(reason);
        if (!text.isEmpty() && !causes.contains(text))
            causes.append(text);
    }
    QString told = QStringLiteral("Impressora \"%1\" parada").arg(queue);
    if (!causes.isEmpty())
        told += QStringLiteral(": ") + causes.join(QStringLiteral(", "));
    told += u'.';
    const QString message = status.printerMessage.trimmed();
    if (!message.isEmpty())
        told += QStringLiteral(" Mensagem da impressora: ") + message;
    return told;
}

// Each tick looks again, and the timer stops itself once nothing stays open. The interval starts
// at 2000 ms.
JobFollower::JobFollower(News news) : news_(std::move(news)) {
    timer_.setInterval(2000);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (!checkOnce())
            timer_.stop();
    });
}

// Every text goes to the job log, including texts that are not alerts; the callback is optional.
void JobFollower::tell(const QString& text, bool alert) {
    logJob(text);
    if (news_)
        news_(text, alert);
}

// The first look runs at once, and the timer starts only if an entry is still open.
void JobFollower::follow() {
    if (checkOnce())
        timer_.start();
}

bool JobFollower::checkOnce() {
    SpoolerJobs* jobs = printerLayer().spoolerJobs();
    // With no spooler access, the result is false. During a look already in progress, it returns
    // true, so a nested call does nothing while the timer keeps running.
    if (!jobs || looking_)
        return looking_;
    looking_ = true;
    const auto done = qScopeGuard([this] { looking_ = false; });
    settleUnrecordedFiles();
    bool open = false;
    for (const HeldEntry& entry : heldEntries())
        open = look(entry, *jobs) == Verdict::Open || open;
    return open;
}

// A file left in the holding folder without its record cannot be followed; nobody knows whether
// it printed, so it goes where failures go, and the clerk is told.
void JobFollower::settleUnrecordedFiles() {
    // Jobs put files there under this lock: none is between moving a file and writing its record.
    ProgramFolderLock lock;
    // A zero wait means a busy lock just skips this pass; the next tick tries again.
    if (lock.acquire(std::chrono::milliseconds(0)) == ProgramFolderLock::Result::TimedOut)
        return;
    for (const QString& file : unrecordedHeldFiles()) {
        const QString cause =
            QStringLiteral("O arquivo de dados %1 ficou na pasta EmImpressao sem o registro dos "
                           "seus trabalhos de impressão; não se sabe se foi impresso.")
                .arg(QFileInfo(file).fileName());
        const QString where = failUnrecordedFile(file, cause);
        // A file that could not be moved is not told and is tried again at the next look.
        if (where == file)
            continue;
        tell(cause + u'\n' +
                 QStringLiteral("Ele foi guardado em %1: confira as etiquetas antes de "
                                "imprimi-lo de novo.")
                     .arg(QDir::toNativeSeparators(where)),
             true);
    }
}

JobFollower::Verdict JobFollower::look(const HeldEntry& entry, SpoolerJobs& jobs) {
    const QString& key = entry.recordPath;
    // An entry already failed here whose file could not be moved is not asked about again.
    if (settled_.contains(key))
        return Verdict::Failed;
    std::vector<SpoolerJobStatus> statuses;
    for (const HeldJob& job : entry.jobs) {
        statuses.push_back(jobs.jobStatus(entry.queue, job.id));
        // A spooler that cannot be asked decides nothing.
        if (statuses.back().state == SpoolerJobState::Unknown) {
            if (!unanswered_.contains(key)) {
                unanswered_.insert(key);
                tell(QStringLiteral("A fila da impressora \"%1\" não responde; o trabalho será "
                                    "conferido de novo.")
                         .arg(entry.queue),
                     false);
            }
            return Verdict::Open;
        }
    }
    if (!announced_.contains(key)) {
        announced_.insert(key);
        tell(
            QStringLiteral("Enviado para %1: %2 %3")
                .arg(entry.queue)
                .arg(entry.pageCount())
                .arg(entry.pageCount() == 1 ? QStringLiteral("página") : QStringLiteral("páginas")),
            false);
    }
    bool allFinal = true;
    std::vector<int> failedIds;
    QStringList failures;
    QString holdUp;
    // For example, jobs that are Completed, Canceled and still printing give allFinal false and
    // one failed id. The cancellation is told once, and the file waits. The hold-up text comes
    // from the first unfinished job that has one.
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        const SpoolerJobState state = statuses[i].state;
        allFinal = allFinal && isFinalState(state);
        if (isFinalState(state) && state != SpoolerJobState::Completed) {
            failedIds.push_back(entry.jobs[i].id);
            failures.append(failedJobText(state, entry.queue, entry.jobs[i].id));
        } else if (!isFinalState(state) && holdUp.isEmpty()) {
            holdUp = printerHoldUpText(entry.queue, statuses[i]);
        }
    }
    if (!allFinal) {
        if (!failures.isEmpty() && !failureTold_.contains(key)) {
            failureTold_.insert(key);
            tell(failures.join(u'\n') +
                     QStringLiteral("\nO arquivo de dados fica guardado até os outros trabalhos "
                                    "terminarem."),
                 true);
        }
        // A hold-up is told again only when its text differs from the last one told for this
        // entry.
        if (!holdUp.isEmpty() && lastReason_[key] != holdUp) {
            lastReason_[key] = holdUp;
            tell(holdUp, false);
        }
        return Verdict::Open;
    }
    // Another process of this program folder may be settling the same entry.
    ProgramFolderLock lock;
    if (lock.acquire(std::chrono::milliseconds(0)) == ProgramFolderLock::Result::TimedOut)
        return Verdict::Open;
    // A record already gone means another process settled the entry.
    if (!QFileInfo::exists(key))
        return Verdict::Completed;
    if (failedIds.empty()) {
        releaseHeldEntry(entry);
        tell(QStringLiteral("Concluído na fila"), false);
        return Verdict::Completed;
    }
    settleFailed(entry, failedIds, failures.join(u'\n'));
    return Verdict::Failed;
}

void JobFollower::settleFailed(const HeldEntry& entry, const std::vector<int>& failedIds,
                               const QString& cause) {
    // The key is marked before the attempt, so a record left behind by a failed move makes later
    // looks return Failed without telling again.
    settled_.insert(entry.recordPath);
    const QString where = failHeldEntry(entry, failedIds, cause);
    const QString note =
        where == entry.dataFile
            ? QStringLiteral("O arquivo de dados continua em %1.")
            : QStringLiteral("O arquivo de dados foi guardado em %1 com os registros que não "
                             "foram impressos.");
    tell(cause + u'\n' + note.arg(QDir::toNativeSeparators(where)), true);
}

} // namespace klb
