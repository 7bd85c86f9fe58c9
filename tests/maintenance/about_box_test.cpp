/*
 * Tests the about window on top of the maintenance fixture: its texts, its single modal instance,
 * its link clicks and its update check. SetUp pins the own version, an install folder that holds
 * the updater files and a fixed build date, so the texts do not depend on the machine or on the
 * clock. Link clicks are recorded by the OS-action fake and compared with addresses built from the
 * local test server's base URL, which the fixture wrote into the configuration. Update answers
 * come from that server, and scripted dialog answers are used up in the order the questions
 * appear.
 */
#include "maintenance/HelpLinks.h"
#include "maintenance/SelfUpdate.h"
#include "maintenance/Tfrmsobre.h"
#include "maintenance/Version.h"
#include "tests/maintenance/MaintenanceFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

namespace klb::test {
namespace {

class AboutBoxTest : public MaintenanceTest {
protected:
    // The base SetUp runs first, so the program folder, the clock and the server URLs are in place
    // before the box is built.
    void SetUp() override {
        MaintenanceTest::SetUp();
        // A system that speaks another language still gets a Portuguese month.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        updates.setOwnVersionText("2.6.58");
        updates.setCurrentDirectory(installDir.path());
        writeFile(installDir.path() + "/AtualizadorKLB");
        writeFile(installDir.path() + "/AtualizadorKLB.exe");
        // The third argument is the build date. Label1's month comes from it (November 2025), not
        // from the fixed clock's March 2026.
        box = std::make_unique<Tfrmsobre>(updates, nullptr, QDate(2025, 11, 20));
    }
    // The box is destroyed before the locale is reset and before the base teardown clears the
    // program folder and the clock.
    void TearDown() override {
        box.reset();
        QLocale::setDefault(QLocale::c());
        MaintenanceTest::TearDown();
    }
    // A missing label yields "<missing>", so a wrong object name fails the comparison with a
    // readable value instead of dereferencing null.
    QString text(const char* name) const {
        auto* label = box->findChild<QLabel*>(name);
        return label ? label->text() : "<missing>";
    }

    QTemporaryDir installDir;
    // Built on the fixture's fake window and settings model. The fake counts terminateApplication
    // calls, which the update test reads.
    SelfUpdate updates{window, model};
    std::unique_ptr<Tfrmsobre> box;
};

TEST_F(AboutBoxTest, ShowsItsTextsWithTheBuildMonthAndVersion) {
    EXPECT_EQ(box->objectName(), "frmsobre");
    EXPECT_EQ(box->windowTitle(), "Sobre o KLB:");
    EXPECT_EQ(text("Label3"), "Controle de Impressão Tarvos:");
    const QStringList lines = text("Label1").split('\n');
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.mid(0, 3), QStringList({"Foi desenvolvido para que se tenha o",
                                            "controle total sobre as impressões especiais de",
                                            "etiquetas e formulários picotados."}));
    EXPECT_EQ(lines[4], "novembro De 2025"); // the build's month, not today's (March 2026)
    EXPECT_EQ(lines[5], "");
    EXPECT_TRUE(lines[6].startsWith("Telefone: "));
    EXPECT_TRUE(lines[6].endsWith(" - Clique Para Mais Formas de Contato"));
    EXPECT_EQ(box->findChild<QLabel*>("Label1")->toolTip(),
              "Clique Para Mais Telefones De Contato Com A Tarvos");
    EXPECT_EQ(text("Label2"), "Ajuda");
    EXPECT_EQ(text("lblVerificarAtualizacao"), "Atualizar Versão");
    EXPECT_EQ(text("lblVersaoSistema"), "Versão 2.6.58 64, " + runningPlatformName() + "  64");
    EXPECT_EQ(box->findChild<QPushButton*>("BitBtn1")->text(), "&Fechar");
    EXPECT_NE(box->findChild<QLabel*>("Image1"), nullptr);

