// Automatic fetch, the unattended run, the settings page of the automatic search and the
// scheduled task.
#include "fakes/RecordingOsActions.h"
#include "tests/remote/RemoteFixture.h"

#include "platform/ProgramFolderLock.h"
#include "platform/UnattendedRun.h"
#include "remote/AnswerContent.h"
#include "remote/KeptAnswers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <future>
#include <thread>

using namespace klb;
using namespace klb::test;

namespace {

// These are the bodies the scripted server answers with. The files the run writes are compared
// with them byte for byte.
const QByteArray labels = "<klb>etiquetas</klb>";
const QByteArray forms = "<klb>ar</klb>";
// The length is passed explicitly because the literal contains a zero byte, where a constructor
// reading a C string would stop.
const QByteArray pdf("%PDF-1.4\n\x00\xff%%EOF\n", 18);

// A file that cannot be opened reads as "<no file>". A missing file then fails a comparison with
// any expected body, even an empty one, instead of quietly matching it.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

} // namespace

class AutomaticPrintTest : public RemoteTest {
protected:
    AutomaticPrint& automatic() { return remote.automatic(); }
    // Returns the form-encoded body of the request the test server recorded at that index,
    // counting from 0.
    QByteArray bodyOf(int request) const { return server.requests().at(request).body; }
};

