// The main window driving maintenance for real: the help keys, the test-print menus, the
// once-a-day update check at close against a local update service, folder printing and the
// signature window.
#include "app/SignatureWindow.h"
#include "fakes/RecordingOsActions.h"
#include "fakes/RecordingPrintJobs.h"
#include "maintenance/HelpLinks.h"
#include "maintenance/TestFile.h"
#include "platform/OsActions.h"
#include "tests/app/MainWindowFixture.h"
#include "tools/testserver/TestServer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace klb;

namespace {

#ifdef Q_OS_WIN
const QString updaterName = QStringLiteral("AtualizadorKLB.exe");
#else
const QString updaterName = QStringLiteral("AtualizadorKLB");
#endif

class MaintenanceWiringTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        for (const char* key : {"Atualizacao", "Downloads", "Chat", "Site"})
            klb::writeValue("URLs", key, server.baseUrl());
        QFile updater(installDir.path() + "/" + updaterName);
        ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
    }
    void TearDown() override {
        station.reset();
        destroyFrmEnviarImagemAssinatura();
        MainWindowTest::TearDown();
    }

    // The real window, with the dispatcher set and the updater looked for in installDir.
    TFrmPrincipal& open() {
        station = std::make_unique<TFrmPrincipal>();
        station->setPrintJobs(&printer);
        station->maintenance().updates().setCurrentDirectory(installDir.path());
        station->FormCreate(readCommandLine({"KLB.exe"}));
        printer.jobs.clear(); // the start-up print of an empty path
        return *station;
    }
    QAction* item(const char* name) { return station->control<QAction>(name); }
    template <class T> T* at(const char* name) { return station->control<T>(name); }
    QStringList urlsOpened() const {
        QStringList urls;
        for (const RecordingOsActions::Call& call : os.calls)
            if (call.action == "openUrl")
                urls << call.target;
        return urls;
    }
    int updaterStarts() const {
        int starts = 0;
        for (const RecordingOsActions::Call& call : os.calls)
            starts += call.action == "startDetached" && call.target.endsWith(updaterName);
        return starts;
    }
    // Runs an action that should open a modal window, closes that window and returns its class
    // name; empty when no modal window came up.
    static QString modalWindowOpenedBy(const std::function<void()>& action) {
        QString seen;
        QObject guard; // a timer left over when nothing modal came up dies with it
        QTimer::singleShot(0, &guard, [&seen] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        action();
        return seen;
    }

    TestServer server;
    QTemporaryDir installDir;
    // Consumes the file it was handed, as the dispatcher does.
    RecordingPrintJobs printer = [] {
        RecordingPrintJobs jobs;
        jobs.consumeFiles = true;
        return jobs;
    }();
    ScopedRecordingOsActions os;
    std::unique_ptr<TFrmPrincipal> station;
};

TEST_F(MaintenanceWiringTest, HelpKeysOpenTheManualTheChatAndTheAboutBox) {
    TFrmPrincipal& w = open();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    QTest::keyClick(&w, Qt::Key_F1);
    item("mnuChat")->trigger();
    EXPECT_EQ(urlsOpened(), QStringList({help::manualAddress(), help::chatAddress()}));
    EXPECT_TRUE(help::manualAddress().startsWith(server.baseUrl()));
    EXPECT_EQ(modalWindowOpenedBy([&] { QTest::keyClick(&w, Qt::Key_F11); }), "Tfrmsobre");
}

TEST_F(MaintenanceWiringTest, TestPrintMenusHandTheSampleFileToTheDispatcher) {
    open();
    item("mnuEctZebra")->trigger();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.jobs[0].file, testFilePath());
    EXPECT_TRUE(printer.jobs[0].file.endsWith("/TesteKlb.xml"));
    EXPECT_EQ(printer.jobs[0].type, 0);
    EXPECT_FALSE(printer.jobs[0].end); // the program stays open after a test print

    // Every button of "Testar Impressões" opens the variants of the shared table.
    for (const TestPrintButton& button : testPrintButtons()) {
        auto* push = station->control<QPushButton>(button.name);
        ASSERT_NE(push, nullptr) << button.name.toStdString();
        EXPECT_EQ(push->text(), button.caption);
        for (const TestPrintEntry& entry : button.entries)
            EXPECT_NE(item(entry.controlName().toUtf8().constData()), nullptr)
                << entry.handler.toStdString();
    }

    // The new ATM model cannot go straight to PDF: refused before anything is written.
    at<QComboBox>("lst_impzebra")->setCurrentText("SALVAR EM ARQUIVO PDF");
    item("MnuAtmEctNovoMod")->trigger();
    EXPECT_EQ(printer.jobs.size(), 1);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
    item("mnuAtmEct2")->trigger(); // the old model may
    EXPECT_EQ(printer.jobs.size(), 2);
}

