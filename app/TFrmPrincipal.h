#pragma once

#include "app/CommandLine.h"

#include <QMainWindow>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;

namespace klb {
class PrintJobs;
}

// The station's main window: search and print, the three configuration tabs, the menu, the
// status bar and the tray icon. Its controls hold the current settings; every widget's
// objectName is its control name, so other code and the tests find them with control<T>().
class TFrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    // The creation handler: printer lists, run flags, settings, start-up pictures, then the
    // unattended run or the first tab and the start-up print.
    void FormCreate(const klb::CommandLine& commandLine);

    // The print-job dispatcher; may stay null until it is wired in.
    void setPrintJobs(klb::PrintJobs* jobs) { printJobs_ = jobs; }

    template <class T> T* control(const QString& name) const { return findChild<T*>(name); }

    // Shows tab `index` (0 to 3) alone and makes it current.
    void mostrarSomenteAba(int index);

    // Loads every setting from ini/KLB.ini into the controls and the option flags, and ends by
    // writing the print tab back in normalised form.
    void LerConfig();
    // Saves the print tab; `fromButton` false is the silent save at the end of LerConfig.
    void cmdSalvarImpressaoClick(bool fromButton = true);

    // Opens a data file chosen by the user and prints it (Ctrl+O, "&Abrir Arquivo .klb").
    void abrirArquivoKlb();

    // The dialogs this window shows besides message boxes; tests replace them.
    std::function<QString()> escolherArquivoKlb;                // empty: cancelled
    std::function<QString(const QString& start)> escolherPasta; // empty: cancelled

    // Calls into the other subsystems. Until they are wired these do nothing (imprimir hands
    // over to the dispatcher when one is set).
    virtual void imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal);
    virtual bool ImprimirAutomatico(int tipo) { return (void)tipo, false; }
    virtual void executarBuscaAutomatica() {} // the unattended run
    virtual void BaixarLogo(const QString& arquivo, const QString& endereco) {
        (void)arquivo, (void)endereco;
    }
    virtual void baixarImagensIniciais() {}         // the start-up pictures
    virtual void AtualizaAoFechar() {}              // the update check at close
    virtual void verificarAtualizacoes() {}         // "&Verificar Atualizações"
    virtual void forcarAtualizacao() {}             // "&Forçar Atualização"
    virtual void cmdSalvarBuscaClick() {}           // credentials tab "Salvar"
    virtual void cmdSalvarBuscaAutomaticaClick() {} // automatic-search tab "Salvar"
    virtual void IncluirRegistro() {}               // Enter in txtRegistro
    virtual void ImprimeFila() {}                   // "Imprimir Fila"
    virtual void removerDaFila() {}                 // "Remover"
    virtual void limparFila() {}                    // "Limpar Fila"
    virtual void testarImpressao(int codigo, int vizinho) { (void)codigo, (void)vizinho; }
    virtual void mostrarAssinatura() {} // signature window, modal
    virtual void abrirAjuda() {}        // F1
    virtual void abrirChat() {}         // "Chat On Line"
    virtual void mostrarSobre() {}      // F11, about box
    virtual void imprimirDiretorio() {} // folder-printing timer tick
    virtual void selecionarImpressoraAtual(const QString& nome) { (void)nome; }

    QTimer* relogio() const { return clockTimer_; }
    QTimer* timerImpDirPer() const { return folderTimer_; }
    QSystemTrayIcon* Minimizador() const { return tray_; }

    // Option handlers (also run by LerConfig where it says so).
    void cmbARChange();
    void cmbCampoBuscaChange();
    void chkProcurarMarketplaceChange();
    void lst_impzebraChange();
    void lst_implazerChange();
    void chkImpDirPerClick();
    void cmdImpDirPerClick();
    void cmdCaminhoPDFClick();
    void optConfirmarAtivacaoChange();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildUi();
    QWidget* buildSearchTab();
    QWidget* buildPrintTab();
    QWidget* buildCredentialsTab();
    QWidget* buildAutomaticTab();
    QWidget* buildOptionsGroup();
    QWidget* buildTestGroup();
    void buildMenu();
    void buildStatusBar();
    void buildTray();

    void fillPrinterLists();
    void applyPrinterSelections();
    void installHintHandler() { hintHandlerInstalled_ = true; }
    void updateClock();
    void resetSearchState();
    void refuseMarketplaceField(const QString& message);
    void applyWatchedFolder(bool on, const QString& folder);
    void minimizeToTray();
    void restoreFromTray();
    void FormCloseQuery();

    klb::PrintJobs* printJobs_ = nullptr;
    QTabWidget* PageControl = nullptr;
    QTimer* clockTimer_ = nullptr;
    QTimer* folderTimer_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QLabel* panels_[3] = {};
    bool hintHandlerInstalled_ = false;
};
