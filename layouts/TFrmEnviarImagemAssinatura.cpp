#include "TFrmEnviarImagemAssinatura.h"

#include "SignatureImage.h"

#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

const char* const instructions[] = {
    "O Arquivo precisa ter as dimensões:",
    "250 pixels comprimento x 40 pixels altura",
    "",
    "Ser to tipo:",
    "JPG",
    "",
    "Ter a qualidade (definição):",
    "RGB 8bits. Definição maiores podem causar problemas na renderização/impressão da "
    "declaração de conteúdo.",
    "",
    "Outras dimensões/definições podem afetar a performance do sistema e/ou impressões "
    "distorcidas. Ao enviar o arquivo por esta tela, imediatamente as declarações de conteúdo "
    "serão impressas com esta imagem como assinatura.",
};

// Written under a temporary name and renamed into place, so a failed copy never leaves half a
// signature behind for the next declaration.
bool copyReplacing(const QString& source, const QString& target) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    return klb::writeFileAtomically(target, input.readAll()).isEmpty();
}

QString chooseWithDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

TFrmEnviarImagemAssinatura::TFrmEnviarImagemAssinatura(QWidget* parent)
    : QDialog(parent), chooser_(chooseWithDialog) {
    setObjectName(QStringLiteral("FrmEnviarImagemAssinatura"));
    setWindowTitle(QStringLiteral("Enviar Imagem Da Assinatura"));
    setFixedSize(600, 400);
    setModal(true);
    buildControls();
}

void TFrmEnviarImagemAssinatura::buildControls() {
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 0, 584, 224);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    QStringList lines;
    for (const char* line : instructions)
        lines << QString::fromUtf8(line);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));

    GroupBox1 = new QGroupBox(QStringLiteral("Imagem Atual:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 232, 584, 120);

    ImagemAssinatura = new QLabel(GroupBox1);
    ImagemAssinatura->setObjectName(QStringLiteral("ImagemAssinatura"));
    ImagemAssinatura->setGeometry(16, 28, 250, 40);
    ImagemAssinatura->setFrameShape(QFrame::Box);
    ImagemAssinatura->setAlignment(Qt::AlignCenter);

    BitBtn1 = new QPushButton(QStringLiteral("&Enviar e Ativar"), GroupBox1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(290, 24, 150, 30);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmEnviarImagemAssinatura::BitBtn1Click);

    BitBtn2 = new QPushButton(QStringLiteral("&Limpar e Desativar"), GroupBox1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(290, 64, 150, 30);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmEnviarImagemAssinatura::BitBtn2Click);

    cmdSair = new QPushButton(QStringLiteral("&Sair"), this);
    cmdSair->setObjectName(QStringLiteral("cmdSair"));
    cmdSair->setToolTip(QStringLiteral("Sair Do Sistema"));
    cmdSair->setGeometry(502, 362, 90, 30);
    connect(cmdSair, &QPushButton::clicked, this, &TFrmEnviarImagemAssinatura::cmdSairClick);

    DialogoImagem = new QFileDialog(this);
    DialogoImagem->setObjectName(QStringLiteral("DialogoImagem"));
    DialogoImagem->setFileMode(QFileDialog::ExistingFile);
    DialogoImagem->setAcceptMode(QFileDialog::AcceptOpen);
    DialogoImagem->setDefaultSuffix(QStringLiteral("jpg"));
    DialogoImagem->setNameFilter(QStringLiteral("Arquivos jpg (*.jpg)"));
}

void TFrmEnviarImagemAssinatura::setFileChooser(FileChooser chooser) {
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
    if (!QDir().mkpath(klb::signatureFolder()))
        klb::showError(QStringLiteral("Não foi possível criar a pasta ") + klb::signatureFolder() +
                       QStringLiteral("."));
    ImagemAssinatura->clear();
    if (QFile::exists(signaturePath_))
        showImage(signaturePath_);
}

bool TFrmEnviarImagemAssinatura::showImage(const QString& fileName) {
    const QImage image(fileName);
    if (image.isNull())
        return false;
    ImagemAssinatura->setPixmap(QPixmap::fromImage(image).scaled(
        ImagemAssinatura->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void TFrmEnviarImagemAssinatura::BitBtn1Click() {
    const QString chosen = chooser_(*DialogoImagem);
    if (chosen.isEmpty())
        return;
    if (signaturePath_.isEmpty())
        signaturePath_ = klb::signatureImagePath();
    ImagemAssinatura->clear();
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
    if (klb::dialogs().show(question) != 0)
        return;
    if (signaturePath_.isEmpty())
        signaturePath_ = klb::signatureImagePath();
    QFile::remove(signaturePath_);
    ImagemAssinatura->clear();
}

void TFrmEnviarImagemAssinatura::cmdSairClick() {
    close();
}
