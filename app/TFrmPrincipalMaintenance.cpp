// The main window's side of maintenance: the folder timer, the wait window and the end of the
// program that maintenance reaches through the window, and the menu, timer and start-up hooks.
#include "app/SignatureWindow.h"
#include "app/TFrmPrincipal.h"
#include "app/TfrmFuncoes.h"
#include "layouts/TFrmEnviarImagemAssinatura.h"
#include "maintenance/Tfrmsobre.h"
#include "platform/RunFlags.h"

#include <QTimer>

void TFrmPrincipal::setFolderTimerActive(bool active) {
    if (active)
        folderTimer_->start();
    else
        folderTimer_->stop();
}

void TFrmPrincipal::closeWaitWindow() {
    frmFuncoes().closeWindow();
}

void TFrmPrincipal::terminateApplication() {
    klb::requestTermination();
}

void TFrmPrincipal::BaixarLogo(const QString& arquivo, const QString& endereco) {
    klb::assets::BaixarLogo(arquivo, endereco);
}

void TFrmPrincipal::baixarImagensIniciais() {
    klb::assets::fetchStartupImages();
}

void TFrmPrincipal::AtualizaAoFechar() {
    maintenance_.updates().AtualizaAoFechar();
}

void TFrmPrincipal::verificarAtualizacoes() {
    maintenance_.updates().checkForUpdates();
}

void TFrmPrincipal::forcarAtualizacao() {
    maintenance_.updates().forceUpdate();
}

void TFrmPrincipal::testarImpressao(int codigo, int vizinho) {
    maintenance_.tests().runCode(codigo, vizinho);
}

void TFrmPrincipal::mostrarAssinatura() {
    frmEnviarImagemAssinatura().exec();
}

void TFrmPrincipal::abrirAjuda() {
    klb::help::openManual();
}

void TFrmPrincipal::abrirChat() {
    klb::help::openChat();
}

void TFrmPrincipal::mostrarSobre() {
    Tfrmsobre::showAbout(maintenance_.updates(), this);
}

void TFrmPrincipal::imprimirDiretorio() {
    maintenance_.folder().printWatchedFolder();
}
