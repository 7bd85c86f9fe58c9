#include "app/CommandLine.h"
#include "app/SignatureWindow.h"
#include "app/Station.h"
#include "app/TFrmPrincipal.h"
#include "app/TfrmFuncoes.h"
#include "platform/RunFlags.h"
#include "platform/UnattendedRun.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The scheduled run must work where no display exists; that is decided before Qt starts.
    klb::chooseHeadlessPlatformIfNeeded(argc, argv);
    QApplication application(argc, argv);
    // The application title. Qt would append a display name to every window caption, so the
    // title is the application's name instead: the main window's caption stays exactly its own.
    QApplication::setApplicationName(QStringLiteral("Central de Impressão Tarvos"));
    QApplication::setApplicationVersion(QStringLiteral(KLB_VERSION));

    // The windows made after the main window go before the application object does.
    struct SecondaryWindowsOwner {
        ~SecondaryWindowsOwner() {
            destroyFrmEnviarImagemAssinatura();
            destroyFrmFuncoes();
        }
    } secondaryWindowsOwner;
    const klb::CommandLine commandLine = klb::readCommandLine(QApplication::arguments());
    // One unattended run per program folder; its messages go to the day's log.
    klb::UnattendedRun unattended(commandLine.automaticRun);
    if (unattended.anotherRunIsActive())
        return 0;
    // The main window comes first: its creation handler runs before the wait window exists.
    TFrmPrincipal FrmPrincipal;
    // The print path is in place before the creation handler, which may print already.
    klb::Station station(FrmPrincipal);
    FrmPrincipal.FormCreate(commandLine);
    frmFuncoes();
    frmEnviarImagemAssinatura();

    // A one-shot print or the unattended run may have ended the program already.
    if (klb::runFlags().terminateRequested)
        return 0;
    FrmPrincipal.show();
    return application.exec();
}
