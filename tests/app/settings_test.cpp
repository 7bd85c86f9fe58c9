// Loading the settings into the main window and saving the print tab.
#include "tests/app/MainWindowFixture.h"

#include "settings/SettingsTable.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace klb;

// The keys and defaults come from the station's own key table: every key of the print tab is
// written at its default (the printers default to the first installed one), and so is the
// search field, whose handler runs while the settings load.
TEST_F(MainWindowTest, FreshProgramFolderGetsEveryPrintTabKeyAtItsDefault) {
    start();
    // Start-up creates the settings file under the program folder's ini directory before any other
    // check here can read keys from it.
    ASSERT_TRUE(QFile::exists(programDir.path() + "/ini/KLB.ini"));
    int printTabKeys = 0;
    // Only rows of the key table marked as saved on the print tab are counted, so the total of 24
    // fails if a row is added, dropped or moved to another tab without this test changing too.
    for (const SettingKey& row : settingKeys()) {
        if (row.savedOn != SavedOn::PrintTab)
            continue;
        ++printTabKeys;
        // A row with no default value is a printer key, which takes the first installed printer;
        // in this fixture that is "Zebra ZD220".
        const QString expected = row.defaultValue ? row.defaultValue : "Zebra ZD220";
        EXPECT_EQ(ini(row.section, row.key), expected) << row.section << "/" << row.key;
    }
    EXPECT_EQ(printTabKeys, 24);
    EXPECT_EQ(ini("ImpressaoAR", "CampoBusca"), "0");
    // Nothing else is written at start: the credentials stay absent.
    EXPECT_EQ(ini("ImpressaoAR", "Senha"), "<missing>");
    // The controls show the same defaults that were written, and a fresh folder raises no dialog
    // at all.
    EXPECT_EQ(get<QSpinBox>("SpinQtd")->value(), 3);
    EXPECT_EQ(get<QSpinBox>("txtMinutos")->value(), 30);
    EXPECT_TRUE(box("optConfirmarAntesDeImprimir")->isChecked());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// Each value written here is out of range, unknown or malformed, so loading has to repair it, in
// the control, in the model and, where checked, in the file.
TEST_F(MainWindowTest, LoadingNormalisesWhatTheFileHolds) {
    klb::writeValue("Impressora", "chkPaginar", "0");
    klb::writeValue("Impressora", "spnQtde", "500");
    klb::writeValue("Impressora", "PrtLaser", "Impressora Removida");
    klb::writeValue("Impressora", "PrtZebra", "Laser HP");
    klb::writeValue("ImpressaoAR", "TipoAR", "25");        // outside the list
    klb::writeValue("ImpressaoAR", "QtdImpressao", "abc"); // a hand edit gone wrong
    klb::writeValue("ImpressaoAutomatica", "TempoBusca", "90");
    klb::writeValue("Impressao", "chkNaoVerificarAtualizacoes", "1");
    klb::writeValue("Impressao", "ImprimeData", "sim"); // only "1" is on
    start();
    // 500 is above the allowed range, so it is clamped to 200 and written back at once.
    EXPECT_EQ(ini("Impressora", "spnQtde"), "200");
    EXPECT_FALSE(box("chkPaginar")->isChecked());
    // A printer name no longer installed leaves the laser combo with no selection and its stored
    // name blank.
    EXPECT_EQ(get<QComboBox>("lst_implazer")->currentIndex(), -1);
    EXPECT_EQ(ini("Impressora", "PrtLaser"), "");
    // Any installed printer may be chosen on either combo, so the thermal combo keeps "Laser HP".
    EXPECT_EQ(get<QComboBox>("lst_impzebra")->currentText(), "Laser HP");
    // Type 25 is past the last entry of the list, so no entry is selected.
    EXPECT_EQ(get<QComboBox>("cmbAR")->currentIndex(), -1);
    // "abc" is not a number, so the spin box keeps its default of 3.
    EXPECT_EQ(get<QSpinBox>("SpinQtd")->value(), 3);
    // 90 minutes is above the spin box's limit, so it shows 60.
    EXPECT_EQ(get<QSpinBox>("txtMinutos")->value(), 60);
    EXPECT_TRUE(current().updates.noAutomaticUpdates);
    EXPECT_FALSE(current().labels.printDate);
    // Only "1" counts as on, so "sim" loads as off and is rewritten as "0".
    EXPECT_EQ(ini("Impressao", "ImprimeData"), "0");
}

TEST_F(MainWindowTest, WatchedFolderThatVanishedLoadsUntickedAndIsWrittenBackOff) {
    klb::writeValue("Impressao", "chkImpDirPer", "1");
    klb::writeValue("Impressao", "txtImpDirPer", programDir.path() + "/nao-existe");
    start();
    EXPECT_FALSE(box("chkImpDirPer")->isChecked());
    EXPECT_FALSE(get<QLineEdit>("txtImpDirPer")->isEnabled());
    EXPECT_FALSE(get<QPushButton>("cmdImpDirPer")->isEnabled());
    // A missing folder also keeps the polling timer stopped, so nothing reads a path that is gone.
    EXPECT_FALSE(window->timerImpDirPer()->isActive());
    EXPECT_EQ(ini("Impressao", "chkImpDirPer"), "0");
    EXPECT_EQ(ini("Impressao", "txtImpDirPer"), "");

    // A folder that exists keeps the option on and starts folder printing.
    QDir(programDir.path()).mkdir("entrada");
    klb::writeValue("Impressao", "chkImpDirPer", "1");
    klb::writeValue("Impressao", "txtImpDirPer", programDir.path() + "/entrada");
    // Reading the configuration again on the open window re-applies the file without creating a
    // new window.
    window->LerConfig();
    EXPECT_TRUE(box("chkImpDirPer")->isChecked());
    EXPECT_TRUE(get<QLineEdit>("txtImpDirPer")->isEnabled());
    EXPECT_TRUE(window->timerImpDirPer()->isActive());
    EXPECT_EQ(ini("Impressao", "chkImpDirPer"), "1");

    // Ticked by hand with a folder that is gone: refused with the message on save.
    QDir(programDir.path()).rmdir("entrada");
    // The folder is checked again at save time, because it may have vanished since load.
    window->cmdSalvarImpressaoClick(true);
    // The error comes first and the success message second: the rest of the tab is still saved,
    // with only the periodic option turned off.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
    EXPECT_EQ(dialogs.shown[0].text, "O Diretório " + programDir.path() +
                                         "/entrada Não é válido. Opção de Impressão Periódica "
                                         "Desabilitada.");
    EXPECT_EQ(dialogs.shown[1].text, "Gravado com Sucesso");
    EXPECT_EQ(dialogs.shown[1].caption, "Informação:");
    EXPECT_FALSE(box("chkImpDirPer")->isChecked());
    EXPECT_FALSE(window->timerImpDirPer()->isActive());
    EXPECT_EQ(ini("Impressao", "chkImpDirPer"), "0");
}

TEST_F(MainWindowTest, PdfLaserWithoutFolderIsRefusedAndNothingIsWritten) {
    start();
    get<QComboBox>("lst_implazer")->setCurrentText("SALVAR EM ARQUIVO PDF");
    // The PDF entry forces the laser "direct" box on and locks it, and the model follows the box.
    EXPECT_TRUE(box("chk_vislazer")->isChecked());
    EXPECT_FALSE(box("chk_vislazer")->isEnabled());
    EXPECT_TRUE(current().printers.laserDirect);
    // The folder offered with the entry, cleared by the clerk.
    get<QLineEdit>("txtCaminhoPDF")->clear();
    box("chkPeso")->setChecked(true);
    window->cmdSalvarImpressaoClick(true);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "Para Salvar As Impressões Em PDF, É Necessário Informar O "
                                     "Local Onde Os Arquivos Serão Salvos");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    // A refused save writes nothing, not even the unrelated weight box ticked just before it.
    EXPECT_EQ(ini("Impressora", "PrtLaser"), "Zebra ZD220");
    EXPECT_EQ(ini("Impressao", "ImprimePeso"), "0");

    // With a folder the save goes through, trimmed.
    get<QLineEdit>("txtCaminhoPDF")->setText("  /tmp/pdfs  ");
    window->cmdSalvarImpressaoClick(true);
    EXPECT_EQ(ini("Impressora", "PrtLaser"), "SALVAR EM ARQUIVO PDF");
    EXPECT_EQ(ini("Impressora", "ImpLaser"), "1");
    EXPECT_EQ(ini("Impressao", "ImprimePeso"), "1");
    // The folder is stored without its surrounding spaces.
    EXPECT_EQ(ini("Impressao", "CaminhoPDF"), "/tmp/pdfs");
    EXPECT_TRUE(current().labels.printWeight);

    // Going back to a real printer gives the box back to the user.
    get<QComboBox>("lst_implazer")->setCurrentText("Laser HP");
    // The lock is lifted as soon as a real printer is selected again.
    EXPECT_TRUE(box("chk_vislazer")->isEnabled());
}

