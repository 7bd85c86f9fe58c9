/*
 * Links named controls of the main window to settings of the key table and copies values both
 * ways. keyOf finds a binding's row, and the row's field() gives a SettingField pointing into a
 * Settings value. show() writes such a field into a control with its signals blocked, and take()
 * writes the control's value back. fill() shows a copy of the current settings, while read() and
 * readAll() write through SettingsModel::change.
 */
#include "app/SettingBindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace klb {
namespace {

// Each binding must name a row of the key table; Q_ASSERT_X checks this only in debug builds.
const SettingKey& keyOf(const SettingBinding& binding) {
    const SettingKey* row =
        settingKey(QString::fromLatin1(binding.section), QString::fromLatin1(binding.key));
    Q_ASSERT_X(row, binding.control, "the binding names a key that is not in the key table");
    return *row;
}

// Gives the stored T* when the variant holds that alternative and null otherwise, so callers can
// test which kind of field a key has.
template <class T> T* as(SettingField field) {
    auto* const* pointer = std::get_if<T*>(&field);
    return pointer ? *pointer : nullptr;
}

// Each branch dereferences the field kind it expects: bool for a check box, int for a spin box,
// text for a line edit. A binding must therefore pair a control with a matching field. The blocker
// keeps the control's change handlers from running while the model is shown.
void show(QWidget* control, SettingField field) {
    const QSignalBlocker quiet(control);
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(*as<bool>(field));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A name or an index the list does not offer leaves it without a selection.
        const int index = as<QString>(field)
                              ? combo->findText(*as<QString>(field), Qt::MatchExactly)
                              : *as<int>(field);
        // Example: a list of 3 entries given index 5, or a text findText cannot match (-1), is set
        // to -1 and shows no selection.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        // QSpinBox clamps an out-of-range value, so the box can show another number than the model
        // holds until it is read back.
        spin->setValue(*as<int>(field));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // Rewriting the same text would move the cursor of a clerk who is typing.
        if (edit->text() != *as<QString>(field))
            edit->setText(*as<QString>(field));
    }
}

// The reverse of show(). For a combo box the field's kind decides whether text or index is stored.
// A control of any other type leaves the field unchanged.
void take(QWidget* control, SettingField field) {
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        *as<bool>(field) = box->isChecked();
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Printer lists store their entry's text; other combos store the index, -1 when nothing is
        // selected.
        if (QString* text = as<QString>(field))
            *text = combo->currentText();
        else
            *as<int>(field) = combo->currentIndex();
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        *as<int>(field) = spin->value();
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        *as<QString>(field) = edit->text();
    }
}

} // namespace

