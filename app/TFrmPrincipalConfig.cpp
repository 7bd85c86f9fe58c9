// Loading and saving the settings of the main window, and the handlers of the controls that
// save or react as soon as they change. The controls show the settings model (SettingBindings);
// what is left here are the rules that are more than showing a value.
#include "app/TFrmPrincipal.h"
#include "ui_TFrmPrincipal.h"

#include "platform/Dialogs.h"
#include "print/PdfFileName.h"
#include "print/SheetCells.h"
#include "settings/ConfigStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

bool folderExists(const QString& folder) {
    return !folder.isEmpty() && QDir(folder).exists();
}

// The folder dialog opens where the PDF files go: the configured folder or, without one, the
// default. Until the first job makes it, that folder may not exist yet, and a dialog given a
// missing folder would open wherever the process happens to run; the nearest folder above it
// that exists is as close as it can get.
QString pdfChooserStart(const QString& configured) {
    QString folder = klb::pdfOutputFolder(configured);
    while (!folderExists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return QDir::homePath();
        folder = parent;
    }
    return folder;
}

} // namespace

void TFrmPrincipal::LerConfig() {
    ui_->lblUltimaAtualizacao->setVisible(true);
    ui_->txtDtaUltAtu->setVisible(true);

    // The settings saved at once are written back by their handlers when loading changed them,
    // as the controls' own change would.
    const klb::Settings before = settings_.current();
    auto* printers = ui_->lst_impzebra;
    settings_.load(printers->count() > 1 ? printers->itemText(0) : QString());
    // The model takes what the controls can show: an index outside its list is none, a spin
    // value stays within its range.
    view_.readAll();
    const klb::Settings loaded = settings_.current();

    cmbCampoBuscaChange();
    if (loaded.search.autoPrint != before.search.autoPrint)
        chkImpChange();
    if (loaded.search.autoPrintCount != before.search.autoPrintCount)
        SpinQtdChange();
    if (loaded.search.searchMarketplace != before.search.searchMarketplace)
        chkProcurarMarketplaceChange();

    // The laser list's handler runs before the direct-print box is shown, so the stored
    // ImpLaser has the last word; a thermal PDF selection keeps its box ticked and disabled.
    lst_implazerChange();
    offerDefaultPdfFolder();
    settings_.change(
        [&](klb::Settings& s) { s.printers.laserDirect = loaded.printers.laserDirect; });
    ui_->chk_viszebra->setEnabled(
        !(loaded.printers.thermalDirect && loaded.printers.thermal == klb::SaveToPdfSelection));

    // Only a watched folder that still exists keeps folder printing on.
    const klb::FolderPrintingSettings& watched = loaded.folderPrinting;
    applyWatchedFolder(watched.on && folderExists(watched.folder), watched.folder);

    // Ticking the activation box asks for its consent, which needs the credentials loaded.
    if (loaded.automatic.active && !before.automatic.active)
        optConfirmarAtivacaoChange();

    cmdSalvarImpressaoClick(false);
}

void TFrmPrincipal::cmdSalvarImpressaoClick(bool fromButton) {
    const klb::Settings& current = settings_.current();
    if (current.printers.laser == klb::SaveToPdfSelection &&
        current.printers.pdfFolder.trimmed().isEmpty()) {
        klb::showError(QStringLiteral("Para Salvar As Impressões Em PDF, É Necessário Informar O "
                                      "Local Onde Os Arquivos Serão Salvos"));
        return;
    }

    const QString watched = current.folderPrinting.folder;
    bool watching = current.folderPrinting.on;
    if (watching && !folderExists(watched)) {
        klb::showError(QStringLiteral("O Diretório ") + watched +
                       QStringLiteral(" Não é válido. Opção de Impressão Periódica Desabilitada."));
        watching = false;
    }
    applyWatchedFolder(watching, watched);
    settings_.change([](klb::Settings& s) {
        klb::normaliseSettings(s);
        s.printers.pdfFolder = s.printers.pdfFolder.trimmed();
    });

    // The first write that fails ends the writing (no retry); the model keeps what the clerk
    // chose, so the station goes on with it.
    try {
        settings_.save(klb::SavedOn::PrintTab);
    } catch (const klb::ConfigError& error) {
        // The silent save of the start-up meets the same unreadable file as the writes before
        // it: the clerk has its message already.
        if (fromButton || !error.repeated())
            klb::showError(QString::fromUtf8(error.what()));
        return;
    }
    if (fromButton)
        klb::showInformation(QStringLiteral("Gravado com Sucesso"));
}