// Both models are on in the file, and loading keeps only the second; the first is turned off and
// rewritten as "0".
TEST_F(MainWindowTest, LabelModelsExcludeEachOther) {
    klb::writeValue("Impressao", "NovosModelos", "1");
    klb::writeValue("Impressao", "NovosModelos2", "1");
    start();
    EXPECT_FALSE(box("chkNovosModelos1")->isChecked());
    EXPECT_TRUE(box("chkNovosModelos2")->isChecked());
    EXPECT_FALSE(current().labels.newModel);
    EXPECT_TRUE(current().labels.newModel2);
    EXPECT_EQ(ini("Impressao", "NovosModelos"), "0");

    box("chkNovosModelos1")->click();
    EXPECT_TRUE(current().labels.newModel);
    EXPECT_FALSE(current().labels.newModel2);
    EXPECT_FALSE(box("chkNovosModelos2")->isChecked());
    // Turning the first model off again does not bring the second back, so both can end up off.
    box("chkNovosModelos1")->click();
    EXPECT_FALSE(current().labels.newModel);
    EXPECT_FALSE(box("chkNovosModelos2")->isChecked());
}

TEST_F(MainWindowTest, ControlsSaveTheirSettingAtOnce) {
    start();
    struct Case {
        int printType;
        int records;
    };
    // Each case pairs a type with the number of records per print that choosing it puts in
    // SpinQtd. For example, type 18 ("Mini Danfe (6xFolha)") gives 6, and both values are written
    // at once.
    for (const Case c :
         {Case{18, 6}, Case{0, 1}, Case{13, 2}, Case{4, 3}, Case{10, 4}, Case{16, 1}, Case{8, 6}}) {
        get<QComboBox>("cmbAR")->setCurrentIndex(c.printType);
        EXPECT_EQ(get<QSpinBox>("SpinQtd")->value(), c.records) << c.printType;
        EXPECT_EQ(ini("ImpressaoAR", "TipoAR"), QString::number(c.printType));
        EXPECT_EQ(ini("ImpressaoAR", "QtdImpressao"), QString::number(c.records));
    }
    EXPECT_EQ(get<QComboBox>("cmbAR")->itemText(18), "Mini Danfe (6xFolha)");
    // The auto-print box and the quantity are saved at once, with no "Salvar".
    box("chkImp")->click();
    EXPECT_EQ(ini("ImpressaoAR", "ImprimeTres"), "1");
    get<QSpinBox>("SpinQtd")->setValue(9);
    EXPECT_EQ(ini("ImpressaoAR", "QtdImpressao"), "9");
    // Other boxes wait for "Salvar"; "Cancelar" brings the stored state back.
    box("chkData")->click();
    // The date box is still stored as "0" because it waits for "Salvar".
    EXPECT_EQ(ini("Impressao", "ImprimeData"), "0");
    get<QPushButton>("cmdCancelarImpressao")->click();
    EXPECT_FALSE(box("chkData")->isChecked());
}

