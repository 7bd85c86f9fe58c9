#include "app/CommandLine.h"
#include "app/TFrmPrincipal.h"
#include "app/TfrmFuncoes.h"
#include "app/config/ProcessFlags.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KLB"));
    QApplication::setApplicationDisplayName(QStringLiteral("Central de Impressão Tarvos"));
    QApplication::setApplicationVersion(QStringLiteral(KLB_VERSION));

    // The main window comes first: its creation handler runs before the wait window exists.
    struct WaitWindowOwner {
        ~WaitWindowOwner() { destroyFrmFuncoes(); }
    } waitWindowOwner;
    TFrmPrincipal FrmPrincipal;
    FrmPrincipal.FormCreate(klb::readCommandLine(QApplication::arguments()));
    frmFuncoes();
    // The signature window is created here once it is wired in.

    // A one-shot print or the unattended run may have ended the program already.
    if (klb::runFlags().terminateRequested)
        return 0;
    FrmPrincipal.show();
    return application.exec();
}
