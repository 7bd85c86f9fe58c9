#include "platform/UnattendedRun.h"

#include "platform/Clock.h"
#include "platform/LogFile.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace klb {
namespace {

bool unattendedActive = false;

QString buttonName(const Message& message, int index) {
    return index >= 0 && index < message.buttons.size() ? message.buttons.at(index)
                                                        : QStringLiteral("-");
}

// QLockFile records the application's name and takes a lock over when the holder's process
// bears another name (a process id used again). The station's name is its title, not its
// executable's, so the lock is taken under the executable's name, which is what a second run
// finds running.
bool takeLock(QLockFile& lock) {
    const QString title = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(
        QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    const bool taken = lock.tryLock(0);
    QCoreApplication::setApplicationName(title);
    return taken;
}

} // namespace

bool chooseHeadlessPlatformIfNeeded(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (argc < 2 || std::strcmp(argv[1], unattendedArgument) != 0)
        return false;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return false;
#endif
}

QString dayLogFolder() {
    return QStringLiteral("Logs/") + clock().today().toString(QStringLiteral("ddMMyyyy"));
}

bool makeDayLogFolder() {
    return makeLogFolder(dayLogFolder());
}

QString dayLogPath(const QString& fileName) {
    return programFolder() + dayLogFolder() + QLatin1Char('/') + fileName;
}

QString unattendedLogPath() {
    return dayLogPath(QStringLiteral("ImpressaoAutomatica.log"));
}

void appendToUnattendedLog(const QString& text) {
    appendToDayLog(QStringLiteral("ImpressaoAutomatica.log"), text);
}

void appendToDayLog(const QString& fileName, const QString& text) {
    QString entry = clock().now().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') +
                    QString::number(QCoreApplication::applicationPid()) + QLatin1Char(' ');
    // Continuation lines are indented, so every entry starts with its time.
    entry += withDisplayLineBreaks(text).replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    appendToLogFile(dayLogFolder(), fileName, (entry + QLatin1Char('\n')).toUtf8());
}

void sendOutputToDayLog() {
    const int log = openLogFile(dayLogFolder(), QStringLiteral("ImpressaoAutomatica.log"));
    if (log < 0)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    ::close(log);
}

int LoggingDialogs::show(const Message& message) {
    const int answer =
        message.unattendedButton >= 0 ? message.unattendedButton : message.defaultButton;
    // The text may carry what a server or a file name said: one value, never lines of its own.
    QString entry = message.caption + QLatin1Char(' ') + logValue(message.text);
    if (message.buttons.size() > 1)
        entry += QStringLiteral("\n[") + message.buttons.join(QStringLiteral("/")) +
                 QStringLiteral("] -> ") + buttonName(message, answer);
    appendToUnattendedLog(entry);
    return answer;
}

UnattendedRun::UnattendedRun(bool active) : active_(active) {
    if (!active_)
        return;
    lock_ = std::make_unique<QLockFile>(lockPath());
    // A run may print for longer than any fixed age; only a holder that is gone makes the
    // lock stale.
    lock_->setStaleLockTime(0);
    if (!takeLock(*lock_)) {
        blocked_ = true;
        appendToUnattendedLog(QStringLiteral("Busca automática não iniciada: outra execução "
                                             "ainda está em andamento nesta pasta (") +
                              logValue(lockPath()) + QLatin1Char(')'));
        return;
    }
    unattendedActive = true;
    previousDialogs_ = dialogsReplacement();
    setDialogs(&logging_);
    appendToUnattendedLog(QStringLiteral("Busca automática iniciada"));
}

UnattendedRun::~UnattendedRun() {
    if (!active_ || blocked_)
        return;
    appendToUnattendedLog(QStringLiteral("Busca automática encerrada"));
    setDialogs(previousDialogs_);
    unattendedActive = false;
}

QString UnattendedRun::lockPath() {
    return programFolder() + QStringLiteral("ImpressaoAutomatica.lock");
}

bool isUnattendedRun() {
    return unattendedActive;
}

} // namespace klb