// On: the folder controls are enabled, the folder is shown and folder printing runs. Off: the
// controls are disabled, the folder is emptied and folder printing stops.
void TFrmPrincipal::applyWatchedFolder(bool on, const QString& folder) {
    settings_.change([&](klb::Settings& s) {
        s.folderPrinting.on = on;
        s.folderPrinting.folder = on ? folder : QString();
    });
    ui_->txtImpDirPer->setEnabled(on);
    ui_->cmdImpDirPer->setEnabled(on);
    maintenance_.folder().setTimerActive(on);
}

// Choosing the save-to-PDF entry means printing without a preview: the direct-print box is
// ticked and cannot be unticked.
void TFrmPrincipal::lst_impzebraChange() {
    auto* direct = ui_->chk_viszebra;
    const bool pdf = settings_.current().printers.thermal == klb::SaveToPdfSelection;
    if (pdf)
        direct->setChecked(true);
    direct->setEnabled(!pdf);
    offerDefaultPdfFolder();
}

void TFrmPrincipal::lst_implazerChange() {
    auto* direct = ui_->chk_vislazer;
    const bool pdf = settings_.current().printers.laser == klb::SaveToPdfSelection;
    if (pdf)
        direct->setChecked(true);
    direct->setEnabled(!pdf);
    offerDefaultPdfFolder();
}

namespace {

bool writesPdf(const klb::PrinterSettings& printers) {
    return printers.thermal == klb::SaveToPdfSelection || printers.laser == klb::SaveToPdfSelection;
}

} // namespace

void TFrmPrincipal::updatePdfControls() {
    const bool visible = writesPdf(settings_.current().printers);
    for (QWidget* control : std::initializer_list<QWidget*>{ui_->lblCaminhoPDF, ui_->txtCaminhoPDF,
                                                            ui_->cmdCaminhoPDF, ui_->chkOpenPDF})
        control->setVisible(visible);
}

void TFrmPrincipal::offerDefaultPdfFolder() {
    const klb::PrinterSettings& printers = settings_.current().printers;
    if (writesPdf(printers) && printers.pdfFolder.trimmed().isEmpty())
        settings_.change([](klb::Settings& s) { s.printers.pdfFolder = klb::defaultPdfFolder(); });
}

namespace {

QString pdfWrittenText(const QString& path) {
    return QStringLiteral("PDF gravado em ") + QDir::toNativeSeparators(path);
}

} // namespace

void TFrmPrincipal::showPdfWritten(const QString& path) {
    const QString text = pdfWrittenText(path);
    panels_[0]->setText(text);
    panels_[0]->setToolTip(text);
}

void TFrmPrincipal::showSheetJobDone(int nextFreeCell, const QString& pdfFile) {
    QString text = nextFreeCell > 0
                       ? QStringLiteral("Próxima etiqueta livre na folha: %1").arg(nextFreeCell)
                       : QStringLiteral("Folha completa, nenhuma etiqueta livre");
    // The free cell first: a long path would push it out of the panel.
    if (!pdfFile.isEmpty())
        text += QStringLiteral(" - ") + pdfWrittenText(pdfFile);
    panels_[0]->setText(text);
    panels_[0]->setToolTip(text);
}

