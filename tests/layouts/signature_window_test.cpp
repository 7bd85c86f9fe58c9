// The signature window with real widgets (offscreen), a chosen file instead of the dialog and
// scripted answers.

#include "fakes/RecordingDialogs.h"
#include "layouts/SignatureImage.h"
#include "layouts/TFrmEnviarImagemAssinatura.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace klb;

namespace {

// Each test gets its own temporary program folder, so the signature folder and file start absent.
// The recording dialogs member captures every message box instead of showing it, and it answers
// questions from its scripted list in order.
class SignatureWindowTest : public ::testing::Test {
protected:
    // Pointing the program folder at the temporary directory makes signatureFolder and
    // signatureImagePath resolve inside it. TearDown sets it back to empty, so later tests never
    // write here.
    void SetUp() override { setProgramFolder(dir.path()); }
    void TearDown() override { setProgramFolder({}); }

    // Writes a solid-colour JPEG of 250 by 40 pixels into the temporary folder and returns its
    // path. A failed save only marks the test as failed; the path is still returned.
    QString makeJpeg(const QString& name, Qt::GlobalColor color) {
        QImage image(250, 40, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }

    // Clicks "&Enviar e Ativar" with the file the user would have chosen.
    void send(TFrmEnviarImagemAssinatura& window, const QString& chosen) {
        // The chooser callback takes the place of the file dialog, so the click runs the window's
        // send path with this name. An empty string stands for a cancelled choice.
        window.setFileChooser([chosen](QFileDialog&) { return chosen; });
        window.findChild<QPushButton*>("BitBtn1")->click();
    }

    // The preview counts as shown when the label holds a non-null pixmap. A cleared label holds a
    // null one.
    bool previewShown(TFrmEnviarImagemAssinatura& window) {
        return !window.findChild<QLabel*>("ImagemAssinatura")->pixmap().isNull();
    }

    // Reads whatever sits at the signature path at this moment, so the pixel checks see what the
    // last send copied there. A missing file gives a null image.
    QImage signature() { return QImage(signatureImagePath()); }

    QTemporaryDir dir;
    ScopedRecordingDialogs dialogs;
};

} // namespace

// The memo must have exactly ten lines. Only a few of them are pinned: the heading, the empty
// third line, the format line and the ending of the last line. The chooser exists as a child even
// though the tests never open it.
TEST_F(SignatureWindowTest, ControlsAndCaptions) {
    TFrmEnviarImagemAssinatura window;
    EXPECT_EQ(window.windowTitle(), "Enviar Imagem Da Assinatura");
    EXPECT_EQ(window.size(), QSize(600, 400));
    const QStringList memo = window.findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n');
    ASSERT_EQ(memo.size(), 10);
    EXPECT_EQ(memo[0], "O Arquivo precisa ter as dimensões:");
    EXPECT_EQ(memo[2], "");
    EXPECT_EQ(memo[4], "JPG");
    EXPECT_TRUE(memo[9].endsWith("com esta imagem como assinatura."));
    EXPECT_EQ(window.findChild<QGroupBox*>("GroupBox1")->title(), "Imagem Atual:");
    EXPECT_EQ(window.findChild<QPushButton*>("BitBtn1")->text(), "&Enviar e Ativar");
    EXPECT_EQ(window.findChild<QPushButton*>("BitBtn2")->text(), "&Limpar e Desativar");
    EXPECT_EQ(window.findChild<QPushButton*>("cmdSair")->text(), "&Sair");
    EXPECT_EQ(window.findChild<QPushButton*>("cmdSair")->toolTip(), "Sair Do Sistema");
    const auto* chooser = window.findChild<QFileDialog*>("DialogoImagem");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->nameFilters(), QStringList{"Arquivos jpg (*.jpg)"});
    EXPECT_EQ(chooser->defaultSuffix(), "jpg");
}

// The first show has no signature file yet, so it only creates the folder and leaves the preview
// empty. After a JPEG is copied to the signature path, a second show displays it, so each show
// reads the file again.
TEST_F(SignatureWindowTest, ShowCreatesTheFolderAndShowsTheCurrentSignature) {
    TFrmEnviarImagemAssinatura window;
    window.show();
    EXPECT_TRUE(QDir(signatureFolder()).exists());
    EXPECT_FALSE(previewShown(window));
    window.close();

    QFile::copy(makeJpeg("atual.jpg", Qt::black), signatureImagePath());
    window.show();
    EXPECT_EQ(window.signaturePath(), signatureImagePath());
    EXPECT_TRUE(previewShown(window));
}

