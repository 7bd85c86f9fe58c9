#pragma once

#include <QString>
#include <QStringList>

namespace klb {

// What the system's spooler says of one queue, read just before a job: Qt's printer information
// carries neither the queue's state nor the printer's reasons nor the driver's resolution.
struct PrinterState {
    enum class Reach {
        // No spooler to ask (a system without CUPS) or nothing scripted: no check is made.
        Unknown,
        // The spooler does not answer (its service is not running).
        SpoolerDown,
        // The spooler answers but has no queue of that name.
        NoSuchQueue,
        // The fields below are the spooler's.
        Known,
    };
    enum class Queue { Idle, Processing, Stopped };

    Reach reach = Reach::Unknown;
    Queue queue = Queue::Idle;
    bool acceptingJobs = true;
    // The printer's reasons as keywords ("media-empty-error", "cover-open-warning", "none").
    QStringList reasons;
    // The spooler's or the printer's own sentence (printer-state-message), often empty.
    QString message;
    // The driver's default resolution in dots per inch; 0 when the driver does not say.
    int resolution = 0;
    // The driver's default media (e.g. "oe_4x6-label_4x6in"); empty when unknown.
    QString media;
};

// Asks the spooler (the CUPS_SERVER the process was started with, else the system's) about a
// queue. Never waits on anything but the spooler itself; Reach::Unknown where the station was
// built without CUPS.
PrinterState readPrinterState(const QString& queue);

// How much a reason keyword matters before a job.
enum class ReasonWeight {
    // Says nothing to the clerk: "none", "-report" reasons, "paused" (the queue's state says it).
    Ignored,
    // Worth knowing but no reason to hold a job back (toner low, connecting to the printer).
    Warning,
    // The printer cannot print as it is: media empty, cover open, offline...
    Error,
};
ReasonWeight reasonWeight(const QString& reason);

// The clerk's words for one reason keyword, as the end of a sentence about the printer
// ("está sem papel ou etiquetas"); empty for an ignored reason. Reasons the station does not
// know are named by their keyword.
QString reasonText(const QString& reason);

// Everything that should hold a job back on this queue, one phrase each: stopped, not accepting
// jobs, every reason of weight Error. Empty when the queue is ready (or its state unknown).
QStringList printerProblems(const PrinterState& state);

// The clerk's message for a queue that is not ready, naming the printer, every problem and the
// printer's own sentence; empty when printerProblems is.
QString printerProblemText(const QString& printer, const PrinterState& state);

// The message for a spooler that does not answer, naming the printer the job was for.
QString spoolerDownText(const QString& printer);

} // namespace klb