TEST_F(MainWindowTest, MarketplaceRestrictionTurnsRedAndAFieldChangeClearsIt) {
    start();
    auto* info = get<QLabel>("lblInfo");
    auto* field = get<QComboBox>("cmbCampoBusca");
    auto* search = get<QLineEdit>("txtRegistro");
    // Field 4 is the PLP number, which cannot be searched in marketplace mode.
    field->setCurrentIndex(4);
    box("chkProcurarMarketplace")->setChecked(true);
    EXPECT_EQ(info->text(), "Você Não Pode Procurar Pelo Campo Número da PLP Em MarketPlace");
    EXPECT_TRUE(info->styleSheet().contains("red"));
    EXPECT_FALSE(search->isEnabled());
    // The restriction does not stop the marketplace box from being saved.
    EXPECT_EQ(ini("ImpressaoAR", "chkProcurarMarketplace"), "1");

    // A field allowed in marketplace mode clears the warning and enables the search box again.
    field->setCurrentIndex(0);
    EXPECT_EQ(info->text(), "Aguardando Leitura...");
    EXPECT_FALSE(info->styleSheet().contains("red"));
    EXPECT_TRUE(search->isEnabled());
    EXPECT_EQ(ini("ImpressaoAR", "CampoBusca"), "0");

    // Field 2 (the Sirk/Lumo label) is refused with its own message.
    field->setCurrentIndex(2);
    EXPECT_EQ(info->text(),
              "Você Não Pode Procurar No Campo Etiqueta Sirk/Lumo Na Integração MarketPlace");
    EXPECT_FALSE(search->isEnabled());
}

