// Automatic fetch, the unattended run, the settings page of the automatic search and the
// scheduled task.
#include "RemoteFixture.h"
#include "fakes/RecordingOsActions.h"

#include "platform/UnattendedRun.h"

#include <QDir>
#include <QFile>

using namespace klb;
using namespace klb::test;

namespace {

const QByteArray labels = "<klb>etiquetas</klb>";
const QByteArray forms = "<klb>ar</klb>";
const QByteArray pdf("%PDF-1.4\n\x00\xff%%EOF\n", 18);

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

} // namespace

class AutomaticPrintTest : public RemoteTest {
protected:
    AutomaticPrint& automatic() { return remote.automatic(); }
    QByteArray bodyOf(int request) const { return server.requests().at(request).body; }
};

TEST_F(AutomaticPrintTest, FetchWritesTheDataFileAndRemembersIt) {
    settings.automatic.printType = 3;
    settings.automatic.order = 8;
    settings.automatic.user = " auto ";
    settings.automatic.password = "p w&";
    settings.labels.printDate = true;
    window.queue = {"A"};
    server.answer(automaticPath, {200, "7", labels});

    EXPECT_TRUE(automatic().ImprimirAutomatico(-1));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(bodyOf(0), "Usr=auto&Pwd=p+w%26&Ordem=8&Saida=3&DataInicio=20260225"
                         "&DataFim=20260302&Impresso=1&StImpresso=0&NovosModelos=0&ImpData=1");
    const QString path = inProgramFolder("TmpArqs/TempImp_3.klb");
    EXPECT_EQ(lastDownloadedFile(), path);
    EXPECT_EQ(contents(path), labels);
    EXPECT_TRUE(QDir(inProgramFolder("Logs/02032026")).exists());
    EXPECT_TRUE(window.queue.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(AutomaticPrintTest, FiveDayWindowCrossesMonthAndYear) {
    fixedClock.set(QDateTime(QDate(2027, 1, 3), QTime(0, 5)));
    server.answer(automaticPath, {200, "0", labels});
    settings.labels.newModel = true;
    EXPECT_TRUE(automatic().ImprimirAutomatico(0));
    EXPECT_TRUE(bodyOf(0).contains("&DataInicio=20261229&DataFim=20270103&"));
    EXPECT_TRUE(bodyOf(0).endsWith("&NovosModelos=1"));
    EXPECT_TRUE(QDir(inProgramFolder("Logs/03012027")).exists());
}

TEST_F(AutomaticPrintTest, RefusedOrUnansweredFetchWritesNothing) {
    window.queue = {"A"};
    server.answer(automaticPath, {401, "Usuario Invalido", labels});
    EXPECT_FALSE(automatic().ImprimirAutomatico(0));
    ScriptedAnswer drop;
    drop.dropConnection = true;
    server.answer(automaticPath, drop);
    EXPECT_FALSE(automatic().ImprimirAutomatico(0));
    EXPECT_FALSE(QFile::exists(inProgramFolder("TmpArqs/TempImp_0.klb")));
    EXPECT_EQ(lastDownloadedFile(), "");
    EXPECT_EQ(window.queue, QStringList{"A"});
}

TEST_F(AutomaticPrintTest, ConfirmationAsksWithTheFoundCountAndNoWritesNothing) {
    settings.automatic.confirmBeforePrint = true;
    server.answer(automaticPath, {200, "12", labels});
    dialogs.answers = {1};
    EXPECT_FALSE(automatic().ImprimirAutomatico(0));
    ASSERT_EQ(dialogs.shown.size(), 1);
    const Message& question = dialogs.shown[0];
    EXPECT_EQ(question.text,
              QString::fromUtf8("Foram Encontrados 12 Registros.\rAtenção, caso não os imprima, "
                                "será necessário acessar o Sirk e imprimir manualmente.\r"
                                "Deseja Imprimi-los?"));
    EXPECT_EQ(question.caption, "Informação:");
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, (QStringList{"Sim", "Não"}));
    EXPECT_EQ(question.defaultButton, 1);
    EXPECT_FALSE(QFile::exists(inProgramFolder("TmpArqs/TempImp_0.klb")));

    dialogs.answers = {0};
    EXPECT_TRUE(automatic().ImprimirAutomatico(0));
    EXPECT_EQ(contents(inProgramFolder("TmpArqs/TempImp_0.klb")), labels);
}

TEST_F(AutomaticPrintTest, UnattendedRunOpensThePdfOfASheetTypeInTheViewer) {
    settings.automatic.printType = 2;
    settings.labels.newModel = true;
    server.answer("/sirk/remoto/NovaImpressaoRemotaNovosModelos.php", {200, "4", pdf});
    automatic().runUnattended();
    const QString path = inProgramFolder("TmpArqs/TempImp_2.pdf");
    EXPECT_EQ(contents(path), pdf);
    ASSERT_EQ(os.calls.size(), 1);
    EXPECT_EQ(os.calls[0].action, "openDocument");
    EXPECT_EQ(os.calls[0].target, path);
    EXPECT_TRUE(jobs.jobs.isEmpty());
    EXPECT_TRUE(bodyOf(0).contains("&Saida=2&"));
}

TEST_F(AutomaticPrintTest, UnattendedRunPrintsADataFileItselfWithoutPreview) {
    settings.automatic.printType = 7;
    settings.printers.thermalDirect = false;
    settings.printers.laserDirect = false;
    server.answer(automaticPath, {200, "1", forms});
    automatic().runUnattended();
    EXPECT_TRUE(os.calls.isEmpty());
    ASSERT_EQ(jobs.jobs.size(), 1);
    EXPECT_EQ(jobs.jobs[0].file, inProgramFolder("TmpArqs/TempImp_7.klb"));
    EXPECT_EQ(jobs.jobs[0].content, forms);
    EXPECT_EQ(jobs.jobs[0].type, 0);
    EXPECT_TRUE(jobs.jobs[0].end);
    // Nobody could press "print" in a preview; the file keeps the clerk's choice.
    EXPECT_TRUE(model.current().printers.thermalDirect);
    EXPECT_TRUE(model.current().printers.laserDirect);
    EXPECT_EQ(ini("Impressora", "ImpZebra"), "<missing>");

    jobs.jobs.clear();
    server.answer(automaticPath, {404, "Nada", ""});
    automatic().runUnattended();
    EXPECT_TRUE(jobs.jobs.isEmpty());
}

TEST_F(AutomaticPrintTest, UnattendedConfirmationIsAnsweredYesInTheLog) {
    settings.automatic.confirmBeforePrint = true;
    server.answer(automaticPath, {200, "5", labels});
    {
        UnattendedRun run(true);
        ASSERT_FALSE(run.anotherRunIsActive());
        EXPECT_TRUE(automatic().ImprimirAutomatico(0));
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(contents(inProgramFolder("TmpArqs/TempImp_0.klb")), labels);
    EXPECT_TRUE(QString::fromUtf8(contents(unattendedLogPath()))
                    .contains(QString::fromUtf8("Foram Encontrados 5 Registros.")));
}

TEST_F(AutomaticPrintTest, LabelsAndArFormsAreTwoFetchesThreeSecondsApart) {
    settings.automatic.printType = 12;
    server.setHandler([&](const RecordedRequest& request) {
        // The pause must come between the two fetches.
        EXPECT_EQ(pause.waits.size(), request.body.contains("&Saida=6&") ? 1 : 0);
        return request.body.contains("&Saida=0&") ? ScriptedAnswer{200, "2", labels}
                                                  : ScriptedAnswer{200, "2", forms};
    });
    automatic().runUnattended();
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(bodyOf(0).contains("&Saida=0&"));
    EXPECT_TRUE(bodyOf(1).contains("&Saida=6&"));
    EXPECT_EQ(pause.waits, QList<int>{3000});
    ASSERT_EQ(jobs.jobs.size(), 2);
    EXPECT_EQ(jobs.jobs[0].file, inProgramFolder("TmpArqs/TempImp_0.klb"));
    EXPECT_EQ(jobs.jobs[0].content, labels);
    EXPECT_EQ(jobs.jobs[0].type, 1);
    EXPECT_FALSE(jobs.jobs[0].end);
    EXPECT_EQ(jobs.jobs[1].file, inProgramFolder("TmpArqs/TempImp_6.klb"));
    EXPECT_EQ(jobs.jobs[1].content, forms);
    EXPECT_EQ(jobs.jobs[1].type, 5);
    EXPECT_TRUE(jobs.jobs[1].end);
    EXPECT_TRUE(os.calls.isEmpty());
}

TEST_F(AutomaticPrintTest, LabelsRefusedStillFetchesTheArForms) {
    settings.automatic.printType = 12;
    server.answerSequence(automaticPath, {{500, "Erro", ""}, {200, "1", forms}});
    automatic().runUnattended();
    ASSERT_EQ(jobs.jobs.size(), 1);
    EXPECT_EQ(jobs.jobs[0].type, 5);
    EXPECT_EQ(pause.waits, QList<int>{3000});
}

TEST_F(AutomaticPrintTest, SavingWithActivationStoresEverythingAndSchedulesTheTask) {
    server.answer(loginPath, {200, "OK", R"({"Status":1})"});
    crontab.table = QString("0 3 * * * /usr/bin/backup\n");
    settings.automatic.user = " auto ";
    settings.automatic.password = " p ";
    settings.automatic.minutes = 15;
    settings.automatic.printType = 12;
    settings.automatic.order = 4;
    settings.automatic.confirmBeforePrint = true;
    settings.automatic.active = true;
    automatic().saveSettings();

    EXPECT_EQ(bodyOf(0), "Login=auto&Senha=p");
    EXPECT_EQ(ini("ImpressaoAutomatica", "Usuario"), "auto");
    EXPECT_EQ(config::unsealPassword(ini("ImpressaoAutomatica", "Senha")), "p");
    EXPECT_EQ(ini("ImpressaoAutomatica", "TempoBusca"), "15");
    EXPECT_EQ(ini("ImpressaoAutomatica", "TipoImpressao"), "12");
    EXPECT_EQ(ini("ImpressaoAutomatica", "OrdemImpressao"), "4");
    EXPECT_EQ(ini("ImpressaoAutomatica", "ConfirmaImp"), "1");
    EXPECT_EQ(ini("ImpressaoAutomatica", "AtivaImpressao"), "1");
    EXPECT_EQ(ini("ImpressaoAutomatica", "DataDaAtivacao"), "20260302");
    EXPECT_EQ(*crontab.table, "0 3 * * * /usr/bin/backup\n*/15 * * * * '" + programFolder() +
                                  "KLB' ImpressaoAutomatica # KLBAutomatico\n");
    EXPECT_EQ(dialogs.texts(), QStringList{"Gravado com Sucesso"});

    settings.automatic.active = false;
    automatic().saveSettings();
    EXPECT_EQ(*crontab.table, "0 3 * * * /usr/bin/backup\n");
    EXPECT_EQ(ini("ImpressaoAutomatica", "AtivaImpressao"), "0");
}

TEST_F(AutomaticPrintTest, SavingWithAWrongPasswordStoresNothingAndLeavesTheTask) {
    server.answer(loginPath, {200, "OK", R"({"Status":0})"});
    settings.automatic.active = true;
    automatic().saveSettings();
    EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("Usuário e/ou Senha Inválidos")});
    EXPECT_EQ(ini("ImpressaoAutomatica", "Usuario"), "<missing>");
    EXPECT_EQ(ini("ImpressaoAutomatica", "DataDaAtivacao"), "<missing>");
    EXPECT_EQ(crontab.writes, 0);
}

