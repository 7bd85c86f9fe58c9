#pragma once

#include "app/CommandLine.h"
#include "app/SettingBindings.h"
#include "maintenance/MaintenanceStation.h"
#include "print/PrintJobs.h"
#include "remote/AnswerHandOver.h"
#include "remote/RemoteWindow.h"
#include "settings/SettingsModel.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace Ui {
class TFrmPrincipal;
}

namespace klb {
class Crontab;
class Pause;
class RemoteStation;
} // namespace klb

// The station's main window: search and print, the three configuration tabs, the menu, the
// status bar and the tray icon. Its widgets are declared in TFrmPrincipal.ui. It owns the settings
// model and is a view of it: the controls named in the binding table (SettingBindings.cpp) show
// their setting, and a change of a control updates the model before the control's handler runs.
// Every widget's objectName is its control name, so the tests find them with control<T>(). The
// window owns the one klb::RemoteStation (search, queue, automatic printing) and the one
// klb::MaintenanceStation (self-update, test prints, folder printing); both read the settings from
// the model and reach the window only for what is no setting (status line, queue, wait window).
class TFrmPrincipal : public QMainWindow, public klb::RemoteWindow, public klb::MaintenanceWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    // The creation handler: printer lists, run flags, settings, start-up pictures, then the
    // unattended run or the first tab and the start-up print.
    void FormCreate(const klb::CommandLine& commandLine);

    // The print-job dispatcher; may stay null until it is wired in. The remote station prints
    // through the window, so a dispatcher set later reaches it as well.
    void setPrintJobs(klb::PrintJobs* jobs) { printJobs_ = jobs; }

    klb::RemoteStation& remote() { return *remote_; }
    klb::MaintenanceStation& maintenance() { return maintenance_; }
    // Builds the remote station anew on the given crontab and pause instead of the user's
    // crontab and a real wait; tests call it before FormCreate.
    void useRemoteSeams(klb::Crontab& crontab, klb::Pause& pause);

    template <class T> T* control(const QString& name) const { return findChild<T*>(name); }

    // The station's settings; the print path, the remote client and maintenance read them here.
    klb::SettingsModel& settings() { return settings_; }

    // Shows tab `index` (0 to 3) alone and makes it current.
    void mostrarSomenteAba(int index);

    // Loads every setting from ini/KLB.ini into the model (and so into the controls), and ends
    // by writing the print tab back in normalised form.
    void LerConfig();
    // Saves the print tab; `fromButton` false is the silent save at the end of LerConfig.
    void cmdSalvarImpressaoClick(bool fromButton = true);

    // Opens a data file chosen by the user and prints it (Ctrl+O, "&Abrir Arquivo .klb").
    void abrirArquivoKlb();

    // The dialogs this window shows besides message boxes; tests replace them.
    std::function<QString()> escolherArquivoKlb;                // empty: cancelled
    std::function<QString(const QString& start)> escolherPasta; // empty: cancelled
    // Whether the desktop offers a tray for the minimised window.
    std::function<bool()> trayAvailable;

    // Calls into the other subsystems. imprimir hands over to the dispatcher when one is set;
    // the remote ones go to the remote station, the maintenance ones to the maintenance station
    // or the free functions of maintenance/. Tests derive from the window and replace them.
    virtual void imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal);
    virtual bool ImprimirAutomatico(int tipo);
    virtual void executarBuscaAutomatica(); // the unattended run; the caller ends the program
    virtual void BaixarLogo(const QString& arquivo, const QString& endereco);
    virtual void baixarImagensIniciais();                  // the start-up pictures
    virtual void AtualizaAoFechar();                       // the update check at close
    virtual void verificarAtualizacoes();                  // "&Verificar Atualizações"
    virtual void forcarAtualizacao();                      // "&Forçar Atualização"
    virtual void cmdSalvarBuscaClick();                    // credentials tab "Salvar"
    virtual void cmdSalvarBuscaAutomaticaClick();          // automatic-search tab "Salvar"
    virtual void IncluirRegistro();                        // Enter in txtRegistro
    virtual void ImprimeFila();                            // "Imprimir Fila"
    virtual void removerDaFila();                          // "Remover"
    virtual void limparFila();                             // "Limpar Fila"
    virtual void testarImpressao(int codigo, int vizinho); // a test-print menu entry
    virtual void mostrarAssinatura();                      // signature window, modal
    virtual void abrirAjuda();                             // F1
    virtual void abrirChat();                              // "Chat On Line"
    virtual void mostrarSobre();                           // F11, about box
    // Makes a saved printer selection the printing layer's current printer (raw mode off).
    virtual void selecionarImpressoraAtual(const QString& nome);

    QTimer* relogio() const { return clockTimer_; }
    // The folder-printing timer; folder printing owns it, the window starts and stops it.
    QTimer* timerImpDirPer() { return &maintenance_.folder().timer(); }
    QSystemTrayIcon* Minimizador() const { return tray_; }

    // Option handlers (also run by LerConfig where it says so). Those of the search page and
    // the activation box are the remote station's; the window hands them on.
    void cmbARChange();
    void cmbCampoBuscaChange();
    void chkProcurarMarketplaceChange();
    void chkImpChange();
    void SpinQtdChange();
    void lst_impzebraChange();
    void lst_implazerChange();
    void chkImpDirPerClick();
    void cmdImpDirPerClick();
    void cmdCaminhoPDFClick();
    // Says in the status line where a job has just written its PDF file.
    void showPdfWritten(const QString& path);
    // Says in the status line which cell of the last label sheet a job left free (from 1; 0 for a
    // full sheet), and where its PDF file went when it wrote one.
    void showSheetJobDone(int nextFreeCell, const QString& pdfFile);
    // Says in the status line where the data file of a job that printed none or only part of its
    // records stays.
    void showDataFileKept(const QString& path, bool printedInPart);
    // Says in the status line what became of a job in the spooler (JobFollower.h). An alert (a
    // job aborted, cancelled or lost) is also told to the clerk: in a tray message while the
    // window is hidden in the tray, else in a message box.
    void showJobNews(const QString& text, bool alert);
    // Shows a tray message; tests replace it to read what was shown.
    std::function<void(const QString& title, const QString& text)> trayMessage;
    void optConfirmarAtivacaoChange();
    // The two label models exclude each other: ticking one unticks the other.
    void chkNovosModelos1Click();
    void chkNovosModelos2Click();

    // klb::RemoteWindow: the search page's parts that are no settings.
    QString registroText() const override;
    void setRegistroText(const QString& text) override;
    void setRegistroEnabled(bool enabled) override;
    void setStatus(const QString& text, klb::StatusColour colour) override;
    // The status text as it was set; lblInfo shows it with its line breaks made visible.
    const QString& statusText() const { return statusText_; }
    QStringList queueEntries() const override;
    void appendQueueEntry(const QString& entry) override;
    int selectedQueueEntry() const override;
    void removeQueueEntry(int index) override;
    void clearQueue() override;

    // klb::MaintenanceWindow.
    void closeWaitWindow() override;
    void terminateApplication() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fillFromTables();
    void buildTestGroup();
    void buildTestMenu(QMenu* menu, const QList<klb::TestPrintEntry>& entries);
    void buildStatusBar();
    void buildTray();

    void connectControls();
    void connectMenu();
    void bindControls();
    void fillPrinterLists();
    void applyPrinterSelections();
    void installHintHandler() { hintHandlerInstalled_ = true; }
    void updateClock();
    void applyWatchedFolder(bool on, const QString& folder);
    // The PDF folder controls show while either printer selection is the save-to-PDF entry.
    void updatePdfControls();
    // spnEtiquetaInicial offers the cells of the label sheet the chosen print type prints on, and
    // is disabled (at 1) for a print type without label sheets.
    void updateStartCellControl();
    // A save-to-PDF selection without a folder gets the default one, shown in the field.
    void offerDefaultPdfFolder();
    void minimizeToTray();
    void restoreFromTray();
    void FormCloseQuery();
    void startAnsweringUnattendedRuns();
    void askAboutHandedOverAnswers();

    // What the remote station prints through: the window's imprimir, so the dispatcher set
    // now or later (and a test's override) is the one used.
    class WindowPrintJobs : public klb::PrintJobs {
    public:
        explicit WindowPrintJobs(TFrmPrincipal& window) : window_(window) {}
        void imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) override {
            window_.imprimir(arquivo, tipoForcado, encerrarAoFinal);
        }

    private:
        TFrmPrincipal& window_;
    };

    std::unique_ptr<Ui::TFrmPrincipal> ui_;
    klb::SettingsModel settings_;
    klb::SettingsView view_{*this, settings_};
    klb::PrintJobs* printJobs_ = nullptr;
    WindowPrintJobs windowJobs_{*this};
    std::unique_ptr<klb::RemoteStation> remote_;
    // Listens for the scheduled runs of this program folder while the window is open.
    std::unique_ptr<klb::HandOverServer> handOver_;
    // Answers handed over while a job ran or a dialog was open, asked about once it is over.
    QList<klb::HandedOverAnswer> handedOver_;
    QTimer* handOverRetry_ = nullptr;
    int jobsRunning_ = 0;
    // Prints through windowJobs_ too, for the same reason.
    klb::MaintenanceStation maintenance_{*this, settings_, windowJobs_};
    QTimer* clockTimer_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QLabel* panels_[3] = {};
    bool hintHandlerInstalled_ = false;
    QString statusText_ = QStringLiteral("Aguardando Leitura");
};