TEST_F(MainWindowTest, PasswordsLoadFromTheSealedFormAndActivationNeedsCredentials) {
    klb::writeValue("ImpressaoAR", "Usuario", "loja");
    // A tab and an accented letter check that the sealed form round-trips any character.
    klb::writePassword("ImpressaoAR", "s3nha\tcom tab é");
    klb::writeValue("ImpressaoAutomatica", "AtivaImpressao", "1");
    start();
    EXPECT_EQ(get<QLineEdit>("txtUsr")->text(), "loja");
    EXPECT_EQ(get<QLineEdit>("txtPwd")->text(), "s3nha\tcom tab é");
    EXPECT_EQ(get<QLineEdit>("txtPwd")->echoMode(), QLineEdit::Password);
    // The automatic search has no user yet: its activation box is refused at load.
    EXPECT_FALSE(box("optConfirmarAtivacao")->isChecked());
    // Only the missing user is reported at load; the missing password shows up only on the next
    // attempt.
    ASSERT_EQ(dialogs.texts(), QStringList{"O Usuário Deve Ser Preenchido."});
    get<QLineEdit>("txtUsrAuto")->setText("loja");
    box("optConfirmarAtivacao")->setChecked(true);
    EXPECT_EQ(dialogs.texts().last(), "A Senha Deve Ser Preenchida.");
    get<QLineEdit>("txtPwdAuto")->setText("x");
    box("optConfirmarAtivacao")->setChecked(true);
    EXPECT_TRUE(box("optConfirmarAtivacao")->isChecked());
}

TEST_F(MainWindowTest, FolderButtonsShowOnlyAChosenFolderThatExists) {
    start();
    QString answer = programDir.path() + "/nao-existe";
    // The folder dialog is replaced by a hook that returns whatever "answer" holds when it is
    // called.
    window->escolherPasta = [&](const QString&) { return answer; };
    box("chkImpDirPer")->click();
    EXPECT_TRUE(get<QLineEdit>("txtImpDirPer")->isEnabled());
    EXPECT_TRUE(get<QLineEdit>("txtImpDirPer")->isReadOnly());
    get<QPushButton>("cmdImpDirPer")->click();
    // A folder that does not exist is not shown, so the panel stays empty.
    EXPECT_EQ(get<QLineEdit>("txtImpDirPer")->text(), "");
    answer = programDir.path();
    // Clicking the panel chooses the folder just like the button.
    QTest::mouseClick(get<QLineEdit>("txtImpDirPer"), Qt::LeftButton);
    EXPECT_EQ(get<QLineEdit>("txtImpDirPer")->text(), programDir.path());
    window->cmdSalvarImpressaoClick(false);
    EXPECT_EQ(ini("Impressao", "txtImpDirPer"), programDir.path());
    // Saving with a folder that exists starts periodic folder printing.
    EXPECT_TRUE(window->timerImpDirPer()->isActive());

    // Unticking by hand takes effect without a save: it clears the path, disables the button and
    // stops the timer.
    box("chkImpDirPer")->click(); // unticked by hand: cleared and stopped at once
    EXPECT_EQ(get<QLineEdit>("txtImpDirPer")->text(), "");
    EXPECT_FALSE(get<QPushButton>("cmdImpDirPer")->isEnabled());
    EXPECT_FALSE(window->timerImpDirPer()->isActive());

    // The PDF folder button goes through the same hook and the same existence check, so the folder
    // that now exists is shown.
    get<QPushButton>("cmdCaminhoPDF")->click();
    EXPECT_EQ(get<QLineEdit>("txtCaminhoPDF")->text(), programDir.path());
}

// A settings file that cannot be written is reported under "Erro:" each time a save fails; the
// station starts and keeps working with what the controls hold.
TEST_F(MainWindowTest, UnwritableSettingsFileIsReportedAndTheStationGoesOn) {
    // A directory made at the settings file's path makes every write to that file fail.
    ASSERT_TRUE(QDir().mkpath(programDir.path() + "/ini/KLB.ini"));
    // A file argument on the command line makes start-up print it, which shows that start-up was
    // not cut short by the errors.
    CountingMainWindow& w = start({"C:/envios/lote.klb"});
    ASSERT_FALSE(dialogs.shown.isEmpty());
    for (const Message& shown : dialogs.shown) {
        EXPECT_EQ(shown.caption, "Erro:");
        EXPECT_FALSE(shown.text.isEmpty());
    }
    EXPECT_EQ(w.prints.size(), 1); // start-up went on to the start-up print

    // Each entry changes a control that writes its setting at once, so each change must raise an
    // error of its own.
    const struct {
        const char* what;
        std::function<void()> change;
    } immediateSaves[] = {
        {"cmbAR", [&] { get<QComboBox>("cmbAR")->setCurrentIndex(4); }},
        {"chkImp", [&] { box("chkImp")->toggle(); }},
        {"SpinQtd", [&] { get<QSpinBox>("SpinQtd")->setValue(7); }},
        {"cmbCampoBusca", [&] { get<QComboBox>("cmbCampoBusca")->setCurrentIndex(2); }},
    };
    for (const auto& c : immediateSaves) {
        dialogs.shown.clear();
        c.change();
        ASSERT_FALSE(dialogs.shown.isEmpty()) << c.what;
        EXPECT_EQ(dialogs.shown.last().caption, "Erro:") << c.what;
    }
    // The failed write does not undo the control's value.
    EXPECT_EQ(get<QSpinBox>("SpinQtd")->value(), 7);

    // The print tab's "Salvar": one error, no success message, the choices still in force.
    dialogs.shown.clear();
    box("chkData")->setChecked(true);
    get<QPushButton>("cmdSalvarImpressao")->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
    EXPECT_TRUE(current().labels.printDate);
    // The directory is still there, so the single error is the failed write and not something that
    // repaired the file.
    EXPECT_TRUE(QFileInfo(programDir.path() + "/ini/KLB.ini").isDir());
}

