// The main window's side of maintenance: the settings self-update, test prints and folder
// printing read from its controls, and the menu, timer and start-up hooks that reach them.
#include "app/SignatureWindow.h"
#include "app/TFrmPrincipal.h"
#include "app/TfrmFuncoes.h"
#include "app/config/ProcessFlags.h"
#include "layouts/TFrmEnviarImagemAssinatura.h"
#include "maintenance/Tfrmsobre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

QString TFrmPrincipal::thermalPrinter() const {
    return control<QComboBox>(QStringLiteral("lst_impzebra"))->currentText();
}

bool TFrmPrincipal::noAutomaticUpdates() const {
    return control<QCheckBox>(QStringLiteral("chkNaoVerificarAtualizacoes"))->isChecked();
}

QString TFrmPrincipal::lastUpdateCheck() const {
    return control<QLineEdit>(QStringLiteral("txtDtaUltAtu"))->text();
}

void TFrmPrincipal::setLastUpdateCheck(const QString& date) {
    control<QLineEdit>(QStringLiteral("txtDtaUltAtu"))->setText(date);
}

bool TFrmPrincipal::folderPrintingOn() const {
    return control<QCheckBox>(QStringLiteral("chkImpDirPer"))->isChecked();
}

QString TFrmPrincipal::folderPrintingPath() const {
    return control<QLineEdit>(QStringLiteral("txtImpDirPer"))->text();
}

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
    maintenance_.updates().mnuAjudaVerificarAtualizacoesClick();
}

void TFrmPrincipal::forcarAtualizacao() {
    maintenance_.updates().mnuForcarAtualizacaoClick();
}

void TFrmPrincipal::testarImpressao(int codigo, int vizinho) {
    maintenance_.tests().testarImpressao(codigo, vizinho);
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
    maintenance_.folder().ImpPerDirTimer();
}
