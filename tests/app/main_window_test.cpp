// Start-up, keys, shutdown and the tray of the main window.
#include "tests/app/MainWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "fakes/FakePrinterLayer.h"
#include "maintenance/Version.h"

using namespace klb;

// Starting with a data file and RIREVIZADU must set the bulk flag, fetch pictures once, and hand
// the file to the print path exactly once with type 0 and endAfter set, so the program ends after
// that print; no automatic run may start.
TEST_F(MainWindowTest, InteractiveStartShowsTheFirstTabAndHandsTheFileToThePrinter) {
    CountingMainWindow& w = start({"C:/envios/lote.klb", "RIREVIZADU"});
    EXPECT_TRUE(runFlags().bulkPrint);
    EXPECT_EQ(w.pictureFetches, 1);
    // The fetch records whether the img folder already existed, so this proves the folder is made
    // before the pictures are fetched and not afterwards.
    EXPECT_TRUE(w.imgFolderExistedAtFetch);
    ASSERT_EQ(w.prints.size(), 1);
    EXPECT_EQ(w.prints[0].file, "C:/envios/lote.klb");
    EXPECT_EQ(w.prints[0].forced, 0);
    EXPECT_TRUE(w.prints[0].endAfter);
    EXPECT_EQ(w.automaticRuns, 0);

    auto* tabs = get<QTabWidget>("PageControl");
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Of the four tabs only index 0 stays visible in an interactive start, and it is also the
    // current one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tabs->isTabVisible(i), i == 0) << i;
    for (const char* item :
         {"mnuConfiguracoesBuscaAutomatica", "mnuVerificarAtualizacoes", "mnuForcarAtualizacao"})
        EXPECT_TRUE(w.control<QAction>(item)->isVisible()) << item;
    // An interactive start leaves the program running; only the unattended run below asks it to
    // end.
    EXPECT_FALSE(runFlags().terminateRequested);
}

TEST_F(MainWindowTest, UnattendedRunEndsTheProgramAndOfflineFetchesNoPictures) {
    // ImpressaoAutomatica with OFFLINE runs the automatic job once, fetches no pictures, prints no
    // file of its own and asks the program to end afterwards.
    CountingMainWindow& w = start({"ImpressaoAutomatica", "OFFLINE"});
    EXPECT_EQ(w.automaticRuns, 1);
    EXPECT_EQ(w.pictureFetches, 0);
    EXPECT_TRUE(w.prints.isEmpty());
    EXPECT_TRUE(runFlags().terminateRequested);
    // Being offline skips only the picture fetch; the img folder and the ini file are still
    // created.
    EXPECT_TRUE(QDir(programDir.path() + "/img").exists()); // made even when offline
    EXPECT_TRUE(QFile::exists(programDir.path() + "/ini/KLB.ini"));
}

TEST_F(MainWindowTest, PrinterLayerFailureIsReportedAndStartUpGoesOn) {
    // The installed-printer source throws, so the shown text is the fixed prefix followed by the
    // exception's message, under the "Erro:" caption.
    setInstalledPrinterSource([]() -> QStringList { throw std::runtime_error("spooler parado"); });
    CountingMainWindow& w = start();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown[0].text, "Erro Na Leitura Das Impressoras spooler parado");
    EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
    // With no printers read, the thermal list holds just the PDF entry and PrtZebra is saved
    // empty, yet the start-up print still happens once.
    EXPECT_EQ(get<QComboBox>("lst_impzebra")->count(), 1); // only the PDF entry
    EXPECT_EQ(w.prints.size(), 1);
    EXPECT_EQ(ini("Impressora", "PrtZebra"), "");
}

