#pragma once

#include <QString>
#include <QStringList>

namespace klb {

// Colours of the status label `lblInfo`: bright green (clLime, #00FF00) for waiting or found,
// red (#FF0000) for refused, duplicate or forbidden.
enum class StatusColour { BrightGreen, Red };

// What the remote client reads and writes in the main window. The settings live in the
// window's controls (loaded from and saved to the configuration store by the window), so this
// code asks the window for them instead of reading the store. TFrmPrincipal implements it;
// tests implement it with a plain struct.
class RemoteWindow {
public:
    virtual ~RemoteWindow() = default;

    // --- page "Buscar/Imprimir" -------------------------------------------------------------
    virtual int searchFieldIndex() const = 0;    // cmbCampoBusca, -1 when nothing is selected
    virtual QString searchFieldText() const = 0; // its displayed item text
    virtual QString registroText() const = 0;    // txtRegistro
    virtual void setRegistroText(const QString& text) = 0;
    virtual void setRegistroEnabled(bool enabled) = 0;
    virtual void setStatus(const QString& text, StatusColour colour) = 0; // lblInfo
    virtual bool searchMarketplace() const = 0; // chkProcurarMarketplace (hidden box)

    // The print queue `Lista`, in queue order.
    virtual QStringList queueEntries() const = 0;
    virtual void appendQueueEntry(const QString& entry) = 0;
    virtual int selectedQueueEntry() const = 0; // -1 when none is selected
    virtual void removeQueueEntry(int index) = 0;
    virtual void clearQueue() = 0;

    virtual int printTypeIndex() const = 0; // cmbAR, -1 when nothing is selected
    virtual bool autoPrint() const = 0;     // chkImp
    virtual int autoPrintCount() const = 0; // SpinQtd
    // Sets SpinQtd. PrintQueue stores "QtdImpressao" itself right after, so the window's own
    // change handler may store it again; the second write is harmless.
    virtual void setAutoPrintCount(int count) = 0;

    // --- page "Configurações - Buscar (Credenciais)" ----------------------------------------
    virtual QString searchUser() const = 0;           // txtUsr, as typed
    virtual QString searchPassword() const = 0;       // txtPwd, plain text as typed
    virtual bool releaseAfterPrint() const = 0;       // optLiberarAposImpressao
    virtual bool createPostingAfterPrint() const = 0; // chkCriarPostagemAposImpressao

    // --- page "Configurações Busca Automática" ----------------------------------------------
    virtual QString automaticUser() const = 0;     // txtUsrAuto
    virtual QString automaticPassword() const = 0; // txtPwdAuto, plain text
    virtual QString minutesText() const = 0;       // txtMinutos
    virtual int automaticPrintType() const = 0;    // cmbTipoImpressaoAutomatica index
    virtual int automaticOrder() const = 0;        // cmbOrdemImpressaoAutomatica index
    virtual bool confirmBeforePrint() const = 0;   // optConfirmarAntesDeImprimir
    virtual bool activationChecked() const = 0;    // optConfirmarAtivacao
    virtual void setActivationChecked(bool checked) = 0;

    // --- print options the automatic fetch sends --------------------------------------------
    virtual bool newCorreiosModel() const = 0; // chkNovosModelos1
    virtual bool printDate() const = 0;        // chkData

    // The configuration store's form of a password (the sealed text kept under "Senha").
    virtual QString storedPasswordForm(const QString& password) const = 0;
};

} // namespace klb