void TFrmPrincipal::showDataFileKept(const QString& path, bool printedInPart) {
    const QString text =
        (printedInPart ? QStringLiteral("Impresso em parte: ") : QStringLiteral("Não impresso: ")) +
        QStringLiteral("arquivo de dados mantido em ") + QDir::toNativeSeparators(path);
    panels_[0]->setText(text);
    panels_[0]->setToolTip(text);
}

void TFrmPrincipal::showJobNews(const QString& text, bool alert) {
    const QString line = QString(text).replace(u'\n', u' ');
    panels_[0]->setText(line);
    panels_[0]->setToolTip(text);
    if (!alert)
        return;
    if (Minimizador()->isVisible()) {
        if (trayMessage)
            trayMessage(QStringLiteral("KLB - Quillon"), text);
        else
            Minimizador()->showMessage(QStringLiteral("KLB - Quillon"), text,
                                       QSystemTrayIcon::Warning);
        return;
    }
    klb::dialogs().show(klb::Message{
        QStringLiteral("Atenção:"), text, klb::MessageIcon::Warning, {QStringLiteral("OK")}, 0});
}

void TFrmPrincipal::updateStartCellControl() {
    const klb::Settings& current = settings_.current();
    const int cells = klb::sheetCellsForPrintType(current.search.printType, current);
    const bool sheet = cells > 1;
    // A cell this sheet does not have is no choice: the next job starts on the first cell.
    if (current.labelSheet.startCell != 1 && (!sheet || current.labelSheet.startCell > cells)) {
        // Shows itself through the listener.
        settings_.change([](klb::Settings& s) { s.labelSheet.startCell = 1; });
        return;
    }
    auto* spin = ui_->spnEtiquetaInicial;
    const QSignalBlocker quiet(spin);
    spin->setRange(1, sheet ? cells : 1);
    spin->setValue(current.labelSheet.startCell);
    spin->setEnabled(sheet);
    ui_->lblEtiquetaInicial->setEnabled(sheet);
    ui_->lblEtiquetasDaFolha->setText(sheet ? QStringLiteral("de %1").arg(cells) : QString());
    const QString hint =
        sheet ? QStringLiteral("Folha de etiquetas já usada em parte: a primeira etiqueta livre "
                               "da primeira folha. Volta a 1 depois de cada impressão.")
              : QStringLiteral("Só para os tipos de impressão em folhas de 4 ou 6 etiquetas.");
    spin->setToolTip(hint);
    ui_->lblEtiquetaInicial->setToolTip(hint);
}

void TFrmPrincipal::chkNovosModelos1Click() {
    if (settings_.current().labels.newModel)
        ui_->chkNovosModelos2->setChecked(false);
}

void TFrmPrincipal::chkNovosModelos2Click() {
    if (settings_.current().labels.newModel2)
        ui_->chkNovosModelos1->setChecked(false);
}

void TFrmPrincipal::chkImpDirPerClick() {
    const bool on = settings_.current().folderPrinting.on;
    ui_->cmdImpDirPer->setEnabled(on);
    ui_->txtImpDirPer->setEnabled(on);
    if (!on) {
        settings_.change([](klb::Settings& s) { s.folderPrinting.folder.clear(); });
        maintenance_.folder().setTimerActive(false);
    }
}

void TFrmPrincipal::cmdImpDirPerClick() {
    ui_->cmdImpDirPer->setEnabled(true);
    const QString current = settings_.current().folderPrinting.folder;
    const QString chosen = escolherPasta ? escolherPasta(current) : QString();
    if (folderExists(chosen))
        settings_.change([&](klb::Settings& s) { s.folderPrinting.folder = chosen; });
}

void TFrmPrincipal::cmdCaminhoPDFClick() {
    const QString chosen =
        escolherPasta ? escolherPasta(pdfChooserStart(settings_.current().printers.pdfFolder))
                      : QString();
    if (!chosen.isEmpty())
        settings_.change([&](klb::Settings& s) { s.printers.pdfFolder = chosen; });
}
