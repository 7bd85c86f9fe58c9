// The main window driving the remote station against the remote system's stand-in: the two
// credential tabs, reading codes into the queue, printing it, and the unattended start.
#include "../remote/RemoteFixture.h"
#include "fakes/RecordingOsActions.h"
#include "fakes/RecordingPrintJobs.h"
#include "remote/AnswerHandOver.h"
#include "remote/KeptAnswers.h"
#include "tests/app/MainWindowFixture.h"
#include "tools/testserver/SirkStandIn.h"

#include <QListWidget>
#include <QLocalSocket>
#include <QPushButton>
#include <QTest>

using namespace klb;

class RemoteWiringTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        os.exitCode = 1; // no user systemd: the scheduled task is the (fake) crontab's
        klb::writeValue("URLs", "Sirk", server.baseUrl());
        // The real window fetches its start-up pictures: from here, not the maker's site.
        klb::writeValue("URLs", "Downloads", server.baseUrl());
        sirk.addUser("loja", "s&nha 1");
        sirk.setToday(clock.today());
        sirk.addRecord(SirkStandIn::sampleRecord("OJ000000001BR"));
        sirk.addRecord(SirkStandIn::sampleRecord("OJ000000002BR"));
    }

    // The real window (no counting overrides) on a fake crontab and pause. The dispatcher is
    // set after the creation handler unless told otherwise, so the station must find it there.
    TFrmPrincipal& open(const QStringList& arguments = {}, bool jobsFirst = false) {
        station = std::make_unique<TFrmPrincipal>();
        station->useRemoteSeams(crontab, pause);
        if (jobsFirst)
            station->setPrintJobs(&jobs);
        station->FormCreate(readCommandLine(QStringList{"KLB.exe"} + arguments));
        station->setPrintJobs(&jobs);
        return *station;
    }
    template <class T> T* at(const char* name) { return station->control<T>(name); }
    void read(const QString& code) {
        QTest::keyClicks(at<QLineEdit>("txtRegistro"), code);
        QTest::keyClick(at<QLineEdit>("txtRegistro"), Qt::Key_Return);
    }
    QStringList queue() {
        QStringList entries;
        for (int i = 0; i < at<QListWidget>("Lista")->count(); ++i)
            entries << at<QListWidget>("Lista")->item(i)->text();
        return entries;
    }

    TestServer server;
    SirkStandIn sirk{server};
    RecordingPrintJobs jobs;
    test::FakeCrontab crontab;
    RecordingPause pause;
    ScopedRecordingOsActions os;
    std::unique_ptr<TFrmPrincipal> station;
};

TEST_F(RemoteWiringTest, CredentialsAreCheckedThenStoredSealed) {
    open();
    at<QLineEdit>("txtUsr")->setText(" loja ");
    at<QLineEdit>("txtPwd")->setText("errada");
    at<QPushButton>("cmdSalvarBusca")->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Usuário e/ou Senha Inválidos"});
    EXPECT_EQ(ini("ImpressaoAR", "Usuario"), "<missing>");

    at<QLineEdit>("txtPwd")->setText("s&nha 1 ");
    at<QCheckBox>("optLiberarAposImpressao")->setChecked(true);
    at<QPushButton>("cmdSalvarBusca")->click();
    EXPECT_EQ(dialogs.texts().last(), "Gravado com Sucesso");
    EXPECT_EQ(ini("ImpressaoAR", "Usuario"), "loja");
    const QString stored = ini("ImpressaoAR", "Senha");
    // The sealed form is random text: only the whole password must not show in it.
    EXPECT_FALSE(stored.contains("s&nha"));
    EXPECT_EQ(klb::unsealPassword(stored), "s&nha 1");
    EXPECT_EQ(ini("ImpressaoAutomatica", "LiberaAposImpressao"), "1");

    // "Cancelar" brings back what was stored, the password opened again.
    at<QLineEdit>("txtPwd")->setText("outra");
    at<QPushButton>("cmdCancelarBusca")->click();
    EXPECT_EQ(at<QLineEdit>("txtPwd")->text(), "s&nha 1");
}

