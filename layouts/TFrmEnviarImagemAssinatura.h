#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QFileDialog;

namespace Ui {
class TFrmEnviarImagemAssinatura;
}

// "Enviar Imagem Da Assinatura" (TFrmEnviarImagemAssinatura.ui): puts the sender's signature
// image where the content declarations pick it up, or removes it. The presence of the file is the
// only switch.
class TFrmEnviarImagemAssinatura : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEnviarImagemAssinatura(QWidget* parent = nullptr);
    ~TFrmEnviarImagemAssinatura() override;

    // How a file is chosen: by default DialogoImagem is shown; tests choose without a dialog.
    // Returns the chosen file, or an empty text when the user cancelled.
    using FileChooser = std::function<QString(QFileDialog& dialog)>;
    void setFileChooser(FileChooser chooser);

    // The signature path as computed on show.
    const QString& signaturePath() const { return signaturePath_; }

    void FormShow();
    void BitBtn1Click(); // "&Enviar e Ativar"
    void BitBtn2Click(); // "&Limpar e Desativar"
    void cmdSairClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void makeFileDialog();
    bool showImage(const QString& fileName);

    std::unique_ptr<Ui::TFrmEnviarImagemAssinatura> ui_;
    QFileDialog* DialogoImagem = nullptr;
    FileChooser chooser_;
    QString signaturePath_;
};
