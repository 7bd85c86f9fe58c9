// The main window's side of the remote client: the controls the remote station reads and
// writes, and the handlers of the search page, the queue and the two credential tabs, which
// hand their work to the station.
#include "app/TFrmPrincipal.h"

#include "app/config/ConfigStore.h"
#include "app/config/PasswordStore.h"
#include "platform/Dialogs.h"
#include "remote/RemoteStation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

namespace {

// These handlers store their setting as soon as the control changes. A settings file that cannot
// be written is reported with the system's reason and not retried; the control keeps its new
// value and the station goes on (they also run while the settings load at start-up).
template <class Handler> void savingAtOnce(Handler&& handler) {
    try {
        handler();
    } catch (const klb::config::ConfigError& error) {
        klb::showError(QString::fromUtf8(error.what()));
    }
}

} // namespace

void TFrmPrincipal::useRemoteSeams(klb::Crontab& crontab, klb::Pause& pause) {
    remote_ = std::make_unique<klb::RemoteStation>(*this, windowJobs_, crontab, pause);
}

// --- handlers ---------------------------------------------------------------------------------

bool TFrmPrincipal::ImprimirAutomatico(int tipo) {
    return remote_->ImprimirAutomatico(tipo);
}

void TFrmPrincipal::executarBuscaAutomatica() {
    remote_->automatic().runUnattended();
}

void TFrmPrincipal::cmdSalvarBuscaClick() {
    remote_->search().cmdSalvarBuscaClick();
}

void TFrmPrincipal::cmdSalvarBuscaAutomaticaClick() {
    remote_->automatic().cmdSalvarBuscaAutomaticaClick();
}

void TFrmPrincipal::IncluirRegistro() {
    remote_->queue().IncluirRegistro();
}

void TFrmPrincipal::ImprimeFila() {
    remote_->queue().CmdImprimirFilaClick();
}

void TFrmPrincipal::removerDaFila() {
    remote_->queue().cmdRemoverDaFilaClick();
}

void TFrmPrincipal::limparFila() {
    remote_->queue().cmdLimparFilaClick();
}

void TFrmPrincipal::cmbARChange() {
    savingAtOnce([this] { remote_->queue().cmbARChange(); });
}

void TFrmPrincipal::chkImpChange() {
    savingAtOnce([this] { remote_->queue().chkImpChange(); });
}

void TFrmPrincipal::SpinQtdChange() {
    savingAtOnce([this] { remote_->queue().SpinQtdChange(); });
}

void TFrmPrincipal::cmbCampoBuscaChange() {
    savingAtOnce([this] { remote_->search().cmbCampoBuscaChange(); });
}

void TFrmPrincipal::chkProcurarMarketplaceChange() {
    savingAtOnce([this] { remote_->search().chkProcurarMarketplaceChange(); });
}

void TFrmPrincipal::optConfirmarAtivacaoChange() {
    remote_->automatic().optConfirmarAtivacaoChange();
}

// --- klb::RemoteWindow ------------------------------------------------------------------------

bool TFrmPrincipal::checked(const char* name) const {
    return control<QCheckBox>(QString::fromLatin1(name))->isChecked();
}

int TFrmPrincipal::searchFieldIndex() const {
    return control<QComboBox>(QStringLiteral("cmbCampoBusca"))->currentIndex();
}

QString TFrmPrincipal::searchFieldText() const {
    return control<QComboBox>(QStringLiteral("cmbCampoBusca"))->currentText();
}

QString TFrmPrincipal::registroText() const {
    return control<QLineEdit>(QStringLiteral("txtRegistro"))->text();
}

void TFrmPrincipal::setRegistroText(const QString& text) {
    control<QLineEdit>(QStringLiteral("txtRegistro"))->setText(text);
}

void TFrmPrincipal::setRegistroEnabled(bool enabled) {
    control<QLineEdit>(QStringLiteral("txtRegistro"))->setEnabled(enabled);
}