TEST_F(MainWindowTest, EachKeyActsOnceAndCtrlShiftODoesNothing) {
    CountingMainWindow& w = start();
    int dialogsOpened = 0;
    w.escolherArquivoKlb = [&] {
        ++dialogsOpened;
        return QString("/dados/escolhido.klb");
    };
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The start-up print is dropped here so that later counts start from zero.
    w.prints.clear();

    // Ctrl+Shift+O must not be taken for Ctrl+O: the file chooser stays closed.
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogsOpened, 0);
    // Ctrl+O typed inside the line edit still reaches the window's shortcut; the chosen file is
    // printed with endAfter false, so the program stays open.
    QTest::keyClick(get<QLineEdit>("txtRegistro"), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogsOpened, 1);
    ASSERT_EQ(w.prints.size(), 1);
    EXPECT_EQ(w.prints[0].file, "/dados/escolhido.klb");
    EXPECT_FALSE(w.prints[0].endAfter);

    QTest::keyClick(&w, Qt::Key_F1);
    QTest::keyClick(&w, Qt::Key_F11);
    // F1 and F11 must each fire once; a key bound twice would count two.
    EXPECT_EQ(w.helps, 1);
    EXPECT_EQ(w.abouts, 1);

    // After only tab 2 was shown, F2 must bring back tab 0 and hide tab 2 again.
    w.mostrarSomenteAba(2);
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(get<QTabWidget>("PageControl")->currentIndex(), 0);
    EXPECT_FALSE(get<QTabWidget>("PageControl")->isTabVisible(2));

    // Only Enter in txtRegistro queues the typed record.
    QTest::keyClick(get<QLineEdit>("txtRegistro"), Qt::Key_A);
    EXPECT_EQ(w.queued, 0);
    QTest::keyClick(get<QLineEdit>("txtRegistro"), Qt::Key_Return);
    EXPECT_EQ(w.queued, 1);

    // F4 closes without asking, even with unsaved edits.
    box("chkPeso")->setChecked(true);
    // F4 closes without a prompt and runs the update check once; the ticked chkPeso is not saved,
    // so the ini keeps "0".
    QTest::keyClick(&w, Qt::Key_F4);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.updateChecks, 1);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(ini("Impressao", "ImprimePeso"), "0");

    // Cancelled dialog: nothing printed.
    w.escolherArquivoKlb = [] { return QString(); };
    // The chooser returned an empty path, so the print count stays at the one print made by
    // Ctrl+O.
    w.abrirArquivoKlb();
    EXPECT_EQ(w.prints.size(), 1);
}

TEST_F(MainWindowTest, CloseDeletesTheIntermediateFileAndChecksForUpdatesOnceADay) {
    // Each round opens a fresh window, leaves an empty ImpKlb.csv, closes, checks the file is gone
    // and returns how many update checks that close made.
    auto closeOnce = [this] {
        start();
        QFile csv(programDir.path() + "/ImpKlb.csv");
        EXPECT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.close();
        window->close();
        EXPECT_FALSE(QFile::exists(programDir.path() + "/ImpKlb.csv"));
        return window->updateChecks;
    };
    // Trace: the first close on 13/12 checks and saves the date, a second close that day skips,
    // the close on 14/12 checks again, and on 15/12 the saved opt-out skips and leaves the date at
    // 14/12.
    EXPECT_EQ(closeOnce(), 1);
    EXPECT_EQ(ini("Atualizacoes", "DtaUltAtu"), "13/12/2026");
    EXPECT_EQ(closeOnce(), 0);
    clock.set(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    EXPECT_EQ(closeOnce(), 1);
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
    klb::writeValue("Impressao", "chkNaoVerificarAtualizacoes", "1");
    EXPECT_EQ(closeOnce(), 0);
    EXPECT_EQ(ini("Atualizacoes", "DtaUltAtu"), "14/12/2026");
}

TEST_F(MainWindowTest, UpdateCheckFailureDoesNotStopTheClose) {
    struct FailingCheck : CountingMainWindow {
        // The update check throws at close; the close must still succeed and still record the day.
        void AtualizaAoFechar() override { throw std::runtime_error("sem rede"); }
    } w;
    // This local subclass is created directly, so FormCreate is called with an empty command line
    // instead of going through start.
    w.FormCreate({});
    w.show();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(ini("Atualizacoes", "DtaUltAtu"), "13/12/2026");
}

TEST_F(MainWindowTest, MinimiseGoesToTheTrayAndComesBack) {
    CountingMainWindow& w = start();
    w.trayAvailable = [] { return true; };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(w.Minimizador()->isVisible());
    EXPECT_EQ(w.Minimizador()->toolTip(), "KLB - Quillon");
    get<QPushButton>("cmdMinimizar")->click();
    // Going to the tray hides the window rather than minimising it, and only then shows the tray
    // icon.
    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 2000);
    EXPECT_TRUE(w.Minimizador()->isVisible());
    EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);

    // The tray menu holds exactly two items: restore and close.
    QMenu* menu = w.Minimizador()->contextMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "&Voltar Ao Normal");
    EXPECT_EQ(menu->actions()[1]->text(), "Fechar");
    // Restoring shows the window, hides the tray icon and clears the minimised state.
    menu->actions()[0]->trigger();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Minimizador()->isVisible());
    EXPECT_EQ(w.windowState() & Qt::WindowMinimized, 0);

    // "Fechar" from the tray while the window is hidden still runs the close steps.
    get<QPushButton>("cmdMinimizar")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 2000);
    menu->actions()[1]->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Minimizador()->isVisible());
    // Closing from the tray while hidden still counts one update check, the same as a normal
    // close.
    EXPECT_EQ(w.updateChecks, 1);
}

