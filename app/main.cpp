#include "app/CommandLine.h"
#include "app/QtTranslations.h"
#include "app/SignatureWindow.h"
#include "app/Station.h"
#include "app/TFrmPrincipal.h"
#include "app/TfrmFuncoes.h"
#include "layouts/LeftoverJobFiles.h"
#include "platform/Dialogs.h"
#include "platform/JobLog.h"
#include "platform/PageBuffers.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "platform/UnattendedRun.h"
#include "platform/UserProgramFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTranslator>
#include <cstdio>

#ifndef KLB_SHARED_PROGRAM_FOLDER
#define KLB_SHARED_PROGRAM_FOLDER ""
#endif

namespace {

QIcon stationIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/klb-%1.png").arg(size), QSize(size, size));
    return icon;
}

// A station installed for every user runs in the user's own program folder. False when that
// folder cannot be made; the user has been told why.
bool useOwnProgramFolder() {
    const QString executableFolder = QCoreApplication::applicationDirPath();
    if (!klb::runsFromSharedInstall(executableFolder, QString::fromUtf8(KLB_SHARED_PROGRAM_FOLDER)))
        return true;
    const QString userFolder = klb::userProgramFolderPath();
    const QString error =
        klb::seedUserProgramFolder(executableFolder, userFolder,
                                   QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!error.isEmpty()) {
        klb::showError(error);
        return false;
    }
    klb::setProgramFolder(userFolder);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Answered before any window system is touched, so they work without a display.
    const QStringList arguments = klb::commandLineArguments(argc, argv);
    if (const auto request = klb::informationRequest(arguments);
        request != klb::InformationRequest::None) {
        std::fputs(klb::informationText(request, QStringLiteral(KLB_VERSION)).toLocal8Bit(),
                   stdout);
        return 0;
    }
    // Qt gets the program name only: the station's arguments are not Qt's options. On Linux that
    // name is "klb" whatever the program was started as: X11 takes it for the instance part of
    // WM_CLASS, by which window managers and docks match the window to its menu entry
    // (StartupWMClass=klb); Qt finds the executable itself through /proc there.
#ifdef Q_OS_LINUX
    char programName[] = "klb";
    char* qtArguments[] = {programName, nullptr};
#else
    char* qtArguments[] = {argv[0], nullptr};
#endif
    int qtArgumentCount = 1;
    // The scheduled run must work where no display exists; that is decided before Qt starts.
    klb::chooseHeadlessPlatformIfNeeded(argc, argv);
    // Page buffers of the PDF and print output stay in the heap (see PageBuffers.h).
    klb::keepPageBuffersInHeap();
    QApplication application(qtArgumentCount, qtArguments);
    // The application title. Qt would append a display name to every window caption, so the
    // title is the application's name instead: the main window's caption stays exactly its own.
    QApplication::setApplicationName(QStringLiteral("Central de Impressão Tarvos"));
    QApplication::setApplicationVersion(QStringLiteral(KLB_VERSION));
    // The menu entry klb.desktop: Wayland compositors and docks match the window to it.
    QApplication::setDesktopFileName(QStringLiteral("klb"));
    // Every window, and the tray icon, which takes the main window's icon.
    QApplication::setWindowIcon(stationIcon());
    QTranslator qtTranslator;
    klb::installQtTranslations(qtTranslator);
    if (!useOwnProgramFolder())
        return 1;
    const klb::CommandLine commandLine = klb::readCommandLine(arguments);
    // The scheduler hands the run's output to nothing; it goes to the day's log, never through a
    // link.
    if (commandLine.automaticRun)
        klb::sendOutputToDayLog();
    // Nothing is written, deleted or logged through a link another user planted in the folder;
    // the unattended run has nobody to show it to.
    if (const QString refused = klb::checkWorkingPaths(); !refused.isEmpty()) {
        if (commandLine.automaticRun)
            std::fputs(qPrintable(refused + QLatin1Char('\n')), stderr);
        else
            klb::showError(refused);
        return 1;
    }
    // One unattended run per program folder; its messages go to the day's log.
    klb::UnattendedRun unattended(commandLine.automaticRun);
    if (unattended.anotherRunIsActive())
        return 0;
    // The day's job log in the program folder's Logs/, old days cleared.
    klb::startJobLog();
    // Shipment data a killed job left in the program folder goes before anything else runs.
    klb::removeLeftoverJobFiles();

    // The windows made after the main window go before the application object does.
    struct SecondaryWindowsOwner {
        ~SecondaryWindowsOwner() {
            destroyFrmEnviarImagemAssinatura();
            destroyFrmFuncoes();
        }
    } secondaryWindowsOwner;
    // The main window comes first: its creation handler runs before the wait window exists.
    TFrmPrincipal FrmPrincipal;
    // The print path is in place before the creation handler, which may print already.
    klb::Station station(FrmPrincipal);
    // Data files still waiting for their spooler jobs when the station last closed.
    station.followHeldJobs();
    FrmPrincipal.FormCreate(commandLine);
    frmFuncoes();
    frmEnviarImagemAssinatura();

    // A one-shot print or the unattended run may have ended the program already.
    if (klb::runFlags().terminateRequested)
        return 0;
    FrmPrincipal.show();
    return application.exec();
}