TEST_F(RemoteWiringTest, CodesReadIntoTheQueueArePrintedThroughTheDispatcherSetLater) {
    klb::writeValue("ImpressaoAR", "Usuario", "loja");
    klb::writePassword("ImpressaoAR", "s&nha 1");
    open();
    at<QComboBox>("cmbCampoBusca")->setCurrentIndex(1); // "Etiqueta ECT"
    auto* info = at<QLabel>("lblInfo");

    read("oj000000001br");
    // The CR between record and reason is kept, and shown as a line break.
    EXPECT_EQ(station->statusText(), "Registro: oj000000001br\rRegistro Encontrado");
    EXPECT_EQ(info->text(), "Registro: oj000000001br\nRegistro Encontrado");
    EXPECT_TRUE(info->styleSheet().contains("lime"));
    read("OJ999999999BR");
    EXPECT_EQ(info->text(), "Registro: OJ999999999BR\nRegistro Não Encontrado");
    EXPECT_TRUE(info->styleSheet().contains("red"));
    EXPECT_EQ(at<QLineEdit>("txtRegistro")->text(), "");
    const int requests = server.requests().size();
    read("OJ000000001BR"); // the same code in capitals: refused here, not asked again
    EXPECT_EQ(info->text(), "Registro OJ000000001BR Já inserido nessa lista");
    EXPECT_EQ(server.requests().size(), requests);
    read("OJ000000002BR");
    EXPECT_EQ(queue(), (QStringList{"oj000000001br", "OJ000000002BR"}));

    at<QPushButton>("cmdRemover")->click(); // nothing selected: nothing removed
    EXPECT_EQ(queue().size(), 2);
    at<QListWidget>("Lista")->setCurrentRow(0);
    at<QPushButton>("cmdRemover")->click();
    EXPECT_EQ(queue(), QStringList{"OJ000000002BR"});

    at<QComboBox>("cmbAR")->setCurrentIndex(7); // "Etiqueta Correios 4xFolha", layout 9
    at<QPushButton>("cmdImprimirFila")->click();
    ASSERT_EQ(jobs.jobs.size(), 1);
    EXPECT_EQ(jobs.jobs[0].file, programFolder() + "TempImp.klb");
    EXPECT_EQ(jobs.jobs[0].type, 9);
    EXPECT_FALSE(jobs.jobs[0].end);
    EXPECT_EQ(jobs.jobs[0].content.count("<RECORD>"), 1);
    EXPECT_TRUE(queue().isEmpty());

    at<QListWidget>("Lista")->addItem("OJ000000003BR");
    at<QPushButton>("cmdLimparFila")->click();
    EXPECT_TRUE(queue().isEmpty());
}

TEST_F(RemoteWiringTest, AutoPrintAtTheCountFromTheSearchPage) {
    klb::writeValue("ImpressaoAR", "Usuario", "loja");
    klb::writePassword("ImpressaoAR", "s&nha 1");
    open();
    at<QComboBox>("cmbCampoBusca")->setCurrentIndex(1);
    at<QComboBox>("cmbAR")->setCurrentIndex(9); // "Etiqueta SiRK/Lumo (Zebra)": one per print
    EXPECT_EQ(at<QSpinBox>("SpinQtd")->value(), 1);
    at<QCheckBox>("chkImp")->setChecked(true);
    read("OJ000000001BR");
    ASSERT_EQ(jobs.jobs.size(), 1);
    EXPECT_EQ(jobs.jobs[0].type, 4);
    EXPECT_TRUE(queue().isEmpty());
}

TEST_F(RemoteWiringTest, SavingTheAutomaticTabSchedulesTheUnattendedStart) {
    open();
    at<QLineEdit>("txtUsrAuto")->setText("loja");
    at<QLineEdit>("txtPwdAuto")->setText("s&nha 1");
    at<QSpinBox>("txtMinutos")->setValue(15);
    at<QComboBox>("cmbTipoImpressaoAutomatica")->setCurrentIndex(12);
    at<QCheckBox>("optConfirmarAtivacao")->setChecked(true);
    at<QPushButton>("cmdSalvarBuscaAutomatica")->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Gravado com Sucesso"});
    ASSERT_TRUE(crontab.table.has_value());
    EXPECT_TRUE(crontab.table->startsWith("*/15 * * * * ")) << crontab.table->toStdString();
    EXPECT_EQ(*crontab.table, ScheduledTask::crontabLine(15, programFolder()) + "\n");
    EXPECT_EQ(ini("ImpressaoAutomatica", "TipoImpressao"), "12");
    EXPECT_EQ(ini("ImpressaoAutomatica", "AtivaImpressao"), "1");
    EXPECT_EQ(ini("ImpressaoAutomatica", "DataDaAtivacao"), "20261213");
    EXPECT_EQ(klb::unsealPassword(ini("ImpressaoAutomatica", "Senha")), "s&nha 1");

    at<QCheckBox>("optConfirmarAtivacao")->setChecked(false);
    at<QPushButton>("cmdSalvarBuscaAutomatica")->click();
    EXPECT_FALSE(crontab.table->contains("KLBAutomatico"));
    EXPECT_EQ(ini("ImpressaoAutomatica", "AtivaImpressao"), "0");
}

