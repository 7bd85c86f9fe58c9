#include "remote/ScheduledTask.h"

#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QProcess>

namespace klb {
namespace {

const QString taskMarker = QStringLiteral("# ") + QLatin1String(ScheduledTask::taskName);

// Quoted for the /bin/sh that cron hands every line to. '%' means a line break to cron unless
// it is escaped.
QString shellQuoted(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool isTaskLine(const QString& line) {
    return line.trimmed().endsWith(taskMarker);
}

} // namespace

std::optional<QString> SystemCrontab::read() {
    QProcess process;
    process.start(QStringLiteral("crontab"), {QStringLiteral("-l")});
    if (!process.waitForStarted() || !process.waitForFinished())
        return std::nullopt;
    if (process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    // "no crontab for <user>" comes with exit code 1: an empty table.
    if (process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool SystemCrontab::write(const QString& table) {
    QProcess process;
    process.start(QStringLiteral("crontab"), {QStringLiteral("-")});
    if (!process.waitForStarted())
        return false;
    process.write(table.toUtf8());
    process.closeWriteChannel();
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

ScheduledTask::ScheduledTask(Crontab& crontab, System system)
    : crontab_(crontab), system_(system) {}

ScheduledTask::System ScheduledTask::currentSystem() {
#ifdef Q_OS_WIN
    return System::Windows;
#else
    return System::Unix;
#endif
}

bool ScheduledTask::validMinutes(const QString& minutes) {
    bool ok = false;
    const int value = minutes.trimmed().toInt(&ok);
    return ok && value >= 10 && value <= 60;
}

QStringList ScheduledTask::schtasksArguments(bool remove, const QString& minutes,
                                             const QString& programFolder) {
    const QString name = QLatin1String(taskName);
    if (remove)
        return {QStringLiteral("/delete"), QStringLiteral("/tn"), name, QStringLiteral("/f")};
    // Program and argument travel as one value of /tr, the way the Task Scheduler stores it.
    return {QStringLiteral("/create"),
            QStringLiteral("/sc"),
            QStringLiteral("minute"),
            QStringLiteral("/mo"),
            minutes,
            QStringLiteral("/tn"),
            name,
            QStringLiteral("/tr"),
            QDir::toNativeSeparators(programFolder) + QStringLiteral("KLB.exe ImpressaoAutomatica"),
            QStringLiteral("/f")};
}

QString ScheduledTask::crontabLine(int minutes, const QString& program) {
    return QStringLiteral("*/%1 * * * * %2 ImpressaoAutomatica %3")
        .arg(minutes)
        .arg(shellQuoted(program), taskMarker);
}

QString ScheduledTask::replaceTaskLine(const QString& table, const QString& line) {
    QStringList lines = table.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList kept;
    for (const QString& existing : lines)
        if (!isTaskLine(existing))
            kept.append(existing);
    if (!line.isEmpty())
        kept.append(line);
    return kept.isEmpty() ? QString() : kept.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool ScheduledTask::CriaTarefa(bool remove, const QString& minutes) {
    if (!remove && !validMinutes(minutes))
        return false;
    if (system_ == System::Windows) {
        osActions().runAndWait(QStringLiteral("schtasks"),
                               schtasksArguments(remove, minutes.trimmed(), programFolder()));
        return true;
    }
    return updateCrontab(remove, minutes.trimmed().toInt());
}

bool ScheduledTask::updateCrontab(bool remove, int minutes) {
    const std::optional<QString> table = crontab_.read();
    if (!table)
        return false;
    const QString line =
        remove ? QString() : crontabLine(minutes, programFolder() + QStringLiteral("KLB"));
    const QString updated = replaceTaskLine(*table, line);
    if (updated == *table)
        return true;
    return crontab_.write(updated);
}

} // namespace klb
