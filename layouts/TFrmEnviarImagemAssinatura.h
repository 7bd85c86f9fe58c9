#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QFileDialog;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Enviar Imagem Da Assinatura": puts the sender's signature image where the content
// declarations pick it up, or removes it. The presence of the file is the only switch.
class TFrmEnviarImagemAssinatura : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEnviarImagemAssinatura(QWidget* parent = nullptr);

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
    void buildControls();
    bool showImage(const QString& fileName);

    QPlainTextEdit* Memo1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* ImagemAssinatura = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* cmdSair = nullptr;
    QFileDialog* DialogoImagem = nullptr;
    FileChooser chooser_;
    QString signaturePath_;
};