// With no tray to come back from, the window is minimised the ordinary way, never hidden.
TEST_F(MainWindowTest, MinimiseWithoutTrayKeepsTheWindowReachable) {
    CountingMainWindow& w = start();
    w.trayAvailable = [] { return false; };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // With no tray the button must minimise instead, or a hidden window could not be reached
    // again.
    get<QPushButton>("cmdMinimizar")->click();
    QTest::qWait(50); // the tray hand-over would run from the event loop
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(w.Minimizador()->isVisible());
}

// The saved thermal selection, then the laser one, becomes the printer layer's current printer;
// the PDF entry and a printer no longer installed are passed over.
TEST_F(MainWindowTest, SavedPrintersBecomeCurrentAtStart) {
    const struct {
        QString thermal, laser, current;
    } cases[] = {
        {"Zebra ZD220", "Laser HP", "Laser HP"},
        {"Laser HP", "SALVAR EM ARQUIVO PDF", "Laser HP"},
        {"Zebra ZD220", "Impressora Removida", "Zebra ZD220"},
        {"SALVAR EM ARQUIVO PDF", "SALVAR EM ARQUIVO PDF", ""},
    };
    for (const auto& c : cases) {
        // A new fake layer for each case, so every case starts with no current printer.
        ScopedFakePrinterLayer printers({{"Zebra ZD220"}, {"Laser HP"}});
        klb::writeValue("Impressora", "PrtZebra", c.thermal);
        klb::writeValue("Impressora", "PrtLaser", c.laser);
        start();
        EXPECT_EQ(printers.currentPrinter(), c.current)
            << c.thermal.toStdString() << " / " << c.laser.toStdString();
    }
}