TEST_F(AutomaticPrintTest, ActivationNeedsUserAndPassword) {
    const struct {
        QString user, password;
        bool checked;
        const char* message;
    } cases[] = {
        {" ", "p", false, "O Usuário Deve Ser Preenchido."},
        {"", "", false, "O Usuário Deve Ser Preenchido."},
        {"u", " \t", false, "A Senha Deve Ser Preenchida."},
        {"u", "p", true, nullptr},
    };
    for (const auto& c : cases) {
        dialogs.shown.clear();
        settings.automatic.user = c.user;
        settings.automatic.password = c.password;
        settings.automatic.active = true;
        automatic().activationChanged();
        EXPECT_EQ(settings.automatic.active, c.checked);
        EXPECT_EQ(dialogs.texts(),
                  c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }
    // Unchecking never asks.
    settings.automatic.user.clear();
    settings.automatic.active = false;
    dialogs.shown.clear();
    automatic().activationChanged();
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST(ScheduledTask, WindowsCommandLinesForCreateAndDelete) {
    ScopedRecordingOsActions os;
    setProgramFolder(QStringLiteral("/opt/Central KLB"));
    struct NoCrontab : Crontab {
        std::optional<QString> read() override { return std::nullopt; }
        bool write(const QString&) override { return false; }
    } unused;
    ScheduledTask task(unused, ScheduledTask::System::Windows);
    EXPECT_TRUE(task.CriaTarefa(false, "20"));
    EXPECT_TRUE(task.CriaTarefa(true));
    setProgramFolder({});
    ASSERT_EQ(os.calls.size(), 2);
    EXPECT_EQ(os.calls[0].action, "runAndWait");
    EXPECT_EQ(os.calls[0].target, "schtasks");
    EXPECT_EQ(os.calls[0].arguments,
              (QStringList{"/create", "/sc", "minute", "/mo", "20", "/tn", "KLBAutomatico", "/tr",
                           "\"" + QDir::toNativeSeparators("/opt/Central KLB/") +
                               "KLB.exe\" ImpressaoAutomatica",
                           "/f"}));
    EXPECT_EQ(os.calls[1].arguments, (QStringList{"/delete", "/tn", "KLBAutomatico", "/f"}));
}

TEST(ScheduledTask, MinutesOutsideTenToSixtyRunNothing) {
    ScopedRecordingOsActions os;
    os.exitCode = 1; // no user systemd: the crontab
    FakeCrontab crontab;
    for (const auto system : {ScheduledTask::System::Windows, ScheduledTask::System::Unix}) {
        ScheduledTask task(crontab, system);
        for (const char* minutes : {"9", "61", "", "abc", "10 & del", "15;rm"})
            EXPECT_FALSE(task.CriaTarefa(false, minutes)) << minutes;
        EXPECT_TRUE(task.CriaTarefa(false, " 60 "));
        EXPECT_TRUE(task.CriaTarefa(false, "10"));
    }
    int schtasks = 0;
    for (const auto& call : os.calls)
        schtasks += call.target == "schtasks";
    EXPECT_EQ(schtasks, 2);
    EXPECT_EQ(crontab.writes, 2);
}

TEST(ScheduledTask, CrontabLineIsQuotedForTheShellAndReplacedNotDuplicated) {
    EXPECT_EQ(ScheduledTask::crontabLine(30, "/home/o'neil/50% KLB/KLB"),
              "*/30 * * * * '/home/o'\\''neil/50\\% KLB/KLB' ImpressaoAutomatica # KLBAutomatico");
    const QString old =
        "# minha tabela\n\n*/10 * * * * '/x/KLB' ImpressaoAutomatica # KLBAutomatico\n"
        "5 * * * * outro";
    EXPECT_EQ(ScheduledTask::replaceTaskLine(old, "NOVA # KLBAutomatico"),
              "# minha tabela\n\n5 * * * * outro\nNOVA # KLBAutomatico\n");
    EXPECT_EQ(ScheduledTask::replaceTaskLine(old, QString()),
              "# minha tabela\n\n5 * * * * outro\n");
    EXPECT_EQ(ScheduledTask::replaceTaskLine(QString(), QString()), QString());
}

TEST_F(AutomaticPrintTest, WithAUserSystemdTheTaskIsATimerThatKeepsItsInterval) {
    os.exitCode = 0;
    setProgramFolder(dir.path() + "/50% $HOME \"KLB\"");
    crontab.table = QString("*/30 * * * * '/x/KLB' ImpressaoAutomatica # KLBAutomatico\n");
    ScheduledTask& task = remote.task();
    EXPECT_TRUE(task.CriaTarefa(false, "25"));
    const QString units = unitDir.path() + "/";
    EXPECT_EQ(QString::fromUtf8(contents(units + "klb-automatico.timer")),
              QString::fromUtf8("[Unit]\nDescription=KLB: busca automática a cada 25 minutos\n\n"
                                "[Timer]\nOnActiveSec=25min\nOnUnitActiveSec=25min\n"
                                "AccuracySec=1s\nUnit=klb-automatico.service\n\n"
                                "[Install]\nWantedBy=timers.target\n"));
    const QString service = QString::fromUtf8(contents(units + "klb-automatico.service"));
    EXPECT_TRUE(service.contains("Type=oneshot\n")) << service.toStdString();
    const QString escapedFolder = QString(dir.path() + "/50%% $$HOME \"KLB\"/");
    EXPECT_TRUE(service.contains("WorkingDirectory=" + escapedFolder + "\n"));
    EXPECT_TRUE(service.contains("ExecStart=\"" + QString(dir.path()) +
                                 "/50%% $$HOME \\\"KLB\\\"/KLB\" ImpressaoAutomatica\n"))
        << service.toStdString();
    // The crontab line of an earlier fallback goes.
    EXPECT_EQ(*crontab.table, "");
    QStringList commands;
    for (const auto& call : os.calls)
        commands << call.target + " " + call.arguments.join(" ");
    EXPECT_EQ(commands,
              (QStringList{"systemctl --user show-environment", "systemctl --user daemon-reload",
                           "systemctl --user enable klb-automatico.timer",
                           "systemctl --user restart klb-automatico.timer"}));

    os.calls.clear();
    EXPECT_TRUE(task.CriaTarefa(true));
    EXPECT_FALSE(QFile::exists(units + "klb-automatico.timer"));
    EXPECT_FALSE(QFile::exists(units + "klb-automatico.service"));
    ASSERT_EQ(os.calls.size(), 2);
    EXPECT_EQ(os.calls[0].arguments,
              (QStringList{"--user", "disable", "--now", "klb-automatico.timer"}));
    EXPECT_EQ(os.calls[1].arguments, (QStringList{"--user", "daemon-reload"}));
}

TEST_F(AutomaticPrintTest, AnswersThatAreNotWhatWasAskedAreNeitherStoredNorPrinted) {
    ScriptedAnswer cutPdf{200, "4", pdf + QByteArray(600, 'x')};
    cutPdf.delivery = Delivery::CutMidBody;
    ScriptedAnswer unannouncedHalfPdf{200, "4", QByteArray("%PDF-1.4\n1 0 obj\n<<")};
    unannouncedHalfPdf.announceLength = false;
    const struct {
        int type;
        ScriptedAnswer answer;
        bool reported;
    } cases[] = {
        {7, ScriptedAnswer::htmlPage(), true},
        {7, {200, "1", ""}, true},
        {7, {200, "1", "<klb><registro>"}, true},
        {2, {200, "4", labels}, true},
        {2, unannouncedHalfPdf, true},
        {2, cutPdf, false}, // cut short: no answer at all, reported like a dropped connection
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.body.left(40).toStdString());
        dialogs.shown.clear();
        settings.automatic.printType = c.type;
        window.queue = {"A"};
        server.answer(automaticPath, c.answer);
        automatic().runUnattended();
        EXPECT_TRUE(jobs.jobs.isEmpty());
        EXPECT_TRUE(os.calls.isEmpty());
        EXPECT_TRUE(QDir(inProgramFolder("TmpArqs")).isEmpty());
        EXPECT_EQ(window.queue, QStringList{"A"});
        EXPECT_EQ(dialogs.shown.size(), c.reported ? 1 : 0);
    }
}
