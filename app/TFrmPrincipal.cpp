#include "app/TFrmPrincipal.h"
#include "ui_TFrmPrincipal.h"

#include "app/CurrentPrinter.h"
#include "app/InstalledPrinters.h"
#include "app/SignatureWindow.h"
#include "app/TfrmFuncoes.h"
#include "layouts/TFrmEnviarImagemAssinatura.h"
#include "maintenance/Tfrmsobre.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "print/LayoutTable.h"
#include "print/PrintJobs.h"
#include "remote/AnswerHandOver.h"
#include "remote/RemoteStation.h"
#include "remote/SearchFields.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace {

template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Runs an action when the watched widget is clicked with the left button.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonRelease && widget && widget->isEnabled() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            action_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

QString clockText(const QDateTime& moment) {
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

TFrmPrincipal::TFrmPrincipal(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TFrmPrincipal>()) {
    ui_->setupUi(this);
    // The station first: the controls' handlers hand their work to it.
    remote_ = std::make_unique<klb::RemoteStation>(*this, settings_, windowJobs_);
    fillFromTables();
    buildStatusBar();
    maintenance_.folder().entryPassedOver = [this](const QString& text) {
        panels_[0]->setText(text);
        panels_[0]->setToolTip(text);
    };
    QMainWindow::layout()->setSizeConstraint(QLayout::SetFixedSize); // fixed border
    buildTray();
    mostrarSomenteAba(0);
    connectControls();
    connectMenu();
    bindControls();

    handOverRetry_ = new QTimer(this);
    handOverRetry_->setSingleShot(true);
    handOverRetry_->setInterval(500);
    connect(handOverRetry_, &QTimer::timeout, this, [this] { askAboutHandedOverAnswers(); });

    escolherArquivoKlb = [this] {
        QFileDialog dialog(this, QStringLiteral("Abrir arquivo KLB"));
        dialog.setNameFilter(QStringLiteral("Arquivso KLB (*.klb)"));
        dialog.setDefaultSuffix(QStringLiteral("klb"));
        dialog.selectFile(QStringLiteral("*.klb"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    escolherPasta = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, QString(), start);
    };
}

TFrmPrincipal::~TFrmPrincipal() = default;

// The lists the station keeps in its own tables, so each exists once: the search fields, the
// print types (paired with their layout codes in the print engine's table) and the test prints.
void TFrmPrincipal::fillFromTables() {
    ui_->cmbCampoBusca->addItems(klb::searchFieldNames());
    for (const klb::PrintType& type : klb::printTypes())
        ui_->cmbAR->addItem(QString::fromUtf8(type.item));
    buildTestGroup();
    buildTestMenu(ui_->mnuTestarImpressao, klb::mainMenuTestPrints());
}

void TFrmPrincipal::connectControls() {
    connect(ui_->cmdMinimizar, &QPushButton::clicked, this, [this] { showMinimized(); });
    connect(ui_->cmdSair, &QPushButton::clicked, this, &QWidget::close);

    connect(ui_->txtRegistro, &QLineEdit::returnPressed, this, [this] { IncluirRegistro(); });
    connect(ui_->cmdImprimirFila, &QPushButton::clicked, this, [this] { ImprimeFila(); });
    connect(ui_->cmdRemover, &QPushButton::clicked, this, [this] { removerDaFila(); });
    connect(ui_->cmdLimparFila, &QPushButton::clicked, this, [this] { limparFila(); });

    connect(ui_->cmdCaminhoPDF, &QPushButton::clicked, this, &TFrmPrincipal::cmdCaminhoPDFClick);
    // No saved setting: it holds for the next job only.
    connect(ui_->spnEtiquetaInicial, &QSpinBox::valueChanged, this, [this](int cell) {
        if (settings_.current().labelSheet.startCell != cell)
            settings_.change([cell](klb::Settings& s) { s.labelSheet.startCell = cell; });
    });
    ui_->txtImpDirPer->installEventFilter(
        new ClickFilter(ui_->txtImpDirPer, [this] { cmdImpDirPerClick(); }));
    connect(ui_->chkImpDirPer, &QCheckBox::clicked, this, &TFrmPrincipal::chkImpDirPerClick);
    connect(ui_->cmdImpDirPer, &QPushButton::clicked, this, &TFrmPrincipal::cmdImpDirPerClick);
    connect(ui_->cmdSalvarImpressao, &QPushButton::clicked, this,
            [this] { cmdSalvarImpressaoClick(true); });

    connect(ui_->cmdSalvarBusca, &QPushButton::clicked, this, [this] { cmdSalvarBuscaClick(); });
    connect(ui_->cmdSalvarBuscaAutomatica, &QPushButton::clicked, this,
            [this] { cmdSalvarBuscaAutomaticaClick(); });
    for (QPushButton* cancel :
         {ui_->cmdCancelarImpressao, ui_->cmdCancelarBusca, ui_->cmdCancelarBuscaAutomatica})
        connect(cancel, &QPushButton::clicked, this, &TFrmPrincipal::LerConfig);
}

void TFrmPrincipal::connectMenu() {
    const auto on = [this](QAction* item, auto&& action) {
        connect(item, &QAction::triggered, this, action);
    };
    on(ui_->mnuAbrirArquivo, [this] { abrirArquivoKlb(); });
    on(ui_->mnuBuscaImpressao, [this] { mostrarSomenteAba(0); });
    on(ui_->mnuSair, [this] { close(); });
    on(ui_->mnuConfiguracoesImpressao, [this] { mostrarSomenteAba(1); });
    on(ui_->mnuConfiguracoesBusca, [this] { mostrarSomenteAba(2); });
    on(ui_->mnuConfiguracoesBuscaAutomatica, [this] { mostrarSomenteAba(3); });
    on(ui_->mnuAssinatura, [this] { mostrarAssinatura(); });
    on(ui_->mnuAjuda, [this] { abrirAjuda(); });
    on(ui_->mnuVerificarAtualizacoes, [this] { verificarAtualizacoes(); });
    on(ui_->mnuForcarAtualizacao, [this] { forcarAtualizacao(); });
    on(ui_->mnuChat, [this] { abrirChat(); });
    on(ui_->mnuSobre, [this] { mostrarSobre(); });
}

// The buttons and their pop-up menus come from the test-print table of maintenance, so the
// captions, codes and variants exist once; a new group starts a new column.
void TFrmPrincipal::buildTestGroup() {
    QGridLayout* layout = ui_->layTestarImpressoes;
    int column = -1;
    int line = 0;
    QString currentGroup;
    for (const klb::TestPrintButton& test : klb::testPrintButtons()) {
        if (column < 0 || test.group != currentGroup) {
            currentGroup = test.group;
            layout->addWidget(new QLabel(currentGroup), 0, ++column);
            line = 1;
        }
        auto* menu = new QMenu(this);
        buildTestMenu(menu, test.entries);
        auto* push = new QPushButton(test.caption);
        push->setObjectName(test.name);
        connect(push, &QPushButton::clicked, this,
                [menu, push] { menu->popup(push->mapToGlobal(QPoint(0, push->height()))); });
        layout->addWidget(push, line++, column);
    }
}

// One item per entry, named after its handler, running the test print of its code and variant.
void TFrmPrincipal::buildTestMenu(QMenu* menu, const QList<klb::TestPrintEntry>& entries) {
    for (const klb::TestPrintEntry& entry : entries) {
        QAction* item = menu->addAction(entry.caption);
        item->setObjectName(entry.controlName());
        const int code = entry.code;
        const int neighbour = entry.neighbour;
        connect(item, &QAction::triggered, this,
                [this, code, neighbour] { testarImpressao(code, neighbour); });
    }
}

void TFrmPrincipal::buildStatusBar() {
    // Designer puts no widgets into a status bar: the panels are made here.
    QStatusBar* bar = ui_->pnMm;
    const int widths[3] = {290, 150, 110};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = named(new QLabel, ("pnMmPainel" + std::to_string(i)).c_str());
        // The version panel grows to its text rather than cutting it off.
        // The hint panel takes the spare width too: it also says where a PDF was written.
        if (i == 1)
            panels_[i]->setFixedWidth(widths[i]);
        else
            panels_[i]->setMinimumWidth(widths[i]);
        if (i > 0)
            panels_[i]->setAlignment(Qt::AlignCenter);
        bar->addWidget(panels_[i], i == 0 ? 1 : 0);
    }
    clockTimer_ = named(new QTimer(this), "Relogio");
    clockTimer_->setInterval(1000);
    connect(clockTimer_, &QTimer::timeout, this, &TFrmPrincipal::updateClock);
    clockTimer_->start();
    updateClock();
}

void TFrmPrincipal::buildTray() {
    tray_ = named(new QSystemTrayIcon(this), "Minimizador");
    tray_->setToolTip(QStringLiteral("KLB - Quillon"));
    tray_->setIcon(windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                         : windowIcon());
    auto* menu = named(new QMenu(this), "mnuBandeja");
    QAction* restore = menu->addAction(QStringLiteral("&Voltar Ao Normal"));
    restore->setObjectName(QStringLiteral("mnuVoltarAoNormal"));
    QAction* closeItem = menu->addAction(QStringLiteral("Fechar"));
    closeItem->setObjectName(QStringLiteral("mnuFechar"));
    connect(restore, &QAction::triggered, this, &TFrmPrincipal::restoreFromTray);
    connect(closeItem, &QAction::triggered, this, &QWidget::close);
    tray_->setContextMenu(menu);
}

void TFrmPrincipal::updateClock() {
    panels_[1]->setText(clockText(klb::clock().now()));
}

void TFrmPrincipal::mostrarSomenteAba(int index) {
    for (int i = 0; i < ui_->PageControl->count(); ++i)
        ui_->PageControl->setTabVisible(i, i == index);
    ui_->PageControl->setCurrentIndex(index);
}

void TFrmPrincipal::FormCreate(const klb::CommandLine& commandLine) {
    fillPrinterLists();
    klb::applyRunFlags(commandLine);
    // The main record set belongs to the report engine; there is nothing open to close before
    // it is wired in.
    for (QAction* item : {ui_->mnuConfiguracoesBuscaAutomatica, ui_->mnuVerificarAtualizacoes,
                          ui_->mnuForcarAtualizacao})
        item->setVisible(true);
    QDir().mkpath(klb::imageFolder());
    LerConfig();
    if (!klb::runFlags().offlineMode)
        baixarImagensIniciais();
    if (commandLine.automaticRun) {
        executarBuscaAutomatica();
        klb::requestTermination();
        return;
    }
    mostrarSomenteAba(0);
    installHintHandler();
    applyPrinterSelections();
    imprimir(commandLine.firstArgument, 0, true);
    if (!klb::runFlags().terminateRequested)
        startAnsweringUnattendedRuns();
}

// The window is open for the clerk: the scheduled runs of this program folder hand it what they
// found when the clerk wants to confirm before printing, and what runs left while no window was
// open is shown now.
void TFrmPrincipal::startAnsweringUnattendedRuns() {
    handOver_ = std::make_unique<klb::HandOverServer>([this](const klb::HandedOverAnswer& answer) {
        handedOver_.append(answer);
        askAboutHandedOverAnswers();
    });
    handOver_->listen(klb::programFolder());
    remote_->automatic().showPendingNotices();
}

// A run's answer arrives from the event loop, which also turns while a job runs (its wait
// window, its preview) or a dialog is open. A job started from inside another would find the
// dispatcher busy and print nothing, and a question behind an open dialog is easily missed; the
// question waits until the window is free again.
void TFrmPrincipal::askAboutHandedOverAnswers() {
    if (jobsRunning_ > 0 || QApplication::activeModalWidget()) {
        handOverRetry_->start();
        return;
    }
    while (!handedOver_.isEmpty())
        remote_->automatic().answerHandedOver(handedOver_.takeFirst());
}

// Every bound control updates the model when it changes; then its handler, if it has one, runs
// and finds the new value in the model. A change made elsewhere in the model (a forced PDF job,
// a refused activation, the date of the update check) is shown in the controls at once.
void TFrmPrincipal::bindControls() {
    using Handler = void (TFrmPrincipal::*)();
    const std::pair<const char*, Handler> changeHandlers[] = {
        {"cmbCampoBusca", &TFrmPrincipal::cmbCampoBuscaChange},
        {"cmbAR", &TFrmPrincipal::cmbARChange},
        {"chkImp", &TFrmPrincipal::chkImpChange},
        {"SpinQtd", &TFrmPrincipal::SpinQtdChange},
        {"chkProcurarMarketplace", &TFrmPrincipal::chkProcurarMarketplaceChange},
        {"lst_impzebra", &TFrmPrincipal::lst_impzebraChange},
        {"lst_implazer", &TFrmPrincipal::lst_implazerChange},
        {"chkNovosModelos1", &TFrmPrincipal::chkNovosModelos1Click},
        {"chkNovosModelos2", &TFrmPrincipal::chkNovosModelos2Click},
        {"optConfirmarAtivacao", &TFrmPrincipal::optConfirmarAtivacaoChange},
    };
    for (const klb::SettingBinding& binding : klb::settingBindings()) {
        QWidget* widget = control<QWidget>(QString::fromLatin1(binding.control));
        Handler handler = nullptr;
        for (const auto& [name, own] : changeHandlers) {
            if (qstrcmp(name, binding.control) == 0)
                handler = own;
        }
        const auto changed = [this, &binding, handler] {
            view_.read(binding);
            if (handler)
                (this->*handler)();
        };
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            connect(box, &QCheckBox::toggled, this, changed);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            connect(combo, &QComboBox::currentIndexChanged, this, changed);
        else if (auto* spin = qobject_cast<QSpinBox*>(widget))
            connect(spin, &QSpinBox::valueChanged, this, changed);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            connect(edit, &QLineEdit::textChanged, this, changed);
    }
    settings_.addListener([this] {
        view_.fill();
        updatePdfControls();
        updateStartCellControl();
    });
}

void TFrmPrincipal::fillPrinterLists() {
    QStringList names;
    try {
        names = klb::installedPrinterNames();
    } catch (const std::exception& error) {
        klb::showError(QStringLiteral("Erro Na Leitura Das Impressoras ") +
                       QString::fromUtf8(error.what()));
    }
    // Besides the installed printers, both lists offer PDF output.
    names.append(klb::SaveToPdfSelection);
    for (QComboBox* list : {ui_->lst_impzebra, ui_->lst_implazer}) {
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(names);
        list->setCurrentIndex(-1);
    }
}

void TFrmPrincipal::applyPrinterSelections() {
    const klb::PrinterSettings& printers = settings_.current().printers;
    for (const QString& selection : {printers.thermal, printers.laser}) {
        if (!selection.trimmed().isEmpty())
            selecionarImpressoraAtual(selection);
    }
}

void TFrmPrincipal::selecionarImpressoraAtual(const QString& nome) {
    klb::selectCurrentPrinter(nome);
}

void TFrmPrincipal::imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) {
    if (!printJobs_)
        return;
    ++jobsRunning_;
    const auto finished = qScopeGuard([this] { --jobsRunning_; });
    printJobs_->imprimir(arquivo, tipoForcado, encerrarAoFinal);
}

