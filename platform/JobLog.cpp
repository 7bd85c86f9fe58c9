/*
 * Writes the day-stamped job log below the program folder through the log file helpers. It also
 * prunes old day files when logging starts. A process-wide flag gates logJob. startJobLog must run
 * first, because it also sets the cutoff day that the pruning filter reads.
 */
#include "platform/JobLog.h"

#include "platform/Clock.h"
#include "platform/LogFile.h"
#include "platform/ProgramFolder.h"

#include <QRegularExpression>

namespace klb {
namespace {

bool& active() {
    static bool on = false;
    return on;
}

const QString logFolder = QStringLiteral("Logs");

QString logFileName(const QDate& day) {
    return QStringLiteral("klb-") + day.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

// The day a log file belongs to, read from its name; invalid for any other file.
QDate dayOf(const QString& fileName) {
    static const QRegularExpression name(QStringLiteral("^klb-(\\d{8})\\.log$"));
    const QRegularExpressionMatch match = name.match(fileName);
    return match.hasMatch() ? QDate::fromString(match.captured(1), QStringLiteral("yyyyMMdd"))
                            : QDate();
}

// The cutoff is kept in a static because removeLogFiles takes a plain function pointer, which has
// no context to carry it to isOldLog.
QDate& oldestKept() {
    static QDate day;
    return day;
}

bool isOldLog(const QString& fileName) {
    const QDate day = dayOf(fileName);
    return day.isValid() && day < oldestKept();
}

void removeOldLogs(const QDate& today, int daysKept) {
    // With daysKept 30, the cutoff is today minus 29 days, so today's file and the 29 before it
    // stay.
    oldestKept() = today.addDays(-(daysKept - 1));
    removeLogFiles(logFolder, &isOldLog);
}

// Turns CRLF and lone CR into LF, trims both ends and indents each further line by four spaces:
// "a\r\nb" at 09:05:00 becomes "09:05:00 a", then a new line "    b", then a final line break.
QString entry(const QDateTime& moment, const QString& text) {
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body = body.trimmed();
    body.replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    return moment.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + body +
           QLatin1Char('\n');
}

} // namespace

void startJobLog(int daysKept) {
    active() = true;
    removeOldLogs(clock().today(), daysKept);
}

void stopJobLog() {
    active() = false;
}

bool jobLogActive() {
    return active();
}

QString jobLogPath(const QDate& day) {
    return programFolder() + logFolder + QLatin1Char('/') + logFileName(day);
}

void logJob(const QString& text) {
    if (!active())
        return;
    // The file is named by this moment's date, so an entry written after midnight goes into the
    // next day's file.
    const QDateTime moment = clock().now();
    // Append only: what the file holds already stays as it is, even when this write fails
    // half-way.
    appendToLogFile(logFolder, logFileName(moment.date()), entry(moment, text).toUtf8());
}

} // namespace klb
