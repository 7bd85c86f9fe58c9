// The main window's side of the remote client: the status line, the typed record and the queue
// the remote station shows, and the handlers of the search page, the queue and the two
// credential tabs, which hand their work to the station.
#include "app/TFrmPrincipal.h"
#include "ui_TFrmPrincipal.h"

#include "platform/Dialogs.h"
#include "remote/RemoteStation.h"
#include "settings/ConfigStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// These handlers store their setting as soon as the control changes. A settings file that cannot
// be written is reported with the system's reason and not retried; the control keeps its new
// value and the station goes on (they also run while the settings load at start-up).
template <class Handler> void savingAtOnce(Handler&& handler) {
    try {
        handler();
    } catch (const klb::ConfigError& error) {
        klb::showError(QString::fromUtf8(error.what()));
    }
}

} // namespace

void TFrmPrincipal::useRemoteSeams(klb::Crontab& crontab, klb::Pause& pause) {
    remote_ = std::make_unique<klb::RemoteStation>(*this, settings_, windowJobs_, crontab, pause);
}

// --- handlers ---------------------------------------------------------------------------------

bool TFrmPrincipal::ImprimirAutomatico(int tipo) {
    return remote_->ImprimirAutomatico(tipo);
}

void TFrmPrincipal::executarBuscaAutomatica() {
    remote_->automatic().runUnattended();
}

void TFrmPrincipal::cmdSalvarBuscaClick() {
    remote_->search().saveCredentials();
}

void TFrmPrincipal::cmdSalvarBuscaAutomaticaClick() {
    remote_->automatic().saveSettings();
}

void TFrmPrincipal::IncluirRegistro() {
    remote_->queue().IncluirRegistro();
}

void TFrmPrincipal::ImprimeFila() {
    remote_->queue().ImprimeFila();
}

void TFrmPrincipal::removerDaFila() {
    remote_->queue().removeSelected();
}

void TFrmPrincipal::limparFila() {
    remote_->queue().clear();
}

void TFrmPrincipal::cmbARChange() {
    savingAtOnce([this] { remote_->queue().printTypeChanged(); });
}

void TFrmPrincipal::chkImpChange() {
    savingAtOnce([this] { remote_->queue().autoPrintChanged(); });
}

void TFrmPrincipal::SpinQtdChange() {
    savingAtOnce([this] { remote_->queue().autoPrintCountChanged(); });
}

void TFrmPrincipal::cmbCampoBuscaChange() {
    savingAtOnce([this] { remote_->search().searchFieldChanged(); });
}

void TFrmPrincipal::chkProcurarMarketplaceChange() {
    savingAtOnce([this] { remote_->search().marketplaceSearchChanged(); });
}

void TFrmPrincipal::optConfirmarAtivacaoChange() {
    remote_->automatic().activationChanged();
}

// --- klb::RemoteWindow ------------------------------------------------------------------------

QString TFrmPrincipal::registroText() const {
    return ui_->txtRegistro->text();
}

void TFrmPrincipal::setRegistroText(const QString& text) {
    ui_->txtRegistro->setText(text);
}

void TFrmPrincipal::setRegistroEnabled(bool enabled) {
    ui_->txtRegistro->setEnabled(enabled);
}

void TFrmPrincipal::setStatus(const QString& text, klb::StatusColour colour) {
    statusText_ = text;
    auto* info = ui_->lblInfo;
    info->setText(klb::withDisplayLineBreaks(text));
    info->setStyleSheet(colour == klb::StatusColour::Red
                            ? QStringLiteral("background-color: red;")
                            : QStringLiteral("background-color: lime;"));
}

QStringList TFrmPrincipal::queueEntries() const {
    auto* list = ui_->Lista;
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    return entries;
}

void TFrmPrincipal::appendQueueEntry(const QString& entry) {
    ui_->Lista->addItem(entry);
}

int TFrmPrincipal::selectedQueueEntry() const {
    // The row under the cursor counts only while it is selected: an emptied selection has no
    // entry to remove.
    auto* list = ui_->Lista;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void TFrmPrincipal::removeQueueEntry(int index) {
    delete ui_->Lista->takeItem(index);
}

void TFrmPrincipal::clearQueue() {
    ui_->Lista->clear();
}
