/*
 * Routes operating-system actions through a replaceable global: osActions returns the installed
 * replacement, or else one static QtOsActions backed by QDesktopServices and QProcess.
 */
#include "platform/OsActions.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace klb {
namespace {
OsActions* current = nullptr;
}

OsActions& osActions() {
    static QtOsActions real;
    return current ? *current : real;
}

void setOsActions(OsActions* replacement) {
    current = replacement;
}

bool QtOsActions::openDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtOsActions::openUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url));
}

bool QtOsActions::startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

int QtOsActions::runAndWait(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return -1;
    // Waits with no time limit; a crashed program gives -1 like one that never started, otherwise
    // its exit code is returned.
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace klb
