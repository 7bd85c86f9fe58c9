/*
 * A dialog that lets the user install or remove the signature image. When shown, it computes the
 * signature path, makes its folder and previews any image already there. Sending asks chooser_ for
 * a file (by default through the QFileDialog built in the constructor) and previews it. Only a
 * file that loads as an image is then copied over the signature path as a whole. Clearing asks for
 * confirmation and deletes the file. Both click handlers compute the path themselves when FormShow
 * has not run yet.
 */
#include "layouts/TFrmEnviarImagemAssinatura.h"
#include "ui_TFrmEnviarImagemAssinatura.h"

#include "layouts/SignatureImage.h"

#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace {

// Written as a whole, so a failed copy never leaves half a signature behind for the next
// declaration.
bool copyReplacing(const QString& source, const QString& target) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    // writeFileAtomically reports success with an empty result, and the whole source is read into
    // memory before it is written.
    return klb::writeFileAtomically(target, input.readAll()).isEmpty();
}

QString chooseWithDialog(QFileDialog& dialog) {
    // A cancelled dialog, or one with no selection, gives an empty text, which BitBtn1Click treats
    // as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

TFrmEnviarImagemAssinatura::TFrmEnviarImagemAssinatura(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFrmEnviarImagemAssinatura>()),
      chooser_(chooseWithDialog) {
    ui_->setupUi(this);
    connect(ui_->BitBtn1, &QPushButton::clicked, this, &TFrmEnviarImagemAssinatura::BitBtn1Click);
    connect(ui_->BitBtn2, &QPushButton::clicked, this, &TFrmEnviarImagemAssinatura::BitBtn2Click);
    connect(ui_->cmdSair, &QPushButton::clicked, this, &TFrmEnviarImagemAssinatura::cmdSairClick);
    // DialogoImagem must exist before any click, since BitBtn1Click dereferences it.
    makeFileDialog();
}

TFrmEnviarImagemAssinatura::~TFrmEnviarImagemAssinatura() = default;

// A dialog of its own rather than a static call, so a test can choose a file without it.
void TFrmEnviarImagemAssinatura::makeFileDialog() {
    DialogoImagem = new QFileDialog(this);
    DialogoImagem->setObjectName(QStringLiteral("DialogoImagem"));
    DialogoImagem->setFileMode(QFileDialog::ExistingFile);
    DialogoImagem->setAcceptMode(QFileDialog::AcceptOpen);
    DialogoImagem->setDefaultSuffix(QStringLiteral("jpg"));
    DialogoImagem->setNameFilter(QStringLiteral("Arquivos jpg (*.jpg)"));
}

void TFrmEnviarImagemAssinatura::setFileChooser(FileChooser chooser) {
    // An empty chooser brings back the default, so chooser_ is never empty when it is called.
    chooser_ = chooser ? std::move(chooser) : FileChooser(chooseWithDialog);
}

void TFrmEnviarImagemAssinatura::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen, not over the main window.
    if (const QScreen* current = screen())
        move(current->availableGeometry().center() - rect().center());
    FormShow();
}

void TFrmEnviarImagemAssinatura::FormShow() {
    signaturePath_ = klb::signatureImagePath();
    // mkpath also succeeds when the folder already exists; a failure only shows a warning, and the
    // form still opens.
    if (!QDir().mkpath(klb::signatureFolder()))
        klb::showError(QStringLiteral("Não foi possível criar a pasta ") + klb::signatureFolder() +
                       QStringLiteral("."));
    // The preview is cleared first, so a signature file that is gone leaves no old picture behind.
    ui_->ImagemAssinatura->clear();
    if (QFile::exists(signaturePath_))
        showImage(signaturePath_);
}

bool TFrmEnviarImagemAssinatura::showImage(const QString& fileName) {
    // A file Qt cannot decode gives a null image and false, and the label is left as the caller
    // cleared it.
    const QImage image(fileName);
    if (image.isNull())
        return false;
    ui_->ImagemAssinatura->setPixmap(QPixmap::fromImage(image).scaled(
        ui_->ImagemAssinatura->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void TFrmEnviarImagemAssinatura::BitBtn1Click() {
    const QString chosen = chooser_(*DialogoImagem);
    if (chosen.isEmpty())
        return;
    // The path is set here too, because the handler may run before the dialog has been shown.
    if (signaturePath_.isEmpty())
        signaturePath_ = klb::signatureImagePath();
    ui_->ImagemAssinatura->clear();
    // A file that is no image stops here, before anything is copied.
    if (!showImage(chosen)) {
        klb::showError(QStringLiteral("Não foi possível abrir a imagem ") + chosen +
                       QStringLiteral("."));
        return;
    }
    if (copyReplacing(chosen, signaturePath_))
        klb::showInformation(QStringLiteral("Arquivo Enviado E Impressão Ativada Com Sucesso!"));
    else
        klb::showError(QStringLiteral("Problema ao copiar o arquivo para ") + signaturePath_ +
                       QStringLiteral(" e ativar a impressão da assinatura, verifique permissões "
                                      "de usuário."));
}

void TFrmEnviarImagemAssinatura::BitBtn2Click() {
    const klb::Message question{
        QStringLiteral("Confirme:"),
        QStringLiteral("O Arquivo De Imagem Será Apagado E O KLB Irá Parar de Colocar Assinatura "
                       "Nas Declarações de Conteúdo. O Arquivo Não Poderá Ser Recuperado "
                       "Posteriormente"),
        klb::MessageIcon::Question,
        {QStringLiteral("Sim"), QStringLiteral("Não")},
        1};
    // Only index 0, the first button "Sim", goes on to delete the file.
    if (klb::dialogs().show(question) != 0)
        return;
    if (signaturePath_.isEmpty())
        signaturePath_ = klb::signatureImagePath();
    // The result is ignored: a file that is already missing gives no message, and the preview is
    // cleared either way.
    QFile::remove(signaturePath_);
    ui_->ImagemAssinatura->clear();
}

void TFrmEnviarImagemAssinatura::cmdSairClick() {
    close();
}
