#pragma once

#include <QDate>
#include <QString>

namespace klb {

// A plain-text record of the station's work for the clerk and for support: what each job
// printed, where it went, and every message box shown. One file a day in the program folder's
// Logs/ ("klb-YYYYMMDD.log"; the dated folders of the unattended run live beside them and are
// left alone). Lines are appended, so earlier entries are never rewritten; a log that cannot be
// written is skipped quietly, because a failed log line must never stop a job.
//
// Logging is off until startJobLog() is called, so code run by tests or tools leaves no files
// behind unless they ask for it.

// How many days of job logs are kept: older day files are removed when the log starts.
inline constexpr int jobLogDaysKept = 30;

// Switches logging on for this run and removes the day files older than `daysKept` days
// (counted back from today on the station's clock).
void startJobLog(int daysKept = jobLogDaysKept);
// Switches logging off again (tests).
void stopJobLog();
bool jobLogActive();

// program folder + "Logs/klb-YYYYMMDD.log" for the given day.
QString jobLogPath(const QDate& day);

// Appends one entry, stamped with the time on the station's clock. A text of several lines
// stays one entry: its further lines are indented.
void logJob(const QString& text);

} // namespace klb
