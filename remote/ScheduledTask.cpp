/*
 * Schedules or removes the recurring unattended run of the program folder's KLB with the argument
 * ImpressaoAutomatica. CriaTarefa clears the last error and notice, checks the interval and the
 * folder name, then runs schtasks on Windows; elsewhere it makes a user systemd timer when the
 * user's systemd answers, otherwise a crontab line ending in the task marker. Creating a timer
 * also drops an earlier crontab line, and removing clears both. Each failure goes through fail,
 * which stores the message in lastError_; a cron interval rounded to a divisor of the hour leaves
 * notice_.
 */
#include "remote/ScheduledTask.h"

#include "platform/AtomicFile.h"
#include "platform/LogFile.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>

namespace klb {
namespace {

// Ends every crontab line this task writes; isTaskLine recognises the task's lines by it alone, so
// it must stay the last word of the line.
const QString taskMarker = QStringLiteral("# ") + QLatin1String(ScheduledTask::taskName);

// Quoted for the /bin/sh that cron hands every line to. '%' means a line break to cron unless
// it is escaped.
QString shellQuoted(const QString& text) {
    QString quoted = text;
    // Closes the quote, adds an escaped quote and reopens: a'b becomes 'a'\''b'; 50% becomes
    // '50\%'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool isTaskLine(const QString& line) {
    // Trimmed first, so trailing blanks or a carriage return do not hide an entry; a marker in the
    // middle of a line does not count.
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
    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again: a"b becomes "a\"b".
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + unitEscaped(quoted) + QLatin1Char('"');
}

QString unitFile(const QString& suffix) {
    return QLatin1String(ScheduledTask::unitName) + suffix;
}

// A line break ends a crontab entry and a unit file's setting, whatever quoting surrounds it, and
// no other control character belongs in a folder's name: such a name is refused, never written.
bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar character) {
        const char16_t code = character.unicode();
        // C0 controls, DEL, the C1 range and the Unicode line and paragraph separators.
        return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
    });
}

} // namespace

std::optional<QString> SystemCrontab::read() {
    QProcess process;
    process.start(QStringLiteral("crontab"), {QStringLiteral("-l")});
    // A crontab program that cannot start or does not finish within Qt's default wait means there
    // is no cron at all.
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
    // Closing stdin lets crontab see the end of the table; without it waitForFinished would wait
    // out its timeout.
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
    // Trimmed, then a whole number from 10 to 60: " 15 " passes; "5", "61" and "12.5" do not.
    const int value = minutes.trimmed().toInt(&ok);
    return ok && value >= 10 && value <= 60;
}