// A white image is sent first, then a black one. A grey value above 200 at pixel (10,10) proves
// the first copy, and one below 50 proves the second. The message count only rising from 1 to 2
// proves that the replacement asked no question.
TEST_F(SignatureWindowTest, SendThenReplaceWithoutAsking) {
    TFrmEnviarImagemAssinatura window;
    window.show();
    send(window, makeJpeg("primeira.jpg", Qt::white));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Informação:");
    EXPECT_EQ(dialogs.shown[0].text, "Arquivo Enviado E Impressão Ativada Com Sucesso!");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
    EXPECT_GT(qGray(signature().pixel(10, 10)), 200);
    EXPECT_TRUE(previewShown(window));

    send(window, makeJpeg("segunda.jpg", Qt::black));
    EXPECT_EQ(dialogs.shown.size(), 2); // no question before replacing
    EXPECT_LT(qGray(signature().pixel(10, 10)), 50);
}

// An empty choice must do nothing at all, not even show a message. A file with a jpg extension but
// text content gets one error message and never reaches the signature path.
TEST_F(SignatureWindowTest, CancelledChoiceAndUnreadableFileCopyNothing) {
    TFrmEnviarImagemAssinatura window;
    window.show();
    send(window, QString());
    EXPECT_TRUE(dialogs.shown.isEmpty());

    const QString notImage = dir.path() + "/texto.jpg";
    QFile file(notImage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("isto nao e uma imagem");
    file.close();
    send(window, notImage);
    EXPECT_FALSE(QFile::exists(signatureImagePath()));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
}

// mkpath creates a directory at the exact path the signature file should take, so the copy can't
// write there. The expected error text embeds that full path.
TEST_F(SignatureWindowTest, CopyFailureIsReported) {
    TFrmEnviarImagemAssinatura window;
    window.show();
    // A folder where the file should be makes the copy fail.
    ASSERT_TRUE(QDir().mkpath(signatureImagePath()));
    send(window, makeJpeg("assinar.jpg", Qt::white));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
    EXPECT_EQ(dialogs.shown[0].text,
              "Problema ao copiar o arquivo para " + signatureImagePath() +
                  " e ativar a impressão da assinatura, verifique permissões de usuário.");
}

// Answer index 1 is the second button, "Não", which is also the default; the file and the preview
// must survive it. Index 0 deletes both. The third click, with nothing left, still asks its
// question (the count reaches 3) but shows no error after it.
TEST_F(SignatureWindowTest, ClearAsksAndDeletesOnlyOnYes) {
    TFrmEnviarImagemAssinatura window;
    window.show();
    send(window, makeJpeg("assinar.jpg", Qt::white));
    dialogs.shown.clear();

    dialogs.answers = {1}; // "Não"
    window.findChild<QPushButton*>("BitBtn2")->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    const Message& question = dialogs.shown[0];
    EXPECT_EQ(question.caption, "Confirme:");
    EXPECT_TRUE(question.text.startsWith("O Arquivo De Imagem Será Apagado E O KLB Irá Parar"));
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, QStringList({"Sim", "Não"}));
    EXPECT_EQ(question.defaultButton, 1);
    EXPECT_TRUE(QFile::exists(signatureImagePath()));
    EXPECT_TRUE(previewShown(window));

    dialogs.answers = {0}; // "Sim"
    window.findChild<QPushButton*>("BitBtn2")->click();
    EXPECT_FALSE(QFile::exists(signatureImagePath()));
    EXPECT_FALSE(previewShown(window));

    dialogs.answers = {0}; // nothing left to delete: no error
    window.findChild<QPushButton*>("BitBtn2")->click();
    EXPECT_EQ(dialogs.shown.size(), 3);
}

// Only visibility is checked, so the test holds whether the window is just hidden or closed.
TEST_F(SignatureWindowTest, SairClosesTheWindow) {
    TFrmEnviarImagemAssinatura window;
    window.show();
    window.findChild<QPushButton*>("cmdSair")->click();
    EXPECT_FALSE(window.isVisible());
}