namespace {

// A bound control's value as the text its setting would hold.
QString shown(QWidget* control, bool textOfCombo) {
    // Each kind of control is turned into the same text form as its setting: boxes as "1"/"0",
    // combos as text or index, and spin boxes as a number. Any other bound control is read as a
    // line edit.
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked() ? "1" : "0";
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return textOfCombo ? combo->currentText() : QString::number(combo->currentIndex());
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return QString::number(spin->value());
    return qobject_cast<QLineEdit*>(control)->text();
}

// The setting is read through the row's field pointer into the copy taken by value, so the pointer
// stays valid while this call runs. The encoding matches that of shown().
QString held(const SettingKey& row, Settings settings) {
    const SettingField field = row.field(settings);
    if (auto* const* text = std::get_if<QString*>(&field))
        return **text;
    if (auto* const* on = std::get_if<bool*>(&field))
        return **on ? "1" : "0";
    return QString::number(*std::get<int*>(field));
}

} // namespace

// The window is a view of the settings model: whatever changes, a control or the model, every
// bound control shows exactly its setting afterwards.
TEST_F(MainWindowTest, EveryBoundControlShowsItsSettingWhicheverSideChanges) {
    klb::writeValue("ImpressaoAutomatica", "Usuario", "auto");
    klb::writeValue("ImpressaoAutomatica", "Senha", "");
    start();
    const auto agree = [&](const QString& after) {
        for (const SettingBinding& binding : settingBindings()) {
            const SettingKey* row = settingKey(binding.section, binding.key);
            ASSERT_NE(row, nullptr) << binding.control;
            QWidget* control = window->control<QWidget>(binding.control);
            ASSERT_NE(control, nullptr) << binding.control;
            // The setting's type decides how a combo is compared: a text setting (such as a
            // printer name) by its current text, and any other setting by its index.
            const bool textOfCombo =
                std::holds_alternative<QString*>(row->field(window->settings().edit()));
            EXPECT_EQ(shown(control, textOfCombo), held(*row, current()))
                << binding.control << " after " << after.toStdString();
        }
    };
    agree("loading");
    // Every bound control is moved away from its value: boxes flipped, combos to their last entry,
    // spin boxes to their maximum, and line edits given an extra "x". All bindings are checked
    // after each move, so a handler that also changes another setting, as cmbAR does to SpinQtd,
    // must keep both in agreement.
    for (const SettingBinding& binding : settingBindings()) {
        QWidget* control = window->control<QWidget>(binding.control);
        if (auto* box = qobject_cast<QCheckBox*>(control))
            box->setChecked(!box->isChecked());
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->setCurrentIndex(combo->count() - 1);
        else if (auto* spin = qobject_cast<QSpinBox*>(control))
            spin->setValue(spin->maximum());
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(edit->text() + "x");
        agree(QString("a change of ") + binding.control);
    }
    // A single change to the model touches several sections at once, and every control must follow
    // without being touched.
    window->settings().change([](Settings& s) {
        s.search.printType = 5;
        s.printers.thermal = "Laser HP";
        s.automatic.minutes = 45;
        s.labels.indicia = false;
        s.search.user = "outra loja";
    });
    agree("a change of the model");
    // printType 5 shows as index 5 of cmbAR, since the type is the combo's index.
    EXPECT_EQ(get<QComboBox>("cmbAR")->currentIndex(), 5);
    EXPECT_EQ(get<QLineEdit>("txtUsr")->text(), "outra loja");
}