void TFrmPrincipal::abrirArquivoKlb() {
    const QString chosen = escolherArquivoKlb ? escolherArquivoKlb() : QString();
    if (!chosen.isEmpty())
        imprimir(chosen, 0, false);
}

bool TFrmPrincipal::event(QEvent* event) {
    // The application's hint text is the status tip of whatever the mouse is over.
    if (event->type() == QEvent::StatusTip && hintHandlerInstalled_) {
        panels_[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TFrmPrincipal::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    panels_[2]->setText(klb::statusBarVersionText(klb::VersaoExe()));
}

void TFrmPrincipal::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Without a tray there would be no way back to a hidden window: it stays minimised.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) &&
        trayAvailable && trayAvailable())
        QTimer::singleShot(0, this, &TFrmPrincipal::minimizeToTray);
}

void TFrmPrincipal::minimizeToTray() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    hide();
    tray_->show();
}

void TFrmPrincipal::restoreFromTray() {
    showNormal();
    activateWindow();
    tray_->hide();
}

void TFrmPrincipal::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    tray_->hide();
    event->accept();
    // Closing the main window ends the program, also when it is closed from the tray while
    // hidden (Qt quits on its own only when the last visible window closes).
    QCoreApplication::quit();
}

void TFrmPrincipal::FormCloseQuery() {
    QFile::remove(klb::intermediateFilePath());
    while (!handedOver_.isEmpty())
        remote_->automatic().leaveUnanswered(handedOver_.takeFirst());
    // The once-a-day rule is the maintenance station's; the check itself is this window's
    // member, so a window that replaces it is honoured here too.
    maintenance_.updates().checkAtClose([this] { AtualizaAoFechar(); });
}

// --- maintenance: what it reaches through the window, and the hand-overs -----------------------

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
