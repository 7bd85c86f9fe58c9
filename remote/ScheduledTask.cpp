#include "remote/ScheduledTask.h"

#include "platform/AtomicFile.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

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

// A value of a unit file: '%' starts a specifier and '$' a variable unless doubled.
QString unitEscaped(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    escaped.replace(QLatin1Char('$'), QStringLiteral("$$"));
    return escaped;
}

// A quoted word of ExecStart.
QString unitQuoted(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + unitEscaped(quoted) + QLatin1Char('"');
}

QString unitFile(const QString& suffix) {
    return QLatin1String(ScheduledTask::unitName) + suffix;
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
            QLatin1Char('"') + QDir::toNativeSeparators(programFolder) +
                QStringLiteral("KLB.exe\" ImpressaoAutomatica"),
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

QString ScheduledTask::serviceUnit(const QString& programFolder) {
    if (programFolder.contains(QLatin1Char('\n')) || programFolder.contains(QLatin1Char('\r')))
        return QString();
    return QStringLiteral("[Unit]\n"
                          "Description=KLB: busca e impressão automática\n"
                          "\n"
                          "[Service]\n"
                          "Type=oneshot\n"
                          "WorkingDirectory=") +
           unitEscaped(programFolder) + QStringLiteral("\nExecStart=") +
           unitQuoted(programFolder + QStringLiteral("KLB")) +
           QStringLiteral(" ImpressaoAutomatica\n");
}

QString ScheduledTask::timerUnit(int minutes) {
    return QStringLiteral("[Unit]\n"
                          "Description=KLB: busca automática a cada %1 minutos\n"
                          "\n"
                          "[Timer]\n"
                          "OnActiveSec=%1min\n"
                          "OnUnitActiveSec=%1min\n"
                          "AccuracySec=1s\n"
                          "Unit=%2\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=timers.target\n")
        .arg(minutes)
        .arg(unitFile(QStringLiteral(".service")));
}

QString ScheduledTask::userUnitFolder() const {
    if (!unitFolder_.isEmpty())
        return unitFolder_;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/systemd/user");
}

int ScheduledTask::systemctl(const QStringList& arguments) const {
    return osActions().runAndWait(QStringLiteral("systemctl"),
                                  QStringList{QStringLiteral("--user")} + arguments);
}

bool ScheduledTask::userSystemdRuns() const {
    return systemctl({QStringLiteral("show-environment")}) == 0;
}

bool ScheduledTask::CriaTarefa(bool remove, const QString& minutes) {
    if (!remove && !validMinutes(minutes))
        return false;
    if (system_ == System::Windows) {
        osActions().runAndWait(QStringLiteral("schtasks"),
                               schtasksArguments(remove, minutes.trimmed(), programFolder()));
        return true;
    }
    const int interval = minutes.trimmed().toInt();
    if (remove || !userSystemdRuns()) {
        // Whatever was made before, by either mechanism, goes.
        const bool timerGone = !remove || removeTimer();
        return updateCrontab(remove, interval) && timerGone;
    }
    return createTimer(interval) && updateCrontab(true, 0);
}

bool ScheduledTask::createTimer(int minutes) {
    const QString service = serviceUnit(programFolder());
    if (service.isEmpty() || !QDir().mkpath(userUnitFolder()))
        return false;
    const QString folder = userUnitFolder() + QLatin1Char('/');
    if (!writeFileAtomically(folder + unitFile(QStringLiteral(".service")), service.toUtf8())
             .isEmpty() ||
        !writeFileAtomically(folder + unitFile(QStringLiteral(".timer")),
                             timerUnit(minutes).toUtf8())
             .isEmpty())
        return false;
    const QString timer = unitFile(QStringLiteral(".timer"));
    systemctl({QStringLiteral("daemon-reload")});
    // A timer that already runs keeps its old interval until it is restarted.
    return systemctl({QStringLiteral("enable"), timer}) == 0 &&
           systemctl({QStringLiteral("restart"), timer}) == 0;
}

bool ScheduledTask::removeTimer() {
    const QString folder = userUnitFolder() + QLatin1Char('/');
    const QString timer = folder + unitFile(QStringLiteral(".timer"));
    const QString service = folder + unitFile(QStringLiteral(".service"));
    if (!QFile::exists(timer) && !QFile::exists(service))
        return true;
    systemctl(
        {QStringLiteral("disable"), QStringLiteral("--now"), unitFile(QStringLiteral(".timer"))});
    const bool removed = (!QFile::exists(timer) || QFile::remove(timer)) &&
                         (!QFile::exists(service) || QFile::remove(service));
    systemctl({QStringLiteral("daemon-reload")});
    return removed;
}

bool ScheduledTask::updateCrontab(bool remove, int minutes) {
    const std::optional<QString> table = crontab_.read();
    if (!table)
        return remove; // no cron at all: there is no line to remove
    const QString line =
        remove ? QString() : crontabLine(minutes, programFolder() + QStringLiteral("KLB"));
    const QString updated = replaceTaskLine(*table, line);
    if (updated == *table)
        return true;
    return crontab_.write(updated);
}

} // namespace klb