TEST_F(RemoteWiringTest, UnattendedStartFetchesWithTheStoredSettingsAndEnds) {
    klb::writeValue("ImpressaoAutomatica", "Usuario", "loja");
    klb::writePassword("ImpressaoAutomatica", "s&nha 1");
    klb::writeValue("ImpressaoAutomatica", "TipoImpressao", "12");
    klb::writeValue("ImpressaoAutomatica", "ConfirmaImp", "0");
    TFrmPrincipal& w = open({"ImpressaoAutomatica"}, true);
    EXPECT_TRUE(runFlags().terminateRequested);
    EXPECT_FALSE(w.isVisible());
    // Labels first; the stand-in has nothing left for the AR forms, so the second fetch, three
    // seconds later, prints nothing.
    const QList<RecordedRequest> fetches =
        server.requestsTo("/sirk/remoto/NovaImpressaoRemota.php");
    ASSERT_EQ(fetches.size(), 2);
    EXPECT_TRUE(fetches[0].body.contains("&Saida=0&"));
    EXPECT_TRUE(fetches[1].body.contains("&Saida=6&"));
    EXPECT_EQ(pause.waits, QList<int>{3000});
    ASSERT_EQ(jobs.jobs.size(), 1);
    EXPECT_EQ(jobs.jobs[0].file, programFolder() + "TmpArqs/TempImp_0.klb");
    EXPECT_EQ(jobs.jobs[0].type, 1);
    EXPECT_FALSE(jobs.jobs[0].end);
    EXPECT_EQ(jobs.jobs[0].content.count("<RECORD>"), 2);
}

// The open window is the one a scheduled run of its program folder asks, and it shows at its
// start what runs left while no window was open.
TEST_F(RemoteWiringTest, TheOpenWindowListensForRunsAndShowsWhatTheyLeft) {
    recordStationNotice(QString::fromUtf8("A busca automática encontrou 3 registros e não os "
                                          "imprimiu"));
    open();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text,
              QString::fromUtf8("Busca Automática:\r13/12/2026 09:05: A busca automática "
                                "encontrou 3 registros e não os imprimiu"));
    QLocalSocket run;
    run.connectToServer(handOverServerName(programFolder()));
    EXPECT_TRUE(run.waitForConnected(2000)) << run.errorString().toStdString();
    // The clerk is told, beside the box, what a run nobody can answer does.
    QLabel* unanswered = at<QLabel>("lblConfirmarSemJanela");
    ASSERT_NE(unanswered, nullptr);
    EXPECT_TRUE(unanswered->text().contains(QString::fromUtf8("não imprime nada")));
}

// A run's answer that arrives while a job runs (its preview or wait window keeps the event loop
// turning) is asked about once the job is over: a job started from inside it would find the
// dispatcher busy and print nothing.
TEST_F(RemoteWiringTest, AnAnswerHandedOverDuringAJobIsAskedAboutAfterIt) {
    open();
    QDir().mkpath(downloadFolder());
    const QString kept = downloadFolder() + "/Pendente_7.klb";
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<klb></klb>");
    file.close();

    struct HandingOverJob : PrintJobs {
        RecordingDialogs* dialogs = nullptr;
        QString path;
        QByteArray reply;
        qsizetype askedDuringTheJob = -1;
        void imprimir(const QString&, int, bool) override {
            QLocalSocket run;
            run.connectToServer(handOverServerName(programFolder()));
            run.write(HandedOverAnswer{path, "2", 7, 0}.encoded() + '\n');
            for (int i = 0; i < 100 && !run.canReadLine(); ++i)
                QTest::qWait(20);
            reply = run.readLine().trimmed();
            QTest::qWait(100);
            askedDuringTheJob = dialogs->shown.size();
        }
    } job;
    job.dialogs = &dialogs;
    job.path = kept;
    station->setPrintJobs(&job);
    dialogs.shown.clear();
    dialogs.answers = {1};
    station->imprimir("lote.klb", 0, false);
    EXPECT_EQ(job.reply, "OK");
    EXPECT_EQ(job.askedDuringTheJob, 0);
    for (int i = 0; i < 100 && dialogs.shown.isEmpty(); ++i)
        QTest::qWait(20);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("Foram Encontrados 2 Registros."));
    // "Não": the answer goes, the records stay on the remote system.
    EXPECT_FALSE(QFile::exists(kept));
    station->setPrintJobs(&jobs);
}

// An answer handed over during a job waits for the window to be free; a window closed first
// leaves it kept and tells the next start where.
TEST_F(RemoteWiringTest, AnAnswerStillWaitingWhenTheWindowClosesIsNoticedForTheNextStart) {
    open();
    QDir().mkpath(downloadFolder());
    const QString kept = downloadFolder() + "/Pendente_7.klb";
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<klb></klb>");
    file.close();

    struct HandingOverJob : PrintJobs {
        QString path;
        QByteArray reply;
        void imprimir(const QString&, int, bool) override {
            QLocalSocket run;
            run.connectToServer(handOverServerName(programFolder()));
            run.write(HandedOverAnswer{path, "2", 7, 0}.encoded() + '\n');
            for (int i = 0; i < 100 && !run.canReadLine(); ++i)
                QTest::qWait(20);
            reply = run.readLine().trimmed();
        }
    } job;
    job.path = kept;
    station->setPrintJobs(&job);
    dialogs.shown.clear();
    station->imprimir("lote.klb", 0, false);
    EXPECT_EQ(job.reply, "OK");
    station->setPrintJobs(&jobs);
    station->close();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(QFile::exists(kept));
    const QStringList notices = takeStationNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(kept)) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(QString::fromUtf8("encontrou 2 registros e não os imprimiu")))
        << notices[0].toStdString();
}
