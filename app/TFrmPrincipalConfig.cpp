// Loading and saving the settings of the main window, and the handlers of the controls that
// save or react as soon as they change.
#include "app/TFrmPrincipal.h"

#include "app/InstalledPrinters.h"
#include "app/config/ConfigStore.h"
#include "app/config/PasswordStore.h"
#include "app/config/ProcessFlags.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

const QString pdfPrinter = QStringLiteral("SALVAR EM ARQUIVO PDF");
const QString sImpressaoAR = QStringLiteral("ImpressaoAR");
const QString sImpressora = QStringLiteral("Impressora");
const QString sImpressao = QStringLiteral("Impressao");
const QString sUltimoArquivo = QStringLiteral("UltimoArquivo");
const QString sAutomatica = QStringLiteral("ImpressaoAutomatica");

QString text(const QString& section, const char* key, const QString& defaultValue = {}) {
    return klb::config::readValue(section, QString::fromLatin1(key), defaultValue);
}

bool flag(const QString& section, const char* key, bool defaultValue) {
    return klb::config::readFlag(section, QString::fromLatin1(key), defaultValue);
}

// A whole number that a hand edit spoilt must not stop the station from starting: its default
// is used instead.
int number(const QString& section, const char* key, int defaultValue) {
    try {
        return klb::config::readInt(section, QString::fromLatin1(key), defaultValue);
    } catch (const klb::config::ConfigError&) {
        return defaultValue;
    }
}