TEST_F(MainWindowTest, StatusBarShowsHintClockAndVersion) {
    CountingMainWindow& w = start();
    w.show();
    auto panel = [&](int i) { return get<QLabel>(("pnMmPainel" + std::to_string(i)).c_str()); };
    // The build's own version, third number left out.
    const QStringList numbers = QString(KLB_VERSION).split('.');
    EXPECT_EQ(panel(2)->text(), "Versão: " + numbers[0] + "." + numbers[1] + "." + numbers[3] +
                                    " 64, " + runningPlatformName() + "  64");
    clock.set(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    // The clock timer fires every 1000 ms, so 1100 ms allows at least one tick to read the set
    // time.
    QTest::qWait(1100); // one tick of the clock
    EXPECT_EQ(panel(1)->text(), "02/01/2026 03:04:05");
    EXPECT_EQ(w.relogio()->interval(), 1000);
    EXPECT_TRUE(w.relogio()->isActive());
    // A status tip sent to the window lands in panel 0, the hint panel.
    QStatusTipEvent tip("Imprime a fila agora");
    QCoreApplication::sendEvent(&w, &tip);
    EXPECT_EQ(panel(0)->text(), "Imprime a fila agora");
    // At least its 290: it takes the width the clock and the version leave, so the path of a PDF
    // just written fits.
    EXPECT_GE(panel(0)->width(), 290);
}

TEST_F(MainWindowTest, CaptionsListsAndRangesAreThoseTheUserKnows) {
    CountingMainWindow& w = start();
    EXPECT_EQ(w.windowTitle(), "KLB - Quillon - Tarvos Informática");
    w.show();
    // Equal minimum and maximum sizes keep the window at a fixed size; the minimise hint is also
    // removed.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    auto* tabs = get<QTabWidget>("PageControl");
    EXPECT_EQ(tabs->tabText(3), "Configurações Busca Automática");
    EXPECT_EQ(tabs->widget(1)->objectName(), "TabconfiguracoesImpressao");

    const QStringList options = {"chkNaoVerificarAtualizacoes",
                                 "chkData",
                                 "chkPeso",
                                 "chkNovosModelos1",
                                 "chkNovosModelos2",
                                 "chkChancela",
                                 "chkDecContInt4Folha",
                                 "chkNaoItensDanfe",
                                 "chkImprimirPostadora",
                                 "chkNaoImprimirPodeAbrir",
                                 "chkImpressoAntes",
                                 "chkNumerarImpressao",
                                 "chkCodBarDecCont",
                                 "chkImpDirPer"};
    QStringList inOrder;
    // findChildren lists the boxes in the order the form creates them, which is the order the user
    // sees.
    for (QCheckBox* b : get<QWidget>("grpOpcoes")->findChildren<QCheckBox*>())
        inOrder << b->objectName();
    EXPECT_EQ(inOrder, options);
    EXPECT_EQ(box("chkNaoImprimirPodeAbrir")->text(),
              "Não Imprimir A Mensagem \"Pode Ser Aberto Pelos Correios\"");

    auto* spn = get<QSpinBox>("spnQtde");
    // The quantity spin box runs from 0 to 4000 in steps of 100.
    EXPECT_EQ(std::tuple(spn->minimum(), spn->maximum(), spn->singleStep()),
              std::tuple(0, 4000, 100));
    EXPECT_EQ(get<QSpinBox>("SpinQtd")->minimum(), 1);
    // The queue list sits directly inside the group box that carries the queue caption.
    auto* queueGroup = qobject_cast<QGroupBox*>(get<QWidget>("Lista")->parentWidget());
    ASSERT_NE(queueGroup, nullptr);
    EXPECT_EQ(queueGroup->title(), "Fila De Impressão");
    EXPECT_EQ(get<QPushButton>("cmdImpDirPer")->text(), "Escolher Diretório De Onde Imprimir");
    EXPECT_EQ(w.timerImpDirPer()->objectName(), "ImpPerDir");
    // The folder timer polls every five seconds.
    EXPECT_EQ(w.timerImpDirPer()->interval(), 5000);
    // Until the settings are loaded the auto-print count is 1.
    EXPECT_EQ(TFrmPrincipal().control<QSpinBox>("SpinQtd")->value(), 1);
    EXPECT_EQ(get<QComboBox>("cmbCampoBusca")->itemText(6), "Observação 2");
    EXPECT_EQ(get<QComboBox>("cmbTipoImpressaoAutomatica")->count(), 13);
    EXPECT_EQ(get<QComboBox>("cmbOrdemImpressaoAutomatica")->itemText(8), "Nome do Destinatário");
    EXPECT_EQ(get<QComboBox>("lst_impzebra")->itemText(2), "SALVAR EM ARQUIVO PDF");
    // isVisibleTo checks against the window itself, so these hidden fields are tested whether or
    // not the window is on screen.
    EXPECT_FALSE(get<QLineEdit>("txtCaminhoPDF")->isVisibleTo(&w));
    EXPECT_FALSE(box("chkProcurarMarketplace")->isVisibleTo(&w));
    EXPECT_EQ(get<QLineEdit>("txtPwdAuto")->maxLength(), 255);

    const QList<std::pair<const char*, QKeySequence>> shortcuts = {
        {"mnuAbrirArquivo", QKeySequence("Ctrl+O")},
        {"mnuBuscaImpressao", QKeySequence("F2")},
        {"mnuSair", QKeySequence("F4")},
        {"mnuAjuda", QKeySequence("F1")},
        {"mnuSobre", QKeySequence("F11")}};
    // Each menu action carries its own key; the key tests above depend on these bindings.
    for (const auto& [name, key] : shortcuts)
        EXPECT_EQ(w.control<QAction>(name)->shortcut(), key) << name;
    QStringList menus;
    for (QAction* menu : w.menuBar()->actions())
        menus << menu->text();
    // The ampersands give Alt mnemonics to Arquivo and Ajuda only.
    EXPECT_EQ(menus, (QStringList{"&Arquivo", "Configurações", "A&juda"}));
}