// Built once on the first call. Several keys recur in different sections (Usuario, Senha), so a
// binding is identified by section and key together.
const QList<SettingBinding>& settingBindings() {
    static const QList<SettingBinding> bindings = {
        // "Buscar/Imprimir"
        {"cmbCampoBusca", "ImpressaoAR", "CampoBusca"},
        {"cmbAR", "ImpressaoAR", "TipoAR"},
        {"chkImp", "ImpressaoAR", "ImprimeTres"},
        {"SpinQtd", "ImpressaoAR", "QtdImpressao"},
        {"chkProcurarMarketplace", "ImpressaoAR", "chkProcurarMarketplace"},
        // "Configurações/Impressão"
        {"lst_impzebra", "Impressora", "PrtZebra"},
        {"lst_implazer", "Impressora", "PrtLaser"},
        {"cmbOrientacaoZebra", "Impressora", "OrientacaoZebra"},
        {"chk_viszebra", "Impressora", "ImpZebra"},
        {"chk_vislazer", "Impressora", "ImpLaser"},
        {"chkPaginar", "Impressora", "chkPaginar"},
        {"spnQtde", "Impressora", "spnQtde"},
        {"chkData", "Impressao", "ImprimeData"},
        {"chkPeso", "Impressao", "ImprimePeso"},
        {"chkNovosModelos1", "Impressao", "NovosModelos"},
        {"chkNovosModelos2", "Impressao", "NovosModelos2"},
        {"chkChancela", "Impressao", "Chancela"},
        {"chkDecContInt4Folha", "Impressao", "chkDecContInt4Folha"},
        {"chkNaoItensDanfe", "Impressao", "chkNaoItensDanfe"},
        {"chkImprimirPostadora", "Impressao", "chkImprimirPostadora"},
        {"chkNaoImprimirPodeAbrir", "Impressao", "chkNaoImprimirPodeAbrir"},
        {"chkNaoVerificarAtualizacoes", "Impressao", "chkNaoVerificarAtualizacoes"},
        {"chkNumerarImpressao", "Impressao", "chkNumerarImpressao"},
        {"chkCodBarDecCont", "Impressao", "chkCodBarDecCont"},
        {"chkOpenPDF", "Impressao", "OpenPDF"},
        {"txtCaminhoPDF", "Impressao", "CaminhoPDF"},
        {"chkImpDirPer", "Impressao", "chkImpDirPer"},
        {"txtImpDirPer", "Impressao", "txtImpDirPer"},
        {"chkImpressoAntes", "UltimoArquivo", "chkImpressoAntes"},
        {"txtDtaUltAtu", "Atualizacoes", "DtaUltAtu"},
        // "Configurações - Buscar (Credenciais)"
        {"txtUsr", "ImpressaoAR", "Usuario"},
        {"txtPwd", "ImpressaoAR", "Senha"},
        {"optLiberarAposImpressao", "ImpressaoAutomatica", "LiberaAposImpressao"},
        {"chkCriarPostagemAposImpressao", "ImpressaoAutomatica", "CriarPostagemAposImpressao"},
        // "Configurações Busca Automática"
        {"txtUsrAuto", "ImpressaoAutomatica", "Usuario"},
        {"txtPwdAuto", "ImpressaoAutomatica", "Senha"},
        {"txtMinutos", "ImpressaoAutomatica", "TempoBusca"},
        {"cmbTipoImpressaoAutomatica", "ImpressaoAutomatica", "TipoImpressao"},
        {"cmbOrdemImpressaoAutomatica", "ImpressaoAutomatica", "OrdemImpressao"},
        {"optConfirmarAntesDeImprimir", "ImpressaoAutomatica", "ConfirmaImp"},
        {"optConfirmarAtivacao", "ImpressaoAutomatica", "AtivaImpressao"},
    };
    return bindings;
}

// A linear search by exact, case-sensitive control name; the first match wins.
const SettingBinding* SettingsView::bindingOf(const QString& control) {
    for (const SettingBinding& binding : settingBindings()) {
        if (control == QLatin1String(binding.control))
            return &binding;
    }
    return nullptr;
}

void SettingsView::fill() {
    // field() is applied to this local copy, so showing never writes into the model.
    Settings values = settings_.current();
    // A control the window lacks is skipped, in both directions.
    for (const SettingBinding& binding : settingBindings()) {
        if (auto* control = window_.findChild<QWidget*>(QString::fromLatin1(binding.control)))
            show(control, keyOf(binding).field(values));
    }
}

void SettingsView::read(const SettingBinding& binding) {
    auto* control = window_.findChild<QWidget*>(QString::fromLatin1(binding.control));
    if (!control)
        return;
    const SettingKey& row = keyOf(binding);
    settings_.change([&](Settings& s) { take(control, row.field(s)); });
}

void SettingsView::readAll() {
    // All controls are taken inside a single change() call rather than one call per binding.
    settings_.change([&](Settings& s) {
        for (const SettingBinding& binding : settingBindings()) {
            if (auto* control = window_.findChild<QWidget*>(QString::fromLatin1(binding.control)))
                take(control, keyOf(binding).field(s));
        }
    });
}

} // namespace klb