TEST_F(AutomaticPrintTest, FetchWritesTheDataFileAndRemembersIt) {
    // printType becomes the Saida field and order becomes Ordem. The spaces and "&" test trimming
    // and encoding.
    settings.automatic.printType = 3;
    settings.automatic.order = 8;
    settings.automatic.user = " auto ";
    settings.automatic.password = "p w&";
    settings.labels.printDate = true;
    window.queue = {"A"};
    server.answer(automaticPath, {200, "7", labels});

    // The argument -1 still expects a successful fetch. Success is judged by the written file and
    // the cleared queue checked below.
    EXPECT_TRUE(automatic().ImprimirAutomatico(-1));
    ASSERT_EQ(server.requests().size(), 1);
    // The user is trimmed to "auto". The password keeps its space and is form-encoded: "p w&"
    // becomes "p+w%26". The dates cover five days back from the fixed clock: 2026-03-02 minus 5
    // days is 2026-02-25. ImpData=1 comes from printDate.
    EXPECT_EQ(bodyOf(0), "Usr=auto&Pwd=p+w%26&Ordem=8&Saida=3&DataInicio=20260225"
                         "&DataFim=20260302&Impresso=1&StImpresso=0&NovosModelos=0&ImpData=1");
    // The data file is named after the print type (3 here) and written under TmpArqs in the
    // program folder.
    const QString path = inProgramFolder("TmpArqs/TempImp_3.klb");
    EXPECT_EQ(lastDownloadedFile(), path);
    EXPECT_EQ(contents(path), labels);
    // The day's log folder is named day, month, year from the fixed clock: 02032026.
    EXPECT_TRUE(QDir(inProgramFolder("Logs/02032026")).exists());
    // A successful fetch empties the window's queue. The refused fetch below leaves the same "A"
    // entry in place.
    EXPECT_TRUE(window.queue.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(AutomaticPrintTest, FiveDayWindowCrossesMonthAndYear) {
    // From 2027-01-03, five days back is 2026-12-29, so the window crosses both a month and a
    // year.
    fixedClock.set(QDateTime(QDate(2027, 1, 3), QTime(0, 5)));
    server.answer(automaticPath, {200, "0", labels});
    settings.labels.newModel = true;
    EXPECT_TRUE(automatic().ImprimirAutomatico(0));
    EXPECT_TRUE(bodyOf(0).contains("&DataInicio=20261229&DataFim=20270103&"));
    // With newModel on, the flag reads 1. Since printDate is not set here, the body ends at this
    // field and carries no ImpData.
    EXPECT_TRUE(bodyOf(0).endsWith("&NovosModelos=1"));
    EXPECT_TRUE(QDir(inProgramFolder("Logs/03012027")).exists());
}

TEST_F(AutomaticPrintTest, RefusedOrUnansweredFetchWritesNothing) {
    window.queue = {"A"};
    // A 401 answer and a dropped connection must both return false. Neither may write the data
    // file, set lastDownloadedFile or touch the queue.
    server.answer(automaticPath, {401, "Usuario Invalido", labels});
    EXPECT_FALSE(automatic().ImprimirAutomatico(0));
    ScriptedAnswer drop;
    // With dropConnection set, the server closes the connection without sending any answer.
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
    // Answer 1 is the second button, "Não". The question's default is also 1, so declining is what
    // the default button does.
    dialogs.answers = {1};
    EXPECT_FALSE(automatic().ImprimirAutomatico(0));
    ASSERT_EQ(dialogs.shown.size(), 1);
    const Message& question = dialogs.shown[0];
    // The count 12 comes from the answer's count value, not from the body. Lines are joined with
    // "\r".
    EXPECT_EQ(question.text,
              QString::fromUtf8("Foram Encontrados 12 Registros.\rAtenção, caso não os imprima, "
                                "será necessário acessar o Sirk e imprimir manualmente.\r"
                                "Deseja Imprimi-los?"));
    EXPECT_EQ(question.caption, "Informação:");
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, (QStringList{"Sim", "Não"}));
    EXPECT_EQ(question.defaultButton, 1);
    EXPECT_FALSE(QFile::exists(inProgramFolder("TmpArqs/TempImp_0.klb")));

    // Answer 0 is "Sim". The same answer is fetched again, and only now is the data file written.
    dialogs.answers = {0};
    EXPECT_TRUE(automatic().ImprimirAutomatico(0));
    EXPECT_EQ(contents(inProgramFolder("TmpArqs/TempImp_0.klb")), labels);
}

TEST_F(AutomaticPrintTest, UnattendedRunOpensThePdfOfASheetTypeInTheViewer) {
    settings.automatic.printType = 2;
    settings.labels.newModel = true;
    // With newModel on, type 2 is fetched from its own page instead of automaticPath. Its PDF is
    // saved with a .pdf name and opened in the viewer, and no print job is created.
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
    // Type 7 answers with a data file, which the run prints itself as a single job of type 0 with
    // end set.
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
    // The key is still unwritten, so the switch made for the run did not reach KLB.ini.
    EXPECT_EQ(ini("Impressora", "ImpZebra"), "<missing>");

    jobs.jobs.clear();
    // A 404 gives no file, so the second run queues no job.
    server.answer(automaticPath, {404, "Nada", ""});
    automatic().runUnattended();
    EXPECT_TRUE(jobs.jobs.isEmpty());
}

// With the confirmation on and no window open, nobody can answer: the run prints nothing, keeps
// each answer under a name no later run takes, logs why, and the window's next start says so.
TEST_F(AutomaticPrintTest, ConfirmationWithNoWindowOpenPrintsNothingAndLeavesANotice) {
    settings.automatic.confirmBeforePrint = true;
    settings.automatic.printType = 7;
    // The sequence answers the two runs in turn: 12 records for the first and 3 for the second.
    server.answerSequence(automaticPath, {{200, "12", forms}, {200, "3", labels}});
    {
        // The UnattendedRun object marks the runs as having no window open, only until this
        // block's closing brace.
        UnattendedRun run(true);
        automatic().runUnattended();
        // The clock moves on 30 minutes between runs so the second notice carries its own time,
        // 10:30.
        fixedClock.set(QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
        automatic().runUnattended();
    }
    EXPECT_TRUE(jobs.jobs.isEmpty());
    EXPECT_TRUE(os.calls.isEmpty());
    EXPECT_EQ(contents(inProgramFolder("TmpArqs/Pendente_7.klb")), forms);
    // The second answer gets the numbered name, so the first kept file is not overwritten.
    EXPECT_EQ(contents(inProgramFolder("TmpArqs/Pendente_7_2.klb")), labels);
    EXPECT_FALSE(QFile::exists(inProgramFolder("TmpArqs/TempImp_7.klb")));
    // The clerk's own choice of previews is left alone.
    EXPECT_FALSE(model.current().printers.thermalDirect);
    const QString log = QString::fromUtf8(contents(unattendedLogPath()));
    EXPECT_TRUE(log.contains(QString::fromUtf8("encontrou 12 registros e não os imprimiu")))
        << log.toStdString();
    EXPECT_TRUE(log.contains("nenhuma janela do KLB estava aberta")) << log.toStdString();

    dialogs.shown.clear();
    // Both runs' notices are expected in one dialog, each with its time as dd/MM/yyyy HH:mm and
    // the path of its kept file.
    automatic().showPendingNotices();
    ASSERT_EQ(dialogs.shown.size(), 1);
    const QString notice = dialogs.shown[0].text;
    EXPECT_EQ(dialogs.shown[0].caption, QString::fromUtf8("Informação:"));
    EXPECT_TRUE(notice.contains(QString::fromUtf8("02/03/2026 10:00: A busca automática "
                                                  "encontrou 12 registros")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(inProgramFolder("TmpArqs/Pendente_7.klb")));
    EXPECT_TRUE(notice.contains(QString::fromUtf8("02/03/2026 10:30: A busca automática "
                                                  "encontrou 3 registros")));
    // Shown once.
    automatic().showPendingNotices();
    EXPECT_EQ(dialogs.shown.size(), 1);
}

// With a window open for the folder, the run hands each answer over and ends; the window asks,
// and the clerk's answer decides.
TEST_F(AutomaticPrintTest, ConfirmationWithTheWindowOpenAsksThere) {
    settings.automatic.confirmBeforePrint = true;
    QList<HandedOverAnswer> handed;
    // The hand-over records each answer and returns true, which the run takes to mean a window has
    // accepted it.
    automatic().setHandOver([&](const HandedOverAnswer& answer) {
        handed << answer;
        return true;
    });
    // Each of the two types is answered once with "Não" (1) and once with "Sim" (0). "Sim" prints
    // a data file and opens a PDF.
    const struct {
        int type;
        QByteArray body;
        int answer;
        const char* action; // what "Sim" does; nothing on "Não"
    } cases[] = {
        {7, forms, 1, nullptr},
        {7, forms, 0, "imprimir"},
        {2, pdf, 1, nullptr},
        {2, pdf, 0, "openDocument"},
    };
    for (const auto& c : cases) {
        // The trace reads type times ten plus answer: 71, 70, 21, 20.
        SCOPED_TRACE(c.type * 10 + c.answer);
        handed.clear();
        jobs.jobs.clear();
        os.calls.clear();
        dialogs.shown.clear();
        settings.automatic.printType = c.type;
        server.answer(automaticPath, {200, "9", c.body});
        automatic().runUnattended();
        // The run asked nobody and printed nothing.
        EXPECT_TRUE(dialogs.shown.isEmpty());
        EXPECT_TRUE(jobs.jobs.isEmpty());
        EXPECT_TRUE(os.calls.isEmpty());
        ASSERT_EQ(handed.size(), 1);
        const QString path = handed[0].path;
        // A handed-over answer waits under a "Pendente_" name, like the answers kept when no
        // window is open.
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Pendente_"));
        EXPECT_EQ(contents(path), c.body);
        // found carries the count as the server sent it, as text.
        EXPECT_EQ(handed[0].found, "9");

        dialogs.answers = {c.answer};
        automatic().answerHandedOver(handed[0]);
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown[0].text.startsWith("Foram Encontrados 9 Registros."));
        // The window's question defaults to "Não", as the run's own question does.
        EXPECT_EQ(dialogs.shown[0].defaultButton, 1);
        if (!c.action) {
            // "Não": the records stay on the remote system, the answer goes.
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_TRUE(jobs.jobs.isEmpty());
            EXPECT_TRUE(os.calls.isEmpty());
        } else if (QString(c.action) == "imprimir") {
            ASSERT_EQ(jobs.jobs.size(), 1);
            EXPECT_EQ(jobs.jobs[0].file, path);
            EXPECT_EQ(jobs.jobs[0].content, c.body);
            EXPECT_EQ(jobs.jobs[0].type, 0);
            // end stays false because the window that printed the job stays open after it.
            EXPECT_FALSE(jobs.jobs[0].end); // the window stays open
        } else {
            ASSERT_EQ(os.calls.size(), 1);
            EXPECT_EQ(os.calls[0].action, "openDocument");
            EXPECT_EQ(os.calls[0].target, path);
        }
    }
    // The clerk's previews stay as chosen: the window prints with its own settings.
    EXPECT_FALSE(model.current().printers.thermalDirect);
    EXPECT_FALSE(model.current().printers.laserDirect);
}

TEST_F(AutomaticPrintTest, ConfirmedLabelsAndArFormsKeepTheirLayoutCodes) {
    settings.automatic.confirmBeforePrint = true;
    // Type 12 makes two fetches, labels then AR forms, and each handed-over answer keeps the
    // layout code of its half.
    settings.automatic.printType = 12;
    QList<HandedOverAnswer> handed;
    automatic().setHandOver([&](const HandedOverAnswer& answer) {
        handed << answer;
        return true;
    });
    server.answerSequence(automaticPath, {{200, "2", labels}, {200, "1", forms}});
    automatic().runUnattended();
    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(handed[0].layoutCode, 1);
    EXPECT_EQ(handed[1].layoutCode, 5);
    // Both questions are answered "Sim". Each job's type then equals the layoutCode its answer
    // carried: 1 for labels, 5 for forms.
    dialogs.answers = {0, 0};
    for (const HandedOverAnswer& answer : handed)
        automatic().answerHandedOver(answer);
    ASSERT_EQ(jobs.jobs.size(), 2);
    EXPECT_EQ(jobs.jobs[0].content, labels);
    EXPECT_EQ(jobs.jobs[0].type, 1);
    EXPECT_EQ(jobs.jobs[1].content, forms);
    EXPECT_EQ(jobs.jobs[1].type, 5);
}

// A job that failed keeps its data file where the run wrote it; the next run writes beside it.
TEST_F(AutomaticPrintTest, AFileKeptByAFailedJobIsNeverWrittenOver) {
    settings.automatic.printType = 7;
    ASSERT_TRUE(QDir().mkpath(inProgramFolder("TmpArqs")));
    // The kept file occupies the name the run would use, so the run must choose the next numbered
    // name.
    QFile kept(inProgramFolder("TmpArqs/TempImp_7.klb"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("<klb>mantido</klb>");
    kept.close();
    server.answer(automaticPath, {200, "1", forms});
    automatic().runUnattended();
    EXPECT_EQ(contents(inProgramFolder("TmpArqs/TempImp_7.klb")), "<klb>mantido</klb>");
    ASSERT_EQ(jobs.jobs.size(), 1);
    EXPECT_EQ(jobs.jobs[0].file, inProgramFolder("TmpArqs/TempImp_7_2.klb"));
    // The new job reads the new file. The old file's contents are checked above to be unchanged.
    EXPECT_EQ(jobs.jobs[0].content, forms);
    // This job kept its file too (the recording dispatcher consumes nothing): the window's next
    // start names it.
    automatic().showPendingNotices();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(inProgramFolder("TmpArqs/TempImp_7_2.klb")))
        << dialogs.shown[0].text.toStdString();
}

TEST_F(AutomaticPrintTest, AJobThatConsumedItsFileLeavesNoNotice) {
    settings.automatic.printType = 7;
    // With consumeFiles on, the recording dispatcher deletes each file it is given. No kept file
    // is left, so no notice remains.
    jobs.consumeFiles = true;
    server.answer(automaticPath, {200, "1", forms});
    automatic().runUnattended();
    ASSERT_EQ(jobs.jobs.size(), 1);
    automatic().showPendingNotices();
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// Another job of the program folder (another thread waits as another process would) holds the
// job lock for longer than the run waits: nothing is printed, the answer stays under its own
// numbered name, and the log and the window's next start say why and where.
TEST_F(AutomaticPrintTest, AJobLockHeldPastTheRunsCapLeavesTheAnswerKept) {
    settings.automatic.printType = 7;
    ASSERT_TRUE(QDir().mkpath(inProgramFolder("TmpArqs")));
    // An empty file under the plain name forces the kept answer onto TempImp_7_2.klb, the name the
    // log must report.
    QFile earlier(inProgramFolder("TmpArqs/TempImp_7.klb"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    server.answer(automaticPath, {200, "4", forms});
    // taken tells the test that the other thread holds the lock. release tells that thread to let
    // it go.
    std::promise<void> taken;
    std::promise<void> release;
    std::thread otherJob([&] {
        ProgramFolderLock lock;
        // Taken means this thread got the lock first. The run inside the block below must then
        // find it held.
        EXPECT_EQ(lock.acquire(), ProgramFolderLock::Result::Taken);
        taken.set_value();
        release.get_future().wait();
    });
    // Waiting here makes sure the lock is already held before the run starts, so the outcome does
    // not depend on thread timing.
    taken.get_future().wait();
    // A limit of zero makes the run give up on the first refusal instead of waiting.
    automatic().setJobLockWaitLimit(std::chrono::milliseconds(0));
    {
        UnattendedRun run(true);
        automatic().runUnattended();
    }
    // The lock is released only after the run has ended. The thread is joined before the checks so
    // it cannot outlive its promises.
    release.set_value();
    otherJob.join();

    EXPECT_TRUE(jobs.jobs.isEmpty());
    const QString kept = inProgramFolder("TmpArqs/TempImp_7_2.klb");
    EXPECT_EQ(contents(kept), forms);
    const QString log = QString::fromUtf8(contents(unattendedLogPath()));
    // The log line gives the reason and ends with the kept path, so the records can still be
    // found.
    EXPECT_TRUE(
        log.contains(QString::fromUtf8("encontrou 4 registros e não os imprimiu: outro trabalho de "
                                       "impressão desta pasta do KLB "
                                       "não terminou a tempo. Os registros foram guardados em ") +
                     kept))
        << log.toStdString();
    automatic().showPendingNotices();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(kept)) << dialogs.shown[0].text.toStdString();
}

TEST_F(AutomaticPrintTest, LabelsAndArFormsAreTwoFetchesThreeSecondsApart) {
    settings.automatic.printType = 12;
    // Called for each request. The first fetch must see no pause yet, and the second must see
    // exactly one.
    server.setHandler([&](const RecordedRequest& request) {
        // The pause must come between the two fetches.
        EXPECT_EQ(pause.waits.size(), request.body.contains("&Saida=6&") ? 1 : 0);
        // Labels are fetched with Saida=0 and forms with Saida=6. The server answers each half
        // with its own body.
        return request.body.contains("&Saida=0&") ? ScriptedAnswer{200, "2", labels}
                                                  : ScriptedAnswer{200, "2", forms};
    });
    automatic().runUnattended();
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(bodyOf(0).contains("&Saida=0&"));
    EXPECT_TRUE(bodyOf(1).contains("&Saida=6&"));
    // There is one 3000 ms pause, between the two fetches.
    EXPECT_EQ(pause.waits, QList<int>{3000});
    ASSERT_EQ(jobs.jobs.size(), 2);
    EXPECT_EQ(jobs.jobs[0].file, inProgramFolder("TmpArqs/TempImp_0.klb"));
    EXPECT_EQ(jobs.jobs[0].content, labels);
    EXPECT_EQ(jobs.jobs[0].type, 1);
    // Only the last job of the run has end set. The labels job leaves it off because the forms job
    // still follows.
    EXPECT_FALSE(jobs.jobs[0].end);
    EXPECT_EQ(jobs.jobs[1].file, inProgramFolder("TmpArqs/TempImp_6.klb"));
    EXPECT_EQ(jobs.jobs[1].content, forms);
    EXPECT_EQ(jobs.jobs[1].type, 5);
    EXPECT_TRUE(jobs.jobs[1].end);
    EXPECT_TRUE(os.calls.isEmpty());
}

TEST_F(AutomaticPrintTest, LabelsRefusedStillFetchesTheArForms) {
    settings.automatic.printType = 12;
    // The labels fetch fails with 500. The pause still comes before the forms fetch, which prints
    // on its own as type 5.
    server.answerSequence(automaticPath, {{500, "Erro", ""}, {200, "1", forms}});
    automatic().runUnattended();
    ASSERT_EQ(jobs.jobs.size(), 1);
    EXPECT_EQ(jobs.jobs[0].type, 5);
    EXPECT_EQ(pause.waits, QList<int>{3000});
}

// A scheduled fetch that brings no file says why in the run's log, in the transfer's own words,
// each on one line whatever the server sent.
TEST_F(AutomaticPrintTest, AFetchWithoutAFileLogsItsReason) {
    settings.automatic.printType = 7;
    // These keys set a body limit of 1 KiB (1024 bytes) and a wait of 1 second. The cut, oversized
    // and stalled answers are built to break those limits.
    writeValue("Rede", "ArquivoDadosKB", "1");
    writeValue("Rede", "ArquivoDadosSegundos", "1");
    // 600 spaces make the body long enough that it can be cut in the middle.
    ScriptedAnswer cut{200, "3", labels + QByteArray(600, ' ')};
    cut.delivery = Delivery::CutMidBody;
    // A 4096-byte body is four times the 1024-byte limit.
    ScriptedAnswer oversized{200, "3", {}};
    oversized.generatedBodySize = 4096;
    ScriptedAnswer stalled;
    stalled.delivery = Delivery::Stall;
    // Each case gives the answer and the reason text the log must contain after the fixed prefix.
    const struct {
        const char* name;
        ScriptedAnswer answer;
        QString logged;
    } cases[] = {
        {"cut", cut, "A resposta do servidor chegou incompleta"},
        {"oversized", oversized, "A resposta do servidor passa do limite de 1024 bytes"},
        {"timeout", stalled, "O servidor não respondeu em 1 segundos"},
        {"redirect", ScriptedAnswer::redirect(302, "http://outro.example/x.php"),
         "Redirecionamento recusado (302) para http://outro.example/x.php"},
        {"refused", {503, "Fora\tDo Ar", ""}, "o servidor respondeu 503 Fora\\tDo Ar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is removed before each case, so exactly one '\n' means the case wrote exactly
        // one line.
        QFile::remove(unattendedLogPath());
        server.answer(automaticPath, c.answer);
        automatic().runUnattended();
        EXPECT_TRUE(jobs.jobs.isEmpty());
        const QString log = QString::fromUtf8(contents(unattendedLogPath()));
        // In the refused case, the tab in the server's reason must show as the two characters
        // "\t", or the line would be split.
        EXPECT_EQ(log.count('\n'), 1) << log.toStdString();
        EXPECT_TRUE(
            log.contains(QString::fromUtf8("Busca automática do tipo 7 sem arquivo: ") + c.logged))
            << log.toStdString();
    }

    // No server at all.
    QFile::remove(unattendedLogPath());
    // Listening and then closing gives a local port that nothing listens on, so the connection is
    // refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    writeValue("URLs", "Sirk", "http://127.0.0.1:" + QString::number(port));
    automatic().runUnattended();
    const QString log = QString::fromUtf8(contents(unattendedLogPath()));
    EXPECT_TRUE(log.contains(QString::fromUtf8("sem arquivo: Não foi possível conectar a "
                                               "127.0.0.1:") +
                             QString::number(port)))
        << log.toStdString();
}

// The notices a run leaves for the window are appended like a log: a link planted under their
// name is not followed.
TEST_F(AutomaticPrintTest, NoticesAreNeverAppendedThroughALink) {
    // The target file lies outside the program folder. If the notice were appended through the
    // link, its contents would change.
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("victim");
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("original\n");
    file.close();
    ASSERT_TRUE(QDir().mkpath(downloadFolder()));
    // The link takes the notices file's own name, so recording a notice would normally append to
    // it.
    ASSERT_TRUE(QFile::link(victim, downloadFolder() + "/AvisosBuscaAutomatica.json"));
    // The notice text contains a line break. Either way, nothing may be written through the link.
    recordStationNotice("guardado em a\nb.klb");
    EXPECT_EQ(contents(victim), "original\n");
    // Nothing was recorded through the link, so there is nothing to take back.
    EXPECT_TRUE(takeStationNotices().isEmpty());
}

TEST_F(AutomaticPrintTest, SavingWithActivationStoresEverythingAndSchedulesTheTask) {
    // Status 1 means the login was accepted. saveSettings stores the page only after this check.
    server.answer(loginPath, {200, "OK", R"({"Status":1})"});
    // An unrelated line is already in the table. Saving must keep it and add the task's line after
    // it.
    crontab.table = QString("0 3 * * * /usr/bin/backup\n");
    settings.automatic.user = " auto ";
    settings.automatic.password = " p ";
    settings.automatic.minutes = 15;
    settings.automatic.printType = 12;
    settings.automatic.order = 4;
    settings.automatic.confirmBeforePrint = true;
    settings.automatic.active = true;
    automatic().saveSettings();

    // Both user and password are sent trimmed: " auto " and " p " become "auto" and "p".
    EXPECT_EQ(bodyOf(0), "Login=auto&Senha=p");
    EXPECT_EQ(ini("ImpressaoAutomatica", "Usuario"), "auto");
    // The password is stored sealed and read back through unsealPassword, so the ini does not hold
    // it as typed.
    EXPECT_EQ(klb::unsealPassword(ini("ImpressaoAutomatica", "Senha")), "p");
    EXPECT_EQ(ini("ImpressaoAutomatica", "TempoBusca"), "15");
    EXPECT_EQ(ini("ImpressaoAutomatica", "TipoImpressao"), "12");
    EXPECT_EQ(ini("ImpressaoAutomatica", "OrdemImpressao"), "4");
    EXPECT_EQ(ini("ImpressaoAutomatica", "ConfirmaImp"), "1");
    EXPECT_EQ(ini("ImpressaoAutomatica", "AtivaImpressao"), "1");
    EXPECT_EQ(ini("ImpressaoAutomatica", "DataDaAtivacao"), "20260302");
    // 15 divides the hour, so the line keeps 15 minutes. The fixture's exit code 1 rules out the
    // user systemd, so the task goes to the crontab.
    EXPECT_EQ(*crontab.table, "0 3 * * * /usr/bin/backup\n" +
                                  ScheduledTask::crontabLine(15, programFolder()) + "\n");
    EXPECT_EQ(dialogs.texts(), QStringList{"Gravado com Sucesso"});

    settings.automatic.active = false;
    automatic().saveSettings();
    // Turning activation off removes the task's line and leaves the other line as it was.
    EXPECT_EQ(*crontab.table, "0 3 * * * /usr/bin/backup\n");
    EXPECT_EQ(ini("ImpressaoAutomatica", "AtivaImpressao"), "0");
}

// Saying "Gravado com Sucesso" for a schedule that does not exist would leave the clerk waiting
// for labels that never print: the error names what is missing, and the box is stored off.
TEST_F(AutomaticPrintTest, AScheduleThatCannotBeMadeIsAnErrorAndTheActivationStaysOff) {
    server.answer(loginPath, {200, "OK", R"({"Status":1})"});
    // Each case breaks one step of scheduling. The saved page must report it and store the
    // activation as off.
    const struct {
        const char* what;
        std::function<void()> arrange;
        const char* says;
    } cases[] = {
        {"no user systemd and no cron", [&] { crontab.table = std::nullopt; },
         "nem o systemd do usuário nem o cron"},
        {"cron refuses the table", [&] { crontab.refuseWrites = true; }, "\"crontab -\""},
        {"the timer cannot be enabled",
         [&] {
             // Only the enable command fails. show-environment returns 0, so this case takes the
             // user systemd path and writes units first.
             os.exitCodeOf = [](const QString& command) {
                 return command.contains(" enable ") ? 1 : 0;
             };
         },
         "\"systemctl --user enable klb-automatico.timer\" falhou (código 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The crontab and the command outcomes are reset per case so one case's arrange does not
        // leak into the next.
        crontab = FakeCrontab{};
        os.exitCodeOf = nullptr;
        dialogs.shown.clear();
        settings.automatic.active = true;
        settings.automatic.minutes = 20;
        c.arrange();
        automatic().saveSettings();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
        const QString text = dialogs.shown[0].text;
        EXPECT_TRUE(text.startsWith(QString::fromUtf8("A Busca Automática Não Foi Ativada: ")));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        EXPECT_FALSE(model.current().automatic.active);
        EXPECT_EQ(ini("ImpressaoAutomatica", "AtivaImpressao"), "0");
        // The activation date is not set to the fixed day, 20260302, when scheduling fails.
        EXPECT_NE(ini("ImpressaoAutomatica", "DataDaAtivacao"), "20260302");
        // The rest of the page is saved.
        EXPECT_EQ(ini("ImpressaoAutomatica", "TempoBusca"), "20");
        // The log must hold the message's first line, the part before the first '\r'.
        EXPECT_TRUE(QString::fromUtf8(contents(unattendedLogPath()))
                        .contains(text.section(QLatin1Char('\r'), 0, 0)));
        // Nothing is left half-made.
        EXPECT_TRUE(QDir(unitDir.path()).isEmpty());
        EXPECT_FALSE(crontab.table && crontab.table->contains("KLBAutomatico"));
    }
}

TEST_F(AutomaticPrintTest, SavingWithAWrongPasswordStoresNothingAndLeavesTheTask) {
    // Status 0 means the login was refused. Nothing is stored, and the crontab is never written.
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
        // activationChanged reverts active to false when user or password is empty. Only the valid
        // case keeps it true.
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
    // The folder name contains a space, so the /tr argument must quote the executable path. The
    // path is given in native separators.
    setProgramFolder(QStringLiteral("/opt/Central KLB"));
    struct NoCrontab : Crontab {
        std::optional<QString> read() override { return std::nullopt; }
        bool write(const QString&) override { return false; }
    } unused;
    // The crontab is never consulted on Windows. Its read and write only fail, to show that.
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

    // A failing creation is reported; deleting a task that is not there is no failure.
    os.exitCode = 1;
    EXPECT_FALSE(task.CriaTarefa(false, "20"));
    EXPECT_TRUE(task.lastError().contains("falhou (código 1)")) << task.lastError().toStdString();
    EXPECT_TRUE(task.CriaTarefa(true));
    EXPECT_EQ(task.lastError(), "");
}

TEST(ScheduledTask, MinutesOutsideTenToSixtyRunNothing) {
    ScopedRecordingOsActions os;
    // No user systemd: the crontab; schtasks succeeds.
    os.exitCodeOf = [](const QString& command) {
        return command.endsWith("show-environment") ? 1 : 0;
    };
    FakeCrontab crontab;
    for (const auto system : {ScheduledTask::System::Windows, ScheduledTask::System::Unix}) {
        ScheduledTask task(crontab, system);
        // Values outside 10 to 60, empty, non-numeric, or with shell or cmd characters are refused
        // before any command runs.
        for (const char* minutes : {"9", "61", "", "abc", "10 & del", "15;rm"})
            EXPECT_FALSE(task.CriaTarefa(false, minutes)) << minutes;
        // " 60 " is accepted after trimming. Each system accepts two values, which gives 2
        // schtasks calls and 2 crontab writes.
        EXPECT_TRUE(task.CriaTarefa(false, " 60 "));
        EXPECT_TRUE(task.CriaTarefa(false, "10"));
    }
    int schtasks = 0;
    for (const auto& call : os.calls)
        schtasks += call.target == "schtasks";
    EXPECT_EQ(schtasks, 2);
    EXPECT_EQ(crontab.writes, 2);
}

// The line is run the way cron runs it: "\\%" made "%", the rest handed to /bin/sh. The station
// starts in its folder; the shell writes nothing anywhere (no mail for cron, and no file through
// a link planted in Logs/: the run sends its output to its day log itself).
TEST(ScheduledTask, CrontabLineRunsTheStationInItsFolderAndWritesNothingItself) {
    QTemporaryDir dir;
    // The folder name holds a quote, a percent sign, a dollar and spaces. Each needs quoting or
    // escaping before a shell and cron can use it.
    const QString folder = dir.path() + "/o'neil 50% $HOME KLB/";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile station(folder + "KLB");
    ASSERT_TRUE(station.open(QIODevice::WriteOnly));
    // The script records its first argument and working directory in "ran" and writes to stderr.
    // Any output the line does not redirect would appear in the merged channel.
    station.write("#!/bin/sh\necho \"$1 $(pwd)\" > ran\necho erro >&2\n");
    station.close();
    station.setPermissions(station.permissions() | QFile::ExeOwner);

    const QString line = ScheduledTask::crontabLine(30, folder);
    EXPECT_TRUE(line.startsWith("*/30 * * * * ")) << line.toStdString();
    EXPECT_TRUE(line.endsWith(" # KLBAutomatico")) << line.toStdString();
    // Fields 0 to 4 are the schedule. Everything from field 5 on is the command.
    QString command = line.section(' ', 5);
    // An unescaped '%' would end the command for cron.
    EXPECT_FALSE(command.contains(QRegularExpression("(^|[^\\\\])%"))) << line.toStdString();
    command.replace("\\%", "%");
    QProcess shell;
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start("/bin/sh", {"-c", command});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0);
    // Nothing comes back on stdout or stderr, so cron would have nothing to mail.
    EXPECT_EQ(shell.readAll(), "");
    EXPECT_EQ(QString::fromUtf8(contents(folder + "ran")),
              "ImpressaoAutomatica " + QDir(folder).absolutePath() + "\n");
    // No Logs folder means the shell line itself created nothing there.
    EXPECT_FALSE(QFileInfo::exists(folder + "Logs"));
}

// A line break in the folder's name would end the crontab entry (or the unit's setting) and
// start one of the name's own choosing: nothing is scheduled, by either mechanism.
TEST_F(AutomaticPrintTest, AProgramFolderWithAControlCharacterIsNeverScheduled) {
    crontab.table = QString("0 3 * * * /usr/bin/backup\n");
    for (const bool userSystemd : {false, true}) {
        // The names test a line break that would add a crontab entry, a carriage return, a tab and
        // an escape sequence.
        for (const char* name : {"KLB\n* * * * * id > /tmp/x #", "KLB\r", "KLB\t", "KLB\x1b[2J"}) {
            // The trace is percent-encoded so its own text carries no control characters.
            SCOPED_TRACE(QByteArray(name).toPercentEncoding().toStdString());
            os.calls.clear();
            // Exit code 0 takes the user systemd path and 1 takes the crontab, so both mechanisms
            // are checked.
            os.exitCode = userSystemd ? 0 : 1;
            setProgramFolder(dir.path() + "/" + QString::fromUtf8(name));
            ScheduledTask& task = remote.task();
            EXPECT_FALSE(task.CriaTarefa(false, "30"));
            EXPECT_TRUE(task.lastError().contains("outro caractere de controle"))
                << task.lastError().toStdString();
            // lastError must not contain the line break from the folder's name.
            EXPECT_FALSE(task.lastError().contains('\n'));
            // The name is refused before any command runs, so no call is recorded.
            EXPECT_TRUE(os.calls.isEmpty());
            EXPECT_EQ(*crontab.table, "0 3 * * * /usr/bin/backup\n");
            EXPECT_TRUE(QDir(unitDir.path()).isEmpty());
        }
    }
}

TEST(ScheduledTask, CronIntervalIsTheNearestThatDividesAnHour) {
    // The nearest divisor of 60 from 10 up is chosen, and a tie goes to the smaller value. For 14,
    // 15 is 1 away and 12 is 2 away, so 15. For 25, both 20 and 30 are 5 away, so 20. For 46, 60
    // is 14 away and 30 is 16 away, so 60.
    const int expected[][2] = {{10, 10}, {11, 10}, {13, 12}, {14, 15}, {17, 15}, {18, 20},
                               {25, 20}, {26, 30}, {40, 30}, {45, 30}, {46, 60}, {60, 60}};
    for (const auto& [minutes, interval] : expected)
        EXPECT_EQ(ScheduledTask::cronInterval(minutes), interval) << minutes;
}

// Cron would run "*/45" at :00 and :45; the clerk is told which interval it keeps instead. A user
// timer keeps any interval and says nothing.
TEST_F(AutomaticPrintTest, AnIntervalCronCannotKeepIsRoundedAndTheClerkTold) {
    server.answer(loginPath, {200, "OK", R"({"Status":1})"});
    settings.automatic.active = true;
    // 45 sits between 30 and 60 at equal distance, so cron keeps 30 and the clerk is told before
    // "Gravado com Sucesso".
    settings.automatic.minutes = 45;
    automatic().saveSettings();
    EXPECT_EQ(*crontab.table, ScheduledTask::crontabLine(30, programFolder()) + "\n");
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QString::fromUtf8("O cron só repete a busca automática em intervalos "
                                             "que dividem a hora: ela vai rodar a cada 30 "
                                             "minutos, não a cada 45."),
                           "Gravado com Sucesso"}));
    EXPECT_EQ(ini("ImpressaoAutomatica", "AtivaImpressao"), "1");

    dialogs.shown.clear();
    // With exit code 0 the user systemd is used. Its timer keeps 45 minutes, and no rounding
    // message is shown.
    os.exitCode = 0;
    automatic().saveSettings();
    EXPECT_TRUE(
        contents(unitDir.filePath("klb-automatico.timer")).contains("OnUnitActiveSec=45min"));
    EXPECT_EQ(dialogs.texts(), QStringList{"Gravado com Sucesso"});
}

TEST(ScheduledTask, CrontabLineIsReplacedNotDuplicated) {
    // The table has a comment, a blank line, a tagged task line and a last line with no newline.
    const QString old =
        "# minha tabela\n\n*/10 * * * * '/x/KLB' ImpressaoAutomatica # KLBAutomatico\n"
        "5 * * * * outro";
    // The tagged line is removed wherever it stands, and the new one is appended last. Every line
    // then ends with a newline, including the one that had none.
    EXPECT_EQ(ScheduledTask::replaceTaskLine(old, "NOVA # KLBAutomatico"),
              "# minha tabela\n\n5 * * * * outro\nNOVA # KLBAutomatico\n");
    // An empty new line only removes the old one.
    EXPECT_EQ(ScheduledTask::replaceTaskLine(old, QString()),
              "# minha tabela\n\n5 * * * * outro\n");
    // An empty table with nothing to add stays empty, with no newline added.
    EXPECT_EQ(ScheduledTask::replaceTaskLine(QString(), QString()), QString());
}

TEST_F(AutomaticPrintTest, WithAUserSystemdTheTaskIsATimerThatKeepsItsInterval) {
    os.exitCode = 0;
    // In systemd unit files '%' and '$' need escaping, and quotes inside a quoted ExecStart need
    // escaping too.
    setProgramFolder(dir.path() + "/50% $HOME \"KLB\"");
    // A crontab line from an earlier cron fallback is present. Scheduling with a timer must remove
    // it.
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
    // '%' becomes "%%" and '$' becomes "$$". WorkingDirectory keeps the quotes as they are.
    const QString escapedFolder = QString(dir.path() + "/50%% $$HOME \"KLB\"/");
    EXPECT_TRUE(service.contains("WorkingDirectory=" + escapedFolder + "\n"));
    // In ExecStart the path is quoted, and its own quotes are escaped with a backslash.
    EXPECT_TRUE(service.contains("ExecStart=\"" + QString(dir.path()) +
                                 "/50%% $$HOME \\\"KLB\\\"/KLB\" ImpressaoAutomatica\n"))
        << service.toStdString();
    // The crontab line of an earlier fallback goes.
    EXPECT_EQ(*crontab.table, "");
    QStringList commands;
    for (const auto& call : os.calls)
        commands << call.target + " " + call.arguments.join(" ");
    // The commands run in order: check the user systemd, reload the units, enable the timer,
    // restart it.
    EXPECT_EQ(commands,
              (QStringList{"systemctl --user show-environment", "systemctl --user daemon-reload",
                           "systemctl --user enable klb-automatico.timer",
                           "systemctl --user restart klb-automatico.timer"}));

    os.calls.clear();
    // Deleting disables and stops the timer in one command, removes both unit files and reloads.
    EXPECT_TRUE(task.CriaTarefa(true));
    EXPECT_FALSE(QFile::exists(units + "klb-automatico.timer"));
    EXPECT_FALSE(QFile::exists(units + "klb-automatico.service"));
    ASSERT_EQ(os.calls.size(), 2);
    EXPECT_EQ(os.calls[0].arguments,
              (QStringList{"--user", "disable", "--now", "klb-automatico.timer"}));
    EXPECT_EQ(os.calls[1].arguments, (QStringList{"--user", "daemon-reload"}));
}

// An answer that is not what was asked for is never printed or opened, but its records may
// already count as fetched on the remote side: whatever arrived is kept under a side name that
// no later run takes, and the message names it.
TEST_F(AutomaticPrintTest, AnswersThatAreNotWhatWasAskedAreKeptButNeitherPrintedNorOpened) {
    // The 600 extra bytes make a body that can be cut in the middle.
    ScriptedAnswer cutPdf{200, "4", pdf + QByteArray(600, 'x')};
    cutPdf.delivery = Delivery::CutMidBody;
    // There is no length header, so the incomplete PDF arrives as if complete. It must be rejected
    // by its content.
    ScriptedAnswer unannouncedHalfPdf{200, "4", QByteArray("%PDF-1.4\n1 0 obj\n<<")};
    unannouncedHalfPdf.announceLength = false;
    const struct {
        int type;
        ScriptedAnswer answer;
        bool reported;
        const char* kept; // the side name in TmpArqs, when anything arrived
    } cases[] = {
        {7, ScriptedAnswer::htmlPage(), true, "Recusado_7.klb"},
        {7, {200, "1", ""}, true, nullptr},
        {7, {200, "1", "<klb><registro>"}, true, "Recusado_7_2.klb"},
        {2, {200, "4", labels}, true, "Recusado_2.pdf"},
        {2, unannouncedHalfPdf, true, "Recusado_2_2.pdf"},
        {2, cutPdf, false, nullptr}, // cut short: no answer at all, like a dropped connection
    };
    QStringList expectedFiles;
    for (const auto& c : cases) {
        // The trace shows the first 40 bytes of the body to tell the cases apart.
        SCOPED_TRACE(c.answer.body.left(40).toStdString());
        dialogs.shown.clear();
        settings.automatic.printType = c.type;
        window.queue = {"A"};
        server.answer(automaticPath, c.answer);
        automatic().runUnattended();
        EXPECT_TRUE(jobs.jobs.isEmpty());
        EXPECT_TRUE(os.calls.isEmpty());
        EXPECT_EQ(window.queue, QStringList{"A"});
        ASSERT_EQ(dialogs.shown.size(), c.reported ? 1 : 0);
        if (c.kept) {
            const QString path = inProgramFolder("TmpArqs/") + c.kept;
            EXPECT_EQ(contents(path), c.answer.body);
            EXPECT_TRUE(dialogs.shown[0].text.endsWith(QString::fromUtf8("Guardada Em ") + path))
                << dialogs.shown[0].text.toStdString();
            expectedFiles << c.kept;
            // The list is sorted because entryList returns names sorted. Only kept files may
            // exist, with no TempImp or Pendente file.
            expectedFiles.sort();
        }
        EXPECT_EQ(QDir(inProgramFolder("TmpArqs")).entryList({"*.klb", "*.pdf"}, QDir::Files),
                  expectedFiles);
    }
    // The window's next start names them too.
    dialogs.shown.clear();
    // A single dialog at the window's next start names every kept file from all the cases.
    automatic().showPendingNotices();
    ASSERT_EQ(dialogs.shown.size(), 1);
    for (const QString& kept : expectedFiles)
        EXPECT_TRUE(dialogs.shown[0].text.contains(inProgramFolder("TmpArqs/") + kept));
}

TEST(AnswerContent, PdfIsAcceptedAsReadersAcceptIt) {
    // The 1019 bytes of filler push the header to the edge of the first KiB. The next case moves
    // it one byte further.
    const QByteArray lead(1019, 'x');
    const struct {
        QByteArray body;
        bool accepted;
    } cases[] = {
        {"%PDF-1.4\nbody\n%%EOF", true},
        {"%PDF-1.4\nbody\n%%EOF\n", true},
        {"%PDF-1.4\nbody\n%%EOF \r\n\t\f", true},
        {QByteArray("%PDF-1.4\nbody\n%%EOF\0\0", 21), true},
        {"\xef\xbb\xbf%PDF-1.7\n%%EOF\r\n", true}, // a byte-order mark before the header
        {lead + "%PDF-1.4\n%%EOF", true},          // the header's last byte is byte 1024
        {lead + "x%PDF-1.4\n%%EOF", false},        // one byte later: no longer in the first KiB
        {"%PDF-1.4\nbody\n%%EOF\ntrailer junk", false},
        {"%PDF-1.4\nbody cut short", false},
        {"<html>%%EOF", false},
        {"", false},
    };
    // On failure the last 40 bytes are printed, where the %%EOF check is made. Trailing whitespace
    // and zero bytes are accepted, and other trailing text is rejected.
    for (const auto& c : cases)
        EXPECT_EQ(isPdf(c.body), c.accepted) << c.body.right(40).toStdString();
}
