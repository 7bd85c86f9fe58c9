#include "app/TFrmPrincipal.h"

#include "app/CurrentPrinter.h"
#include "app/InstalledPrinters.h"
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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace {

const char* const automaticPrintTypes[] = {"Etiqueta ECT (Zebra)",
                                           "Etiqueta ECT 4 por Folha (PDF)",
                                           "Etiqueta ECT 6 por Folha (PDF)",
                                           "Etiqueta Sirk (Zebra)",
                                           "Etiqueta Sirk 4 por Folha (PDF)",
                                           "Etiqueta Sirk 6 por Folha (PDF)",
                                           "AR Comum",
                                           "AR Comum Compacto",
                                           "AR Comum Integrado",
                                           "AR Digital",
                                           "AR Digital Compacto",
                                           "AR Digital Integrado",
                                           "Etiqueta ECT (Zebra) + AR Comum"};

const char* const automaticOrders[] = {
    "Observação",     "Etiqueta ECT",      "Etiqueta Sirk", "Nota Fiscal",         "Número da PLP",
    "CEP de Destino", "Cidade de Destino", "UF de Destino", "Nome do Destinatário"};

// The option boxes of "Opções:", top to bottom.
struct OptionBox {
    const char* name;
    const char* caption;
};
const OptionBox optionBoxes[] = {
    {"chkNaoVerificarAtualizacoes", "Não Atualizar Automaticamente"},
    {"chkData", "Imprimir Data (Etiqueta e AR)"},
    {"chkPeso", "Imprimir Peso"},
    {"chkNovosModelos1", "Novo modelo de Etiqueta Correio (Recebedor+Entrega Vizinho)"},
    {"chkNovosModelos2", "Novo modelo de Etiqueta Correio (Recebedor Ou Entrega Vizinho)"},
    {"chkChancela", "Correspondência com Chancela"},
    {"chkDecContInt4Folha", "Declaração de Conteúdo Integrada A4 Ao Lado Da Etiqueta"},
    {"chkNaoItensDanfe", "Não Imprimir Itens No Mini-DANFE"},
    {"chkImprimirPostadora", "Imprimir Postadora"},
    {"chkNaoImprimirPodeAbrir", "Não Imprimir A Mensagem \"Pode Ser Aberto Pelos Correios\""},
    {"chkImpressoAntes", "Verificar Se Arquivo Igual Ao Último Arquivo Impresso"},
    {"chkNumerarImpressao", "Numerar Impressão (Apenas Zebra)"},
    {"chkCodBarDecCont", "Imprimir Código De barras (Nota Fiscal) Na Declaração de Conteúdo"},
};

template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox* checkBox(const char* name, const QString& caption) {
    return named(new QCheckBox(caption), name);
}

QPushButton* button(const char* name, const QString& caption) {
    return named(new QPushButton(caption), name);
}

QLineEdit* lineEdit(const char* name) {
    return named(new QLineEdit, name);
}

QLineEdit* passwordEdit(const char* name) {
    QLineEdit* edit = lineEdit(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    edit->setMaxLength(255);
    return edit;
}

template <size_t N> QComboBox* comboBox(const char* name, const char* const (&items)[N]) {
    auto* combo = named(new QComboBox, name);
    for (const char* item : items)
        combo->addItem(QString::fromUtf8(item));
    return combo;
}

QSpinBox* spinBox(const char* name, int minimum, int maximum, int step, int value) {
    auto* spin = named(new QSpinBox, name);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setValue(value);
    return spin;
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return layout;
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
                              Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(QStringLiteral("KLB - Quillon - Tarvos Informática"));
    // The station first: the controls' handlers hand their work to it.
    remote_ = std::make_unique<klb::RemoteStation>(*this, settings_, windowJobs_);
    buildUi();
    bindControls();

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

void TFrmPrincipal::buildUi() {
    PageControl = named(new QTabWidget, "PageControl");
    PageControl->addTab(buildSearchTab(), QStringLiteral("Buscar/Imprimir"));
    PageControl->addTab(buildPrintTab(), QStringLiteral("Configurações/Impressão"));
    PageControl->addTab(buildCredentialsTab(),
                        QStringLiteral("Configurações - Buscar (Credenciais)"));
    PageControl->addTab(buildAutomaticTab(), QStringLiteral("Configurações Busca Automática"));

    auto* minimize = button("cmdMinimizar", QStringLiteral("&Minimizar"));
    auto* quit = button("cmdSair", QStringLiteral("&Sair (F4)"));
    connect(minimize, &QPushButton::clicked, this, [this] { showMinimized(); });
    connect(quit, &QPushButton::clicked, this, &QWidget::close);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(PageControl);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(minimize);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setCentralWidget(central);

    buildMenu();
    buildStatusBar();
    QMainWindow::layout()->setSizeConstraint(QLayout::SetFixedSize); // fixed border
    buildTray();
    mostrarSomenteAba(0);

    handOverRetry_ = new QTimer(this);
    handOverRetry_->setSingleShot(true);
    handOverRetry_->setInterval(500);
    connect(handOverRetry_, &QTimer::timeout, this, [this] { askAboutHandedOverAnswers(); });

    folderTimer_ = named(new QTimer(this), "ImpPerDir");
    folderTimer_->setInterval(5000);
    connect(folderTimer_, &QTimer::timeout, this, [this] { imprimirDiretorio(); });
}

QWidget* TFrmPrincipal::buildSearchTab() {
    auto* tab = named(new QWidget, "TabBuscarImprimir");
    auto* lblInfo = named(new QLabel(statusText_), "lblInfo");
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setAutoFillBackground(true);
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);
    lblInfo->setStyleSheet(QStringLiteral("background-color: lime;"));
    lblInfo->setMinimumHeight(36);

    auto* cmbCampoBusca = named(new QComboBox, "cmbCampoBusca");
    cmbCampoBusca->addItems(klb::searchFieldNames());
    auto* fieldLabel = new QLabel(QStringLiteral("Campo Onde &Procurar/Buscar:"));
    fieldLabel->setBuddy(cmbCampoBusca);
    auto* txtRegistro = lineEdit("txtRegistro");
    auto* whatLabel = new QLabel(QStringLiteral("O Quê &Buscar:"));
    whatLabel->setBuddy(txtRegistro);
    auto* chkProcurarMarketplace = checkBox(
        "chkProcurarMarketplace", QStringLiteral("Procurar Na Integração de MarketPlaces"));
    chkProcurarMarketplace->setVisible(false);

    auto* Lista = named(new QListWidget, "Lista");
    auto* printQueue = button("cmdImprimirFila", QStringLiteral("Imprimir Fila"));
    auto* remove = button("cmdRemover", QStringLiteral("Remover"));
    auto* clear = button("cmdLimparFila", QStringLiteral("Limpar Fila"));

    // The print types come from the print engine's table, which pairs each with its layout code.
    auto* cmbAR = named(new QComboBox, "cmbAR");
    for (const klb::PrintType& type : klb::printTypes())
        cmbAR->addItem(QString::fromUtf8(type.item));
    auto* chkImp = checkBox("chkImp", QStringLiteral("Imprimir a cada"));
    // 1 until the settings are loaded.
    auto* SpinQtd = spinBox("SpinQtd", 1, 9999, 1, 1);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(lblInfo);
    layout->addLayout(row({fieldLabel, cmbCampoBusca}));
    layout->addLayout(row({whatLabel, txtRegistro}));
    layout->addWidget(chkProcurarMarketplace);
    auto* queueGroup =
        named(new QGroupBox(QStringLiteral("Fila De Impressão")), "grpFilaImpressao");
    auto* queue = new QHBoxLayout(queueGroup);
    queue->addWidget(Lista);
    auto* queueButtons = new QVBoxLayout;
    queueButtons->addWidget(printQueue);
    queueButtons->addWidget(remove);
    queueButtons->addWidget(clear);
    queueButtons->addStretch();
    queue->addLayout(queueButtons);
    layout->addWidget(queueGroup);
    layout->addLayout(row({new QLabel(QStringLiteral("Tipo de Impressão")), cmbAR}));
    layout->addLayout(row({chkImp, SpinQtd, new QLabel(QStringLiteral("Registros"))}));

    connect(txtRegistro, &QLineEdit::returnPressed, this, [this] { IncluirRegistro(); });
    connect(printQueue, &QPushButton::clicked, this, [this] { ImprimeFila(); });
    connect(remove, &QPushButton::clicked, this, [this] { removerDaFila(); });
    connect(clear, &QPushButton::clicked, this, [this] { limparFila(); });
    return tab;
}

QWidget* TFrmPrincipal::buildPrintTab() {
    auto* tab = named(new QWidget, "TabconfiguracoesImpressao");

    auto* printers = named(new QGroupBox(QStringLiteral("Impressoras:")), "grpImpressoras");
    auto* lst_impzebra = named(new QComboBox, "lst_impzebra");
    auto* chk_viszebra =
        checkBox("chk_viszebra", QStringLiteral("Imprimir diretamente sem Visualizar"));
    auto* cmbOrientacaoZebra = named(new QComboBox, "cmbOrientacaoZebra");
    cmbOrientacaoZebra->addItems({QStringLiteral("Retrato"), QStringLiteral("Paisagem")});
    auto* lst_implazer = named(new QComboBox, "lst_implazer");
    auto* chk_vislazer =
        checkBox("chk_vislazer", QStringLiteral("Imprimir diretamente sem Visualizar"));
    auto* lblCaminhoPDF =
        named(new QLabel(QStringLiteral("Salvar Impressões PDF em:")), "lblCaminhoPDF");
    auto* txtCaminhoPDF = lineEdit("txtCaminhoPDF");
    auto* cmdCaminhoPDF = button("cmdCaminhoPDF", QStringLiteral("..."));
    auto* chkOpenPDF = checkBox("chkOpenPDF", QStringLiteral("Abrir arquivo após criado"));
    // Shown while a printer selection is "SALVAR EM ARQUIVO PDF" (updatePdfControls).
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{lblCaminhoPDF, txtCaminhoPDF, cmdCaminhoPDF, chkOpenPDF})
        hidden->setVisible(false);
    txtCaminhoPDF->setMinimumWidth(260);
    cmdCaminhoPDF->setToolTip(QStringLiteral("Escolher a pasta dos arquivos PDF"));
    auto* printersLayout = new QGridLayout(printers);
    printersLayout->addWidget(new QLabel(QStringLiteral("Impressora Zebra")), 0, 0);
    printersLayout->addWidget(lst_impzebra, 0, 1);
    printersLayout->addWidget(chk_viszebra, 1, 1);
    printersLayout->addWidget(cmbOrientacaoZebra, 2, 1);
    printersLayout->addWidget(new QLabel(QStringLiteral("Impressora Laser")), 3, 0);
    printersLayout->addWidget(lst_implazer, 3, 1);
    printersLayout->addWidget(chk_vislazer, 4, 1);
    printersLayout->addWidget(lblCaminhoPDF, 6, 0);
    printersLayout->addLayout(row({txtCaminhoPDF, cmdCaminhoPDF}), 6, 1);
    printersLayout->addWidget(chkOpenPDF, 7, 1);
    buildStartCellRow(*printersLayout, 5);

    auto* lblUltimaAtualizacao =
        named(new QLabel(QStringLiteral("Última Atualização:")), "lblUltimaAtualizacao");
    auto* txtDtaUltAtu = lineEdit("txtDtaUltAtu");
    txtDtaUltAtu->setReadOnly(true);

    auto* paging = named(new QGroupBox(QStringLiteral("Paginar Impressões:")), "grpPaginar");
    auto* pagingText = new QLabel(QStringLiteral(
        "Impressões grandes são enviadas em lotes; a cada lote a impressão pede confirmação."));
    pagingText->setWordWrap(true);
    auto* chkPaginar = checkBox("chkPaginar", QStringLiteral("Paginar Impressões em "));
    auto* spnQtde = spinBox("spnQtde", 0, 4000, 100, 200);
    auto* pagingLayout = new QVBoxLayout(paging);
    pagingLayout->addWidget(pagingText);
    pagingLayout->addLayout(row({chkPaginar, spnQtde, new QLabel(QStringLiteral("Registros"))}));

    auto* save = button("cmdSalvarImpressao", QStringLiteral("Salvar"));
    auto* cancel = button("cmdCancelarImpressao", QStringLiteral("Cancelar"));

    auto* layout = new QGridLayout(tab);
    layout->addWidget(printers, 0, 0);
    layout->addWidget(buildOptionsGroup(), 0, 1, 3, 1);
    layout->addWidget(buildTestGroup(), 1, 0);
    layout->addWidget(paging, 2, 0);
    layout->addLayout(row({lblUltimaAtualizacao, txtDtaUltAtu}), 3, 0);
    layout->addLayout(row({save, cancel}), 3, 1);

    connect(cmdCaminhoPDF, &QPushButton::clicked, this, &TFrmPrincipal::cmdCaminhoPDFClick);
    connect(save, &QPushButton::clicked, this, [this] { cmdSalvarImpressaoClick(true); });
    connect(cancel, &QPushButton::clicked, this, &TFrmPrincipal::LerConfig);
    return tab;
}

// Beside the laser printer: the first free cell of a partly used label sheet. Its range follows
// the print type (updateStartCellControl); it is no saved setting.
void TFrmPrincipal::buildStartCellRow(QGridLayout& layout, int line) {
    auto* caption = named(new QLabel(QStringLiteral("Iniciar na etiqueta:")), "lblEtiquetaInicial");
    auto* spnEtiquetaInicial = spinBox("spnEtiquetaInicial", 1, 1, 1, 1);
    auto* cells = named(new QLabel, "lblEtiquetasDaFolha");
    caption->setBuddy(spnEtiquetaInicial);
    spnEtiquetaInicial->setEnabled(false);
    caption->setEnabled(false);
    layout.addWidget(caption, line, 0);
    layout.addLayout(row({spnEtiquetaInicial, cells}), line, 1);
    connect(spnEtiquetaInicial, &QSpinBox::valueChanged, this, [this](int cell) {
        if (settings_.current().labelSheet.startCell != cell)
            settings_.change([cell](klb::Settings& s) { s.labelSheet.startCell = cell; });
    });
}

QWidget* TFrmPrincipal::buildOptionsGroup() {
    auto* group = named(new QGroupBox(QStringLiteral("Opções:")), "grpOpcoes");
    auto* layout = new QVBoxLayout(group);
    for (const OptionBox& box : optionBoxes)
        layout->addWidget(checkBox(box.name, QString::fromUtf8(box.caption)));
    auto* chkImpDirPer =
        checkBox("chkImpDirPer", QStringLiteral("Imprimir Periodicamente Tudo Do Diretório:"));
    // The folder is shown, not typed: it is chosen with the button or by clicking the panel.
    auto* txtImpDirPer = lineEdit("txtImpDirPer");
    txtImpDirPer->setReadOnly(true);
    txtImpDirPer->installEventFilter(
        new ClickFilter(txtImpDirPer, [this] { cmdImpDirPerClick(); }));
    auto* cmdImpDirPer =
        button("cmdImpDirPer", QStringLiteral("Escolher Diretório De Onde Imprimir"));
    layout->addWidget(chkImpDirPer);
    layout->addLayout(row({txtImpDirPer, cmdImpDirPer}));
    layout->addStretch();

    connect(chkImpDirPer, &QCheckBox::clicked, this, &TFrmPrincipal::chkImpDirPerClick);
    connect(cmdImpDirPer, &QPushButton::clicked, this, &TFrmPrincipal::cmdImpDirPerClick);
    return group;
}

// The buttons and their pop-up menus come from the test-print table of maintenance, so the
// captions, codes and variants exist once; a new group starts a new column.
QWidget* TFrmPrincipal::buildTestGroup() {
    auto* group = named(new QGroupBox(QStringLiteral("Testar Impressões")), "grpTestarImpressoes");
    auto* layout = new QGridLayout(group);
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
    return group;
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

QWidget* TFrmPrincipal::buildCredentialsTab() {
    auto* tab = named(new QWidget, "TabCredenciais");
    auto* save = button("cmdSalvarBusca", QStringLiteral("Salvar"));
    auto* cancel = button("cmdCancelarBusca", QStringLiteral("Cancelar"));
    auto* layout = new QGridLayout(tab);
    layout->addWidget(new QLabel(QStringLiteral("Usuario")), 0, 0);
    layout->addWidget(lineEdit("txtUsr"), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Senha")), 1, 0);
    layout->addWidget(passwordEdit("txtPwd"), 1, 1);
    layout->addWidget(
        checkBox("optLiberarAposImpressao", QStringLiteral("Liberar Registros (SiRK)")), 2, 1);
    layout->addWidget(checkBox("chkCriarPostagemAposImpressao",
                               QStringLiteral("Criar Postagem (Integração MarketPlace)")),
                      3, 1);
    layout->addLayout(row({save, cancel}), 4, 1);
    layout->setRowStretch(5, 1);
    tab->findChild<QLineEdit*>(QStringLiteral("txtUsr"))->setMaxLength(255);
    connect(save, &QPushButton::clicked, this, [this] { cmdSalvarBuscaClick(); });
    connect(cancel, &QPushButton::clicked, this, &TFrmPrincipal::LerConfig);
    return tab;
}

QWidget* TFrmPrincipal::buildAutomaticTab() {
    auto* tab = named(new QWidget, "TabBuscaAutomatica");
    auto* activation =
        checkBox("optConfirmarAtivacao", QStringLiteral("Ativar A Busca Automática*"));
    auto* consent = named(
        new QLabel(QStringLiteral(
            "Ao ativar a busca automática, eu concordo com os termos de uso do sistema KLB da "
            "Tarvos, e estou ciente de que, caso hajam perdas de impressão devido à problemas "
            "locais como impressoras desligadas, sem papel, papel preso (paper jam), sem toner, "
            "sem ribbon, filas de impressão mal configuradas ou não disponíveis, etc. Eu terei de "
            "acessar o sistema SIRK pela web e decidir o que vou imprimir novamente.")),
        "lblconfirmacao");
    consent->setWordWrap(true);
    auto* save = button("cmdSalvarBuscaAutomatica", QStringLiteral("Salvar"));
    auto* cancel = button("cmdCancelarBuscaAutomatica", QStringLiteral("Cancelar"));

    auto* layout = new QGridLayout(tab);
    layout->addWidget(new QLabel(QStringLiteral("Usuario")), 0, 0);
    layout->addWidget(lineEdit("txtUsrAuto"), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Senha")), 1, 0);
    layout->addWidget(passwordEdit("txtPwdAuto"), 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Buscar Registros a cada:")), 2, 0);
    layout->addLayout(
        row({spinBox("txtMinutos", 10, 60, 1, 30), new QLabel(QStringLiteral("Minutos"))}), 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Tipo de Impressão")), 3, 0);
    layout->addWidget(comboBox("cmbTipoImpressaoAutomatica", automaticPrintTypes), 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Ordernar Impressão por:")), 4, 0);
    layout->addWidget(comboBox("cmbOrdemImpressaoAutomatica", automaticOrders), 4, 1);
    // The clerk must know what the box means for a run that finds nobody at the station.
    auto* unanswered = named(
        new QLabel(QStringLiteral("Com esta opção, uma busca sem janela do KLB aberta para "
                                  "responder não imprime nada: os registros ficam guardados e são "
                                  "avisados na próxima abertura.")),
        "lblConfirmarSemJanela");
    unanswered->setWordWrap(true);
    layout->addLayout(
        row({checkBox("optConfirmarAntesDeImprimir", QStringLiteral("Confirmar Antes de Imprimir")),
             unanswered}),
        5, 1);
    layout->addWidget(activation, 6, 1);
    layout->addWidget(consent, 7, 1);
    layout->addLayout(row({save, cancel}), 8, 1);
    // Spare height goes below the buttons, not between the rows.
    layout->setRowStretch(9, 1);
    tab->findChild<QLineEdit*>(QStringLiteral("txtUsrAuto"))->setMaxLength(255);

    connect(save, &QPushButton::clicked, this, [this] { cmdSalvarBuscaAutomaticaClick(); });
    connect(cancel, &QPushButton::clicked, this, &TFrmPrincipal::LerConfig);
    return tab;
}

void TFrmPrincipal::buildMenu() {
    auto add = [this](QMenu* menu, const char* name, const QString& caption,
                      const QKeySequence& key, auto&& action) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(key);
        connect(item, &QAction::triggered, this, action);
        return item;
    };
    QMenu* file = named(menuBar()->addMenu(QStringLiteral("&Arquivo")), "mnuArquivo");
    add(file, "mnuAbrirArquivo", QStringLiteral("&Abrir Arquivo .klb"), QKeySequence("Ctrl+O"),
        [this] { abrirArquivoKlb(); });
    add(file, "mnuBuscaImpressao", QStringLiteral("Busca/Impressão"), QKeySequence(Qt::Key_F2),
        [this] { mostrarSomenteAba(0); });
    buildTestMenu(named(file->addMenu(QStringLiteral("Testar Impressão")), "mnuTestarImpressao"),
                  klb::mainMenuTestPrints());
    add(file, "mnuSair", QStringLiteral("Sair"), QKeySequence(Qt::Key_F4), [this] { close(); });

    QMenu* settings =
        named(menuBar()->addMenu(QStringLiteral("Configurações")), "mnuConfiguracoes");
    add(settings, "mnuConfiguracoesImpressao", QStringLiteral("&Impressão"), {},
        [this] { mostrarSomenteAba(1); });
    add(settings, "mnuConfiguracoesBusca", QStringLiteral("&Busca (Credenciais)"), {},
        [this] { mostrarSomenteAba(2); });
    add(settings, "mnuConfiguracoesBuscaAutomatica", QStringLiteral("Busca Automática"), {},
        [this] { mostrarSomenteAba(3); })
        ->setVisible(false);
    add(settings, "mnuAssinatura", QStringLiteral("Assinatura (Declaração Conteúdo)"), {},
        [this] { mostrarAssinatura(); });

    QMenu* help = named(menuBar()->addMenu(QStringLiteral("A&juda")), "mnuAjudaMenu");
    add(help, "mnuAjuda", QStringLiteral("&Ajuda"), QKeySequence(Qt::Key_F1),
        [this] { abrirAjuda(); });
    add(help, "mnuVerificarAtualizacoes", QStringLiteral("&Verificar Atualizações"), {}, [this] {
        verificarAtualizacoes();
    })->setVisible(false);
    add(help, "mnuForcarAtualizacao", QStringLiteral("&Forçar Atualização"), {}, [this] {
        forcarAtualizacao();
    })->setVisible(false);
    add(help, "mnuChat", QStringLiteral("Chat On Line"), {}, [this] { abrirChat(); });
    add(help, "mnuSobre", QStringLiteral("&Sobre"), QKeySequence(Qt::Key_F11),
        [this] { mostrarSobre(); });
}

void TFrmPrincipal::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("pnMm"));
    bar->setSizeGripEnabled(false);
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
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabVisible(i, i == index);
    PageControl->setCurrentIndex(index);
}

void TFrmPrincipal::FormCreate(const klb::CommandLine& commandLine) {
    fillPrinterLists();
    klb::applyRunFlags(commandLine);
    // The main record set belongs to the report engine; there is nothing open to close before
    // it is wired in.
    for (const char* item :
         {"mnuConfiguracoesBuscaAutomatica", "mnuVerificarAtualizacoes", "mnuForcarAtualizacao"})
        control<QAction>(QString::fromLatin1(item))->setVisible(true);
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
    for (const char* name : {"lst_impzebra", "lst_implazer"}) {
        auto* list = control<QComboBox>(QString::fromLatin1(name));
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