// The writes of one save of the print tab. The first one that fails ends the writing (no
// retry) and its reason is kept for one error message; the controls and option flags are still
// brought up to date, so the station goes on with what the clerk chose.
class SaveBatch {
public:
    void write(const QString& section, const char* key, const QString& value) {
        if (failed_)
            return;
        try {
            klb::config::writeValue(section, QString::fromLatin1(key), value);
        } catch (const klb::config::ConfigError& error) {
            failed_ = true;
            failure_ = QString::fromUtf8(error.what());
        }
    }
    void write(const QString& section, const char* key, bool on) {
        write(section, key, on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    bool failed() const { return failed_; }
    const QString& failure() const { return failure_; }

private:
    bool failed_ = false;
    QString failure_;
};

void setIndexQuietly(QComboBox* combo, int index) {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

} // namespace

void TFrmPrincipal::LerConfig() {
    klb::OptionFlags& flags = klb::optionFlags();
    auto box = [this](const char* name) { return control<QCheckBox>(QString::fromLatin1(name)); };
    auto edit = [this](const char* name) { return control<QLineEdit>(QString::fromLatin1(name)); };
    auto combo = [this](const char* name) { return control<QComboBox>(QString::fromLatin1(name)); };
    auto spin = [this](const char* name) { return control<QSpinBox>(QString::fromLatin1(name)); };

    // 1. Date of the last update check.
    control<QLabel>(QStringLiteral("lblUltimaAtualizacao"))->setVisible(true);
    edit("txtDtaUltAtu")->setVisible(true);
    edit("txtDtaUltAtu")->setText(text(QStringLiteral("Atualizacoes"), "DtaUltAtu"));

    // 2. Search field and print type; the search-field handler resets the search state.
    setIndexQuietly(combo("cmbCampoBusca"), number(sImpressaoAR, "CampoBusca", 0));
    const int printType = number(sImpressaoAR, "TipoAR", 0);
    setIndexQuietly(combo("cmbAR"), printType);
    setIndexQuietly(combo("cmbTipoImpressaoAutomatica"), printType);
    cmbCampoBuscaChange();

    // 3. Queue options; their own handlers write them back.
    box("chkImp")->setChecked(flag(sImpressaoAR, "ImprimeTres", false));
    spin("SpinQtd")->setValue(number(sImpressaoAR, "QtdImpressao", 3));
    box("chkProcurarMarketplace")->setChecked(flag(sImpressaoAR, "chkProcurarMarketplace", false));

    // 4. Printers; a name that is no longer installed leaves its list without a selection.
    QString firstPrinter;
    if (combo("lst_impzebra")->count() > 1)
        firstPrinter = combo("lst_impzebra")->itemText(0);
    for (const auto& [list, key] :
         {std::pair{"lst_impzebra", "PrtZebra"}, std::pair{"lst_implazer", "PrtLaser"}}) {
        QComboBox* printers = combo(list);
        setIndexQuietly(printers,
                        printers->findText(text(sImpressora, key, firstPrinter), Qt::MatchExactly));
    }

    // 5. Orientation, then the laser list's own handler.
    setIndexQuietly(combo("cmbOrientacaoZebra"), number(sImpressora, "OrientacaoZebra", 0));
    lst_implazerChange();

    // 6, 7. Direct printing without preview.
    QCheckBox* chk_viszebra = box("chk_viszebra");
    chk_viszebra->setChecked(flag(sImpressora, "ImpZebra", false));
    if (chk_viszebra->isChecked() && combo("lst_impzebra")->currentText() == pdfPrinter)
        chk_viszebra->setEnabled(false);
    flags.ImpZebra = chk_viszebra->isChecked();
    box("chk_vislazer")->setChecked(flag(sImpressora, "ImpLaser", false));
    flags.ImpLaser = box("chk_vislazer")->isChecked();

    // 8. Batches.
    const bool paging = flag(sImpressora, "chkPaginar", true);
    box("chkPaginar")->setChecked(paging);
    spin("spnQtde")->setValue(paging ? number(sImpressora, "spnQtde", 200) : 200);

    // 9.
    box("chkData")->setChecked(flag(sImpressao, "ImprimeData", false));
    flags.ImprimeData = box("chkData")->isChecked();
    box("chkDecContInt4Folha")->setChecked(flag(sImpressao, "chkDecContInt4Folha", false));
    flags.chkDecContInt4Folha = box("chkDecContInt4Folha")->isChecked();
    box("chkNaoVerificarAtualizacoes")
        ->setChecked(flag(sImpressao, "chkNaoVerificarAtualizacoes", false));
    flags.chkNaoVerificarAtualizacoes = box("chkNaoVerificarAtualizacoes")->isChecked();

    // 10. Watched folder: only a folder that still exists keeps the option on.
    const QString watched = text(sImpressao, "txtImpDirPer");
    applyWatchedFolder(flag(sImpressao, "chkImpDirPer", false) && !watched.isEmpty() &&
                           QDir(watched).exists(),
                       watched);

    // 11. The two label models exclude each other; the second one is applied last and wins.
    box("chkPeso")->setChecked(flag(sImpressao, "ImprimePeso", false));
    flags.ImprimePeso = box("chkPeso")->isChecked();
    box("chkNovosModelos1")->setChecked(flag(sImpressao, "NovosModelos", true));
    box("chkNovosModelos2")->setChecked(flag(sImpressao, "NovosModelos2", false));
    flags.NovosModelos = box("chkNovosModelos1")->isChecked();
    flags.NovosModelos2 = box("chkNovosModelos2")->isChecked();

    // 12.
    box("chkChancela")->setChecked(flag(sImpressao, "Chancela", true));
    box("chkOpenPDF")->setChecked(flag(sImpressao, "OpenPDF", true));
    box("chkNaoItensDanfe")->setChecked(flag(sImpressao, "chkNaoItensDanfe", false));
    box("chkCodBarDecCont")->setChecked(flag(sImpressao, "chkCodBarDecCont", false));
    box("chkNaoImprimirPodeAbrir")->setChecked(flag(sImpressao, "chkNaoImprimirPodeAbrir", false));
    box("chkImpressoAntes")->setChecked(flag(sUltimoArquivo, "chkImpressoAntes", false));
    box("chkNumerarImpressao")->setChecked(number(sImpressao, "chkNumerarImpressao", 0) == 1);
    box("chkImprimirPostadora")->setChecked(flag(sImpressao, "chkImprimirPostadora", false));

    // 13.
    edit("txtCaminhoPDF")->setText(text(sImpressao, "CaminhoPDF").trimmed());

    // 14, 15. Credentials of the search and of the automatic search.
    edit("txtUsr")->setText(text(sImpressaoAR, "Usuario"));
    edit("txtPwd")->setText(klb::config::readPassword(sImpressaoAR));
    edit("txtUsrAuto")->setText(text(sAutomatica, "Usuario"));
    edit("txtPwdAuto")->setText(klb::config::readPassword(sAutomatica));

    // 16. Automatic search; ticking the activation box runs its consent check.
    spin("txtMinutos")->setValue(number(sAutomatica, "TempoBusca", 30));
    setIndexQuietly(combo("cmbTipoImpressaoAutomatica"), number(sAutomatica, "TipoImpressao", 0));
    setIndexQuietly(combo("cmbOrdemImpressaoAutomatica"), number(sAutomatica, "OrdemImpressao", 0));
    box("optConfirmarAntesDeImprimir")->setChecked(flag(sAutomatica, "ConfirmaImp", true));
    box("optConfirmarAtivacao")->setChecked(flag(sAutomatica, "AtivaImpressao", false));
    box("optLiberarAposImpressao")->setChecked(flag(sAutomatica, "LiberaAposImpressao", false));
    box("chkCriarPostagemAposImpressao")
        ->setChecked(flag(sAutomatica, "CriarPostagemAposImpressao", false));

    // 17. The print tab goes back in normalised form.
    cmdSalvarImpressaoClick(false);
}

void TFrmPrincipal::cmdSalvarImpressaoClick(bool fromButton) {
    klb::OptionFlags& flags = klb::optionFlags();
    auto box = [this](const char* name) { return control<QCheckBox>(QString::fromLatin1(name)); };
    auto edit = [this](const char* name) { return control<QLineEdit>(QString::fromLatin1(name)); };
    auto combo = [this](const char* name) { return control<QComboBox>(QString::fromLatin1(name)); };
    auto checked = [&box](const char* name) { return box(name)->isChecked(); };

    if (combo("lst_implazer")->currentText() == pdfPrinter &&
        edit("txtCaminhoPDF")->text().trimmed().isEmpty()) {
        klb::showError(QStringLiteral("Para Salvar As Impressões Em PDF, É Necessário Informar O "
                                      "Local Onde Os Arquivos Serão Salvos"));
        return;
    }

    SaveBatch save;
    save.write(sImpressora, "PrtZebra", combo("lst_impzebra")->currentText());
    save.write(sImpressora, "PrtLaser", combo("lst_implazer")->currentText());
    save.write(sImpressora, "OrientacaoZebra",
               QString::number(combo("cmbOrientacaoZebra")->currentIndex()));
    save.write(sImpressora, "ImpZebra", checked("chk_viszebra"));
    flags.ImpZebra = checked("chk_viszebra");
    save.write(sImpressora, "ImpLaser", checked("chk_vislazer"));
    flags.ImpLaser = checked("chk_vislazer");
    save.write(sImpressora, "chkPaginar", checked("chkPaginar"));
    save.write(sImpressora, "spnQtde",
               checked("chkPaginar") ? QString::number(control<QSpinBox>("spnQtde")->value())
                                     : QStringLiteral("200"));

    save.write(sImpressao, "ImprimeData", checked("chkData"));
    flags.ImprimeData = checked("chkData");
    save.write(sImpressao, "chkDecContInt4Folha", checked("chkDecContInt4Folha"));
    flags.chkDecContInt4Folha = checked("chkDecContInt4Folha");
    save.write(sImpressao, "chkNaoVerificarAtualizacoes", checked("chkNaoVerificarAtualizacoes"));
    flags.chkNaoVerificarAtualizacoes = checked("chkNaoVerificarAtualizacoes");

    const QString watched = edit("txtImpDirPer")->text();
    bool watching = checked("chkImpDirPer");
    if (watching && (watched.isEmpty() || !QDir(watched).exists())) {
        klb::showError(QStringLiteral("O Diretório ") + watched +
                       QStringLiteral(" Não é válido. Opção de Impressão Periódica Desabilitada."));
        watching = false;
    }
    applyWatchedFolder(watching, watched);
    save.write(sImpressao, "chkImpDirPer", watching);
    save.write(sImpressao, "txtImpDirPer", watching ? watched : QString());

    save.write(sImpressao, "ImprimePeso", checked("chkPeso"));
    flags.ImprimePeso = checked("chkPeso");
    save.write(sImpressao, "NovosModelos", checked("chkNovosModelos1"));
    flags.NovosModelos = checked("chkNovosModelos1");
    save.write(sImpressao, "NovosModelos2", checked("chkNovosModelos2"));
    flags.NovosModelos2 = checked("chkNovosModelos2");
    save.write(sImpressao, "Chancela", checked("chkChancela"));
    save.write(sImpressao, "chkNaoItensDanfe", checked("chkNaoItensDanfe"));
    save.write(sImpressao, "chkCodBarDecCont", checked("chkCodBarDecCont"));
    save.write(sImpressao, "chkNaoImprimirPodeAbrir", checked("chkNaoImprimirPodeAbrir"));
    save.write(sUltimoArquivo, "chkImpressoAntes", checked("chkImpressoAntes"));
    save.write(sImpressao, "chkNumerarImpressao", checked("chkNumerarImpressao"));
    save.write(sImpressao, "chkImprimirPostadora", checked("chkImprimirPostadora"));
    save.write(sImpressao, "OpenPDF", checked("chkOpenPDF"));
    save.write(sImpressao, "CaminhoPDF", edit("txtCaminhoPDF")->text().trimmed());

    if (save.failed())
        klb::showError(save.failure());
    else if (fromButton)
        klb::showInformation(QStringLiteral("Gravado com Sucesso"));
}

// On: the folder controls are enabled, the folder is shown and folder printing runs. Off: the
// controls are disabled and emptied and folder printing stops.
void TFrmPrincipal::applyWatchedFolder(bool on, const QString& folder) {
    auto* box = control<QCheckBox>(QStringLiteral("chkImpDirPer"));
    auto* field = control<QLineEdit>(QStringLiteral("txtImpDirPer"));
    const QSignalBlocker quiet(box);
    box->setChecked(on);
    field->setEnabled(on);
    control<QPushButton>(QStringLiteral("cmdImpDirPer"))->setEnabled(on);
    field->setText(on ? folder : QString());
    if (on)
        folderTimer_->start();
    else
        folderTimer_->stop();
}

void TFrmPrincipal::lst_impzebraChange() {
    auto* direct = control<QCheckBox>(QStringLiteral("chk_viszebra"));
    if (control<QComboBox>(QStringLiteral("lst_impzebra"))->currentText() == pdfPrinter) {
        direct->setChecked(true);
        direct->setEnabled(false);
        klb::optionFlags().ImpZebra = true;
    } else {
        direct->setEnabled(true);
    }
}

void TFrmPrincipal::lst_implazerChange() {
    auto* direct = control<QCheckBox>(QStringLiteral("chk_vislazer"));
    if (control<QComboBox>(QStringLiteral("lst_implazer"))->currentText() == pdfPrinter) {
        direct->setChecked(true);
        direct->setEnabled(false);
        klb::optionFlags().ImpLaser = true;
    } else {
        direct->setEnabled(true);
    }
}

void TFrmPrincipal::chkImpDirPerClick() {
    const bool on = control<QCheckBox>(QStringLiteral("chkImpDirPer"))->isChecked();
    control<QPushButton>(QStringLiteral("cmdImpDirPer"))->setEnabled(on);
    auto* field = control<QLineEdit>(QStringLiteral("txtImpDirPer"));
    field->setEnabled(on);
    if (!on) {
        field->clear();
        folderTimer_->stop();
    }
}

void TFrmPrincipal::cmdImpDirPerClick() {
    auto* field = control<QLineEdit>(QStringLiteral("txtImpDirPer"));
    control<QPushButton>(QStringLiteral("cmdImpDirPer"))->setEnabled(true);
    const QString chosen = escolherPasta ? escolherPasta(field->text()) : QString();
    if (!chosen.isEmpty() && QDir(chosen).exists())
        field->setText(chosen);
}

void TFrmPrincipal::cmdCaminhoPDFClick() {
    auto* field = control<QLineEdit>(QStringLiteral("txtCaminhoPDF"));
    const QString chosen = escolherPasta ? escolherPasta(field->text()) : QString();
    if (!chosen.isEmpty())
        field->setText(chosen);
}