void TFrmPrincipal::setStatus(const QString& text, klb::StatusColour colour) {
    statusText_ = text;
    auto* info = control<QLabel>(QStringLiteral("lblInfo"));
    info->setText(klb::withDisplayLineBreaks(text));
    info->setStyleSheet(colour == klb::StatusColour::Red
                            ? QStringLiteral("background-color: red;")
                            : QStringLiteral("background-color: lime;"));
}

bool TFrmPrincipal::searchMarketplace() const {
    return checked("chkProcurarMarketplace");
}

QStringList TFrmPrincipal::queueEntries() const {
    auto* list = control<QListWidget>(QStringLiteral("Lista"));
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    return entries;
}

void TFrmPrincipal::appendQueueEntry(const QString& entry) {
    control<QListWidget>(QStringLiteral("Lista"))->addItem(entry);
}

int TFrmPrincipal::selectedQueueEntry() const {
    // The row under the cursor counts only while it is selected: an emptied selection has no
    // entry to remove.
    auto* list = control<QListWidget>(QStringLiteral("Lista"));
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void TFrmPrincipal::removeQueueEntry(int index) {
    delete control<QListWidget>(QStringLiteral("Lista"))->takeItem(index);
}

void TFrmPrincipal::clearQueue() {
    control<QListWidget>(QStringLiteral("Lista"))->clear();
}

int TFrmPrincipal::printTypeIndex() const {
    return control<QComboBox>(QStringLiteral("cmbAR"))->currentIndex();
}

bool TFrmPrincipal::autoPrint() const {
    return checked("chkImp");
}

int TFrmPrincipal::autoPrintCount() const {
    return control<QSpinBox>(QStringLiteral("SpinQtd"))->value();
}

void TFrmPrincipal::setAutoPrintCount(int count) {
    control<QSpinBox>(QStringLiteral("SpinQtd"))->setValue(count);
}

QString TFrmPrincipal::searchUser() const {
    return control<QLineEdit>(QStringLiteral("txtUsr"))->text();
}

QString TFrmPrincipal::searchPassword() const {
    return control<QLineEdit>(QStringLiteral("txtPwd"))->text();
}

bool TFrmPrincipal::releaseAfterPrint() const {
    return checked("optLiberarAposImpressao");
}

bool TFrmPrincipal::createPostingAfterPrint() const {
    return checked("chkCriarPostagemAposImpressao");
}

QString TFrmPrincipal::automaticUser() const {
    return control<QLineEdit>(QStringLiteral("txtUsrAuto"))->text();
}

QString TFrmPrincipal::automaticPassword() const {
    return control<QLineEdit>(QStringLiteral("txtPwdAuto"))->text();
}

QString TFrmPrincipal::minutesText() const {
    return control<QSpinBox>(QStringLiteral("txtMinutos"))->text();
}

int TFrmPrincipal::automaticPrintType() const {
    return control<QComboBox>(QStringLiteral("cmbTipoImpressaoAutomatica"))->currentIndex();
}

int TFrmPrincipal::automaticOrder() const {
    return control<QComboBox>(QStringLiteral("cmbOrdemImpressaoAutomatica"))->currentIndex();
}

bool TFrmPrincipal::confirmBeforePrint() const {
    return checked("optConfirmarAntesDeImprimir");
}

bool TFrmPrincipal::activationChecked() const {
    return checked("optConfirmarAtivacao");
}

void TFrmPrincipal::setActivationChecked(bool on) {
    control<QCheckBox>(QStringLiteral("optConfirmarAtivacao"))->setChecked(on);
}

bool TFrmPrincipal::newCorreiosModel() const {
    return checked("chkNovosModelos1");
}

bool TFrmPrincipal::printDate() const {
    return checked("chkData");
}

QString TFrmPrincipal::storedPasswordForm(const QString& password) const {
    return klb::config::sealPassword(password);
}
