#include "platform/JobLog.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace klb {
namespace {

bool& active() {
    static bool on = false;
    return on;
}

QString logFolder() {
    return programFolder() + QStringLiteral("Logs");
}

const QString fileNamePattern = QStringLiteral("klb-*.log");

// The day a log file belongs to, read from its name; invalid for any other file.
QDate dayOf(const QString& fileName) {
    static const QRegularExpression name(QStringLiteral("^klb-(\\d{8})\\.log$"));
    const QRegularExpressionMatch match = name.match(fileName);
    return match.hasMatch() ? QDate::fromString(match.captured(1), QStringLiteral("yyyyMMdd"))
                            : QDate();
}

void removeOldLogs(const QDate& today, int daysKept) {
    const QDate oldestKept = today.addDays(-(daysKept - 1));
    const QDir folder(logFolder());
    for (const QString& file : folder.entryList({fileNamePattern}, QDir::Files)) {
        const QDate day = dayOf(file);
        if (day.isValid() && day < oldestKept)
            QFile::remove(folder.filePath(file));
    }
}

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
    return logFolder() + QStringLiteral("/klb-") + day.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

void logJob(const QString& text) {
    if (!active())
        return;
    const QDateTime moment = clock().now();
    QDir().mkpath(logFolder());
    // Append only: what the file holds already stays as it is, even when this write fails
    // half-way.
    QFile file(jobLogPath(moment.date()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(entry(moment, text).toUtf8());
}

} // namespace klb