QStringList ScheduledTask::schtasksArguments(bool remove, const QString& minutes,
                                             const QString& programFolder) {
    // /f skips the confirmation on delete and replaces a task of the same name on create.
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

QString ScheduledTask::crontabLine(int minutes, const QString& programFolder) {
    // Cron mails whatever a job writes, and a station has no mail. The run sends its own output
    // to the day's log (sendOutputToDayLog): a redirection of the shell would make the day folder
    // and append to the log through any link planted in Logs/.
    const QString folder = shellQuoted(programFolder);
    return QStringLiteral("*/%1 * * * * cd %2 && exec %3 ImpressaoAutomatica >/dev/null 2>&1 %4")
        .arg(minutes)
        .arg(folder, shellQuoted(programFolder + QStringLiteral("KLB")), taskMarker);
}

QString ScheduledTask::replaceTaskLine(const QString& table, const QString& line) {
    // A table ending in a line break splits into a last empty piece, dropped here so it does not
    // become a blank line.
    QStringList lines = table.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList kept;
    // Every task line goes, so duplicates collapse into the one appended below.
    for (const QString& existing : lines)
        if (!isTaskLine(existing))
            kept.append(existing);
    if (!line.isEmpty())
        kept.append(line);
    // An empty result stays empty rather than a lone line break, so removing from an empty table
    // leaves it unchanged and nothing is written.
    return kept.isEmpty() ? QString() : kept.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

int ScheduledTask::cronInterval(int minutes) {
    static constexpr int dividers[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60};
    int nearest = dividers[0];
    // Half way between two, the shorter wins: records never wait longer than the clerk asked.
    for (const int divider : dividers)
        if (std::abs(divider - minutes) < std::abs(nearest - minutes))
            nearest = divider;
    return nearest;
}

QString ScheduledTask::serviceUnit(const QString& programFolder) {
    if (hasControlCharacter(programFolder))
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
    // OnActiveSec fires the first run N minutes after the timer starts, OnUnitActiveSec repeats N
    // minutes after each run; AccuracySec=1s keeps systemd from moving runs within its default
    // one-minute window. timers.target starts the enabled timer with the user session.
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
    // A non-empty unitFolder_ takes precedence over the user's systemd unit folder under the
    // config location.
    if (!unitFolder_.isEmpty())
        return unitFolder_;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/systemd/user");
}

int ScheduledTask::systemctl(const QStringList& arguments) const {
    // Returns the exit code; a negative one means the program could not be run, as commandFailure
    // reads it.
    return osActions().runAndWait(QStringLiteral("systemctl"),
                                  QStringList{QStringLiteral("--user")} + arguments);
}

bool ScheduledTask::userSystemdRuns() const {
    // Succeeds only when a user service manager answers, which decides between timer and crontab.
    return systemctl({QStringLiteral("show-environment")}) == 0;
}

bool ScheduledTask::fail(bool remove, const QString& reason) {
    lastError_ = (remove ? QStringLiteral("A Busca Automática Não Foi Desativada: ")
                         : QStringLiteral("A Busca Automática Não Foi Ativada: ")) +
                 reason;
    // Always false, so callers end with "return fail(...)".
    return false;
}

QString ScheduledTask::commandFailure(const QString& program, const QStringList& arguments,
                                      int exitCode) {
    const QString command = (QStringList{program} + arguments).join(QLatin1Char(' '));
    if (exitCode < 0)
        return QStringLiteral("o comando \"") + command +
               QStringLiteral("\" não pôde ser executado (programa não encontrado).");
    // For instance: o comando "schtasks /delete /tn <name> /f" falhou (código 1).
    return QStringLiteral("o comando \"") + command + QStringLiteral("\" falhou (código ") +
           QString::number(exitCode) + QStringLiteral(").");
}

bool ScheduledTask::CriaTarefa(bool remove, const QString& minutes) {
    lastError_.clear();
    notice_.clear();
    // Removal skips both checks, so a task can be removed even with a bad interval or folder name.
    if (!remove && !validMinutes(minutes))
        return fail(remove, QStringLiteral("o intervalo deve ser um número inteiro de 10 a 60 "
                                           "minutos."));
    if (!remove && hasControlCharacter(programFolder()))
        return fail(remove, QStringLiteral("o nome da pasta do programa (%1) tem uma quebra de "
                                           "linha ou outro caractere de controle, que o "
                                           "agendador não aceita. Instale o KLB numa pasta de "
                                           "nome simples e salve de novo.")
                                .arg(logValue(QDir::toNativeSeparators(programFolder()))));
    if (system_ == System::Windows) {
        const QStringList arguments = schtasksArguments(remove, minutes.trimmed(), programFolder());
        const int exitCode = osActions().runAndWait(QStringLiteral("schtasks"), arguments);
        // A task that is not there has nothing to delete: that is no failure.
        if (exitCode == 0 || (remove && exitCode > 0))
            return true;
        return fail(remove, commandFailure(QStringLiteral("schtasks"), arguments, exitCode) +
                                QStringLiteral("\rO Agendador de Tarefas do Windows precisa estar "
                                               "ativo, e o usuário precisa poder criar tarefas."));
    }
    // Valid when creating; on removal it may be 0, which updateCrontab only carries through.
    const int interval = minutes.trimmed().toInt();
    if (remove || !userSystemdRuns()) {
        // Whatever was made before, by either mechanism, goes.
        if (remove && !removeTimer())
            return false;
        return updateCrontab(remove, interval);
    }
    // Short-circuit: a failed timer leaves the crontab as it was; a working timer then drops any
    // earlier cron line so the run is not scheduled twice.
    return createTimer(interval) && updateCrontab(true, 0);
}

bool ScheduledTask::createTimer(int minutes) {
    const QString service = serviceUnit(programFolder());
    if (!QDir().mkpath(userUnitFolder()))
        return fail(false, QStringLiteral("não foi possível criar a pasta ") + userUnitFolder() +
                               QLatin1Char('.'));
    const QString folder = userUnitFolder() + QLatin1Char('/');
    for (const auto& [name, text] :
         {std::pair{unitFile(QStringLiteral(".service")), service},
          std::pair{unitFile(QStringLiteral(".timer")), timerUnit(minutes)}}) {
        const QString failure = writeFileAtomically(folder + name, text.toUtf8());
        if (!failure.isEmpty())
            return fail(false, failure);
    }
    const QString timer = unitFile(QStringLiteral(".timer"));
    // Makes systemd read the new files; its result is not checked, the enable and restart below
    // are.
    systemctl({QStringLiteral("daemon-reload")});
    // A timer that already runs keeps its old interval until it is restarted.
    for (const QString& verb : {QStringLiteral("enable"), QStringLiteral("restart")}) {
        // Built here rather than through systemctl() so the failure message can show the full
        // command.
        const QStringList arguments{QStringLiteral("--user"), verb, timer};
        const int exitCode = osActions().runAndWait(QStringLiteral("systemctl"), arguments);
        if (exitCode != 0)
            return fail(false, commandFailure(QStringLiteral("systemctl"), arguments, exitCode) +
                                   QStringLiteral("\rVeja o motivo com: systemctl --user status ") +
                                   timer);
    }
    return true;
}

bool ScheduledTask::removeTimer() {
    const QString folder = userUnitFolder() + QLatin1Char('/');
    const QString timer = folder + unitFile(QStringLiteral(".timer"));
    const QString service = folder + unitFile(QStringLiteral(".service"));
    // Nothing made before: no systemctl call is needed.
    if (!QFile::exists(timer) && !QFile::exists(service))
        return true;
    // Stops and disables the timer; its result is ignored, as only the files left behind count as
    // failure.
    systemctl(
        {QStringLiteral("disable"), QStringLiteral("--now"), unitFile(QStringLiteral(".timer"))});
    for (const QString& path : {timer, service})
        if (QFile::exists(path) && !QFile::remove(path))
            return fail(true, QStringLiteral("não foi possível apagar ") + path +
                                  QStringLiteral("; apague-o e salve de novo."));
    // Makes systemd forget the removed units.
    systemctl({QStringLiteral("daemon-reload")});
    return true;
}

bool ScheduledTask::updateCrontab(bool remove, int minutes) {
    const std::optional<QString> table = crontab_.read();
    // Only an unreadable crontab ends here; an empty table is a readable one.
    if (!table) {
        // No cron at all: there is no line to remove, and nothing else to schedule with.
        if (remove)
            return true;
        return fail(false, QStringLiteral("este computador não tem agendador de tarefas para o "
                                          "usuário (nem o systemd do usuário nem o cron).\r"
                                          "Instale o cron (no Debian e no Ubuntu: sudo apt "
                                          "install cron) ou entre numa sessão gráfica com o "
                                          "systemd do usuário, e salve de novo."));
    }
    // From the systemd path this is called with remove and 0, so no interval is rounded and no
    // notice is left.
    const int interval = remove ? minutes : cronInterval(minutes);
    const QString line = remove ? QString() : crontabLine(interval, programFolder());
    const QString updated = replaceTaskLine(*table, line);
    // The table is written only when it changed, so repeating a save or a removal does not call
    // crontab again.
    if (updated != *table && !crontab_.write(updated))
        return fail(remove, QStringLiteral("o comando \"crontab -\" não aceitou a tabela do "
                                           "usuário.\rVeja se o usuário pode usar o cron "
                                           "(/etc/cron.allow e /etc/cron.deny) e salve de novo."));
    // Example: 25 is rounded to 20, and the notice says 20 instead of 25.
    if (interval != minutes)
        notice_ = QStringLiteral("O cron só repete a busca automática em intervalos que dividem "
                                 "a hora: ela vai rodar a cada %1 minutos, não a cada %2.")
                      .arg(interval)
                      .arg(minutes);
    return true;
}

} // namespace klb