TEST_F(MaintenanceWiringTest, ClosingTwiceOnOneDayAsksTheUpdateServiceOnce) {
    const ScriptedAnswer newer{200, "OK", "A|https://127.0.0.1/arquivos|klb64_9999.zip|\n"};
    server.answer("/index64.php", newer);
    server.answer("/index.php", newer);
    auto pageFetches = [this] { return server.requestsTo("/index64.php").size(); };

    TFrmPrincipal& w = open();
    w.close();
    EXPECT_EQ(pageFetches(), 1);
    EXPECT_EQ(updaterStarts(), 1);
    EXPECT_EQ(ini("Atualizacoes", "DtaUltAtu"), "13/12/2026");
    EXPECT_EQ(at<QLineEdit>("txtDtaUltAtu")->text(), "13/12/2026");
    open().close();
    EXPECT_EQ(pageFetches(), 1);

    // The saved choice counts at close, not the box: ticked and saved, the check stays off.
    clock.set(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    open();
    at<QCheckBox>("chkNaoVerificarAtualizacoes")->setChecked(true);
    station->cmdSalvarImpressaoClick(false);
    station->close();
    EXPECT_EQ(pageFetches(), 1);
    EXPECT_EQ(updaterStarts(), 1);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // Unticked but not saved: still off.
    open();
    at<QCheckBox>("chkNaoVerificarAtualizacoes")->setChecked(false);
    station->close();
    EXPECT_EQ(pageFetches(), 1);
}

TEST_F(MaintenanceWiringTest, UpdateMenuItemsCheckAndForceTheUpdate) {
    // An archive older than any build of ours.
    server.answer("/index64.php", {200, "OK", "A|https://127.0.0.1/arquivos|klb64_1.zip|\n"});
    open();
    item("mnuVerificarAtualizacoes")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "A versão Do Seu Sistema Já Está Atualizada.");
    EXPECT_EQ(updaterStarts(), 0);

    // Forced: installs whatever the page names, restarts the station and ends this run.
    item("mnuForcarAtualizacao")->trigger();
    ASSERT_EQ(updaterStarts(), 1);
    EXPECT_TRUE(os.calls.last().arguments.contains("--url=https://127.0.0.1/arquivos/klb64_1.zip"));
    EXPECT_TRUE(runFlags().terminateRequested);
}

TEST_F(MaintenanceWiringTest, FolderTimerPrintsADroppedFileInBulkMode) {
    QTemporaryDir watched;
    klb::writeValue("Impressao", "chkImpDirPer", "1");
    klb::writeValue("Impressao", "txtImpDirPer", watched.path());
    TFrmPrincipal& w = open();
    ASSERT_TRUE(w.timerImpDirPer()->isActive());
    EXPECT_EQ(w.timerImpDirPer()->interval(), 5000);
    w.timerImpDirPer()->setInterval(10); // no need to wait five seconds here

    QFile dropped(watched.path() + "/lote.klb");
    ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
    dropped.close();
    QTRY_COMPARE_WITH_TIMEOUT(printer.jobs.size(), 1, 2000);
    // Handed over under its claim name, so no other station takes it meanwhile.
    EXPECT_TRUE(printer.jobs[0].file.startsWith(dropped.fileName() + "."));
    EXPECT_TRUE(printer.jobs[0].file.endsWith(".imprimindo"));
    EXPECT_TRUE(printer.jobs[0].bulkPrint);
    EXPECT_FALSE(runFlags().bulkPrint);
    EXPECT_TRUE(w.timerImpDirPer()->isActive());
    QTest::qWait(50);
    EXPECT_EQ(printer.jobs.size(), 1); // consumed, so nothing more to print
}

TEST_F(MaintenanceWiringTest, SignatureMenuOpensTheSignatureWindow) {
    open();
    EXPECT_EQ(modalWindowOpenedBy([&] { item("mnuAssinatura")->trigger(); }),
              "TFrmEnviarImagemAssinatura");
}

} // namespace