    box->show();
    EXPECT_TRUE(box->findChild<QLabel*>("lblVerificarAtualizacao")->isVisible());
    box->findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_FALSE(box->isVisible());
}

// Each closeWhenShown call queues a zero-delay timer. It fires inside showAbout's modal loop,
// records the active modal widget and closes it, so showAbout returns. Both calls must show the
// same object, and owner keeps a single child of that class.
TEST_F(AboutBoxTest, AboutIsShownModallyAndMadeOnlyOnce) {
    QWidget owner;
    QList<QWidget*> shown;
    auto closeWhenShown = [&shown] {
        QTimer::singleShot(0, [&shown] {
            QWidget* modal = QApplication::activeModalWidget();
            shown << modal;
            if (modal)
                modal->close();
        });
    };
    closeWhenShown();
    Tfrmsobre::showAbout(updates, &owner);
    closeWhenShown();
    Tfrmsobre::showAbout(updates, &owner);
    ASSERT_EQ(shown.size(), 2);
    ASSERT_NE(shown[0], nullptr);
    EXPECT_EQ(shown[0]->objectName(), "frmsobre");
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_EQ(owner.findChildren<Tfrmsobre*>().size(), 1);
}

// Four actions give four openUrl calls, in order: the site's contact anchor, the help page, the
// PDF manual and the chat page with its fixed query. All of them start with the test server's URL,
// because SetUp wrote it for Site and Chat.
TEST_F(AboutBoxTest, LinksOpenTheMakersPagesAndTheChat) {
    box->Label1Click();
    box->Label2Click();
    help::openManual();
    help::openChat();
    QStringList opened;
    for (const auto& call : os.calls) {
        EXPECT_EQ(call.action, "openUrl");
        opened << call.target;
    }
    const QString site = server.baseUrl();
    EXPECT_EQ(
        opened,
        QStringList({site + "/#contact", site + "/ajuda/klb", site + "/ajuda/klbpdf/ManualKLB.pdf",
                     site + "/Chat/abreChat.html?SCRIPT_ID=Mg==&Reload=true&dadosAuxiliares=["
                            "bm9tZT0mZW1haWw9Jk5vbWVBZ2VuY2lhPQ==]"}));
}

// With Site and Chat empty in the configuration, the manual and chat addresses fall back to
// built-in defaults, and those must use https.
TEST_F(AboutBoxTest, DefaultAddressesAreHttps) {
    klb::writeValue("URLs", "Site", "");
    klb::writeValue("URLs", "Chat", "");
    EXPECT_TRUE(help::manualAddress().startsWith("https://"));
    EXPECT_TRUE(help::chatAddress().startsWith("https://"));
}

// Answers are used up in order: the first goes to the check's own question, the second to the
// box's. Two "Não" answers show two questions and end nothing. "Sim" to the second question calls
// terminateApplication once.
TEST_F(AboutBoxTest, UpdateLinkAsksItsOwnQuestionOrSaysTheVersionIsCurrent) {
    server.answer("/index64.php", {200, "OK", "A|https://127.0.0.1/a|klb64_2659.zip;x|\n"});
    dialogs.answers = {1, 1}; // "Não" to the check's question, then to the box's
    box->lblVerificarAtualizacaoClick();
    ASSERT_EQ(dialogs.shown.size(), 2);
    const Message& own = dialogs.shown[1];
    EXPECT_EQ(own.text, "Existe uma Versão Mais nova deste Executável.\rDeseja Baixar o instalador "
                        "Agora? Execute-o como administrador para atualização");
    EXPECT_EQ(own.caption, "Informação:");
    EXPECT_EQ(own.icon, MessageIcon::Question);
    EXPECT_EQ(own.defaultButton, 1);
    EXPECT_EQ(window.terminations, 0);

    dialogs.shown.clear();
    dialogs.answers = {1, 0}; // "Sim" to the box's question: immediate update
    box->lblVerificarAtualizacaoClick();
    EXPECT_EQ(window.terminations, 1);

    // The same listing with 2658 in its file name leads to nothing but the already-current
    // message.
    server.answer("/index64.php", {200, "OK", "A|https://127.0.0.1/a|klb64_2658.zip;x|\n"});
    dialogs.shown.clear();
    box->lblVerificarAtualizacaoClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"A Versão Do Seu Sistema Já Está Atualizada"});
    EXPECT_EQ(dialogs.shown.first().icon, MessageIcon::Information);
}

} // namespace
} // namespace klb::test
