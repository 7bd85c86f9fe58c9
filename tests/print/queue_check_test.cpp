// A printer queue that is not ready when a job reaches it: the clerk is asked first, "Não"
// prints nothing and keeps the data file, and the unattended run, where nobody answers, prints
// nothing. A spooler that does not answer or a queue that is gone is an error naming the
// printer.
#include "tests/print/PrintTestSupport.h"

#include "platform/JobLog.h"
#include "platform/UnattendedRun.h"
#include "print/PrinterState.h"

namespace klb::test {
namespace {

// Same as the printer_state_test helper, but without a message.
PrinterState queueState(PrinterState::Queue queue, bool accepting, QStringList reasons) {
    PrinterState state;
    state.reach = PrinterState::Reach::Known;
    state.queue = queue;
    state.acceptingJobs = accepting;
    state.reasons = std::move(reasons);
    return state;
}

// stopped still accepts jobs, so only the paused clause applies. In mediaEmpty the toner warning
// adds nothing to the question text.
const PrinterState stopped = queueState(PrinterState::Queue::Stopped, true, {"paused"});
const PrinterState mediaEmpty =
    queueState(PrinterState::Queue::Idle, true, {"media-empty-error", "toner-low-warning"});

// Every test starts with AR.lrf installed and laserDirect ticked, so code 5 jobs go straight to
// the Laser queue without a preview.
class QueueCheckTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        installTemplate("AR.lrf");
        settings.printers.laserDirect = true;
    }
    // Collects the captions of the dialogs shown, in order.
    QStringList captions() const {
        QStringList all;
        for (const Message& message : dialogs.shown)
            all << message.caption;
        return all;
    }
};

// Each case clears the dialog and kept-file records it checks. No answer is queued, so the default
// button answers the question.
TEST_F(QueueCheckTest, AQueueThatIsNotReadyIsAskedAboutAndNaoKeepsTheFile) {
    struct Case {
        const char* what;
        PrinterState state;
        const char* problem;
    };
    const Case cases[] = {
        {"stopped", stopped, "está pausada"},
        {"rejecting", queueState(PrinterState::Queue::Idle, false, {"none"}),
         "não está aceitando trabalhos"},
        {"no media", mediaEmpty, "está sem papel ou etiquetas"},
        {"cover open and offline",
         queueState(PrinterState::Queue::Processing, true, {"cover-open", "offline-report"}),
         "está com a tampa aberta e está desligada ou desconectada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets the Laser queue's state first, so the check before sending sees that
        // problem.
        printers.states[Laser] = c.state;
        dialogs.shown.clear();
        keptFiles.clear();
        const QString file = writeDataFile(2, 5);
        dispatcher.imprimir(file, 0, false); // nobody answers: the default button

        ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join("|").toStdString();
        const Message& question = dialogs.shown[0];
        EXPECT_EQ(question.caption, QString::fromUtf8("Atenção:"));
        // The problem clause is placed between the quoted printer name and the question, followed
        // by a blank line.
        EXPECT_EQ(question.text, QString::fromUtf8("A impressora \"Laser A4\" %1.\n\nDeseja "
                                                   "enviar mesmo assim?")
                                     .arg(QString::fromUtf8(c.problem)));
        EXPECT_EQ(question.buttons, QStringList({"Sim", QString::fromUtf8("Não")}));
        // Both the default and the unattended choice are button 1, "Não", so nothing is sent
        // unless someone picks "Sim".
        EXPECT_EQ(question.defaultButton, 1);
        EXPECT_EQ(question.unattendedButton, 1);
        EXPECT_TRUE(printers.calls.isEmpty());
        EXPECT_TRUE(QFile::exists(file));
        // After "Não", the intermediate file is removed, the data file stays, and it is reported
        // exactly once as kept.
        EXPECT_FALSE(QFile::exists(intermediateFilePath()));
        EXPECT_EQ(keptFiles, QStringList{file});
    }
}

TEST_F(QueueCheckTest, SimSendsTheJobAndAReadyQueueAsksNothing) {
    printers.states[Laser] = mediaEmpty;
    // Answer 0 is "Sim", so the job is sent despite the error and its data file is deleted.
    dialogs.answers = {0};
    const QString first = writeDataFile(1, 5);
    dispatcher.imprimir(first, 0, false);
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(printers.calls.size(), 1);
    EXPECT_FALSE(QFile::exists(first));

    // Warnings and passing states hold nothing back.
    printers.states[Laser] = queueState(PrinterState::Queue::Processing, true,
                                        {"connecting-to-device", "toner-low-warning"});
    dialogs.shown.clear();
    const QString second = writeDataFile(1, 5);
    dispatcher.imprimir(second, 0, false);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(printers.calls.size(), 2);
    EXPECT_FALSE(QFile::exists(second));
}

// With laserDirect off the job opens a preview. Its print button runs the same queue check, and
// the refusal is not passed to the preview error reporter.
TEST_F(QueueCheckTest, ThePreviewsPrintButtonAsksToo) {
    settings.printers.laserDirect = false;
    printers.states[Laser] = stopped;
    previews.printFromPreview = true;
    QStringList previewErrors;
    setPreviewErrorReporter([&](const QString& error) { previewErrors << error; });
    const QString file = writeDataFile(1, 5);
    dispatcher.imprimir(file, 0, false);
    // The reporter captures previewErrors by reference, so it is cleared before that list goes out
    // of scope.
    setPreviewErrorReporter({});
    EXPECT_EQ(previews.previews, 1);
    EXPECT_EQ(captions(), QStringList{QString::fromUtf8("Atenção:")});
    EXPECT_TRUE(previewErrors.isEmpty()) << previewErrors.join("|").toStdString();
    EXPECT_TRUE(printers.calls.isEmpty());
    EXPECT_TRUE(QFile::exists(file));
}

// Every batch is a job of its own: a "Não" at the second keeps the records not yet printed.
TEST_F(QueueCheckTest, BatchesStopQuietlyWhereTheClerkSaysNao) {
    // With batches of one record, three records make three jobs. The answers "Sim" then "Não" send
    // the first batch and stop at the second, and the third batch is never asked about.
    installTemplate("ZebraLogo.lrf");
    settings.printers.thermalDirect = true;
    settings.printers.paginate = true;
    settings.printers.batchSize = 1;
    printers.states[Thermal10x15] = mediaEmpty;
    dialogs.answers = {0, 1};
    const QString file = writeDataFile(3, 1);
    dispatcher.imprimir(file, 0, false);
    EXPECT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(captions(), QStringList(2, QString::fromUtf8("Atenção:")));
    // The kept data file is rewritten to hold only the unprinted records, REG002 and REG003, and
    // it is reported once as kept in part.
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray records = kept.readAll();
    EXPECT_FALSE(records.contains("REG001"));
    EXPECT_TRUE(records.contains("REG002") && records.contains("REG003"));
    EXPECT_EQ(keptInPart, QList<bool>{true});
}

// A spooler that is down or a queue that is gone is not a question but an "Erro:" dialog. It
// starts with the printer text and notes that the data file was kept, and nothing is sent.
TEST_F(QueueCheckTest, ASpoolerThatIsDownOrAQueueThatIsGoneEndsTheJobNamingThePrinter) {
    struct Case {
        PrinterState::Reach reach;
        QString printer;
        int code;
        QString text;
    };
    const QString unlisted = QStringLiteral("Zebra Sumida");
    const Case cases[] = {
        {PrinterState::Reach::SpoolerDown, Laser, 5, spoolerDownText(Laser)},
        {PrinterState::Reach::NoSuchQueue, Laser, 5,
         QString::fromUtf8("Impressora \"Laser A4\" não encontrada.")},
        // A spooler that is not running lists no printer: the label size cannot be read.
        {PrinterState::Reach::SpoolerDown, unlisted, 1, spoolerDownText(unlisted)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PrinterState state;
        state.reach = c.reach;
        printers.states[c.printer] = state;
        // Code 1 goes to the thermal selection, so only the third case points that selection at
        // the unlisted printer. The others keep Thermal10x15 and print code 5 on Laser.
        settings.printers.thermal = c.code == 1 ? c.printer : Thermal10x15;
        dialogs.shown.clear();
        const QString file = writeDataFile(1, c.code);
        dispatcher.imprimir(file, 0, false);
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
        EXPECT_TRUE(dialogs.shown[0].text.startsWith(c.text))
            << dialogs.shown[0].text.toStdString();
        EXPECT_TRUE(dialogs.shown[0].text.contains("O Arquivo De Dados Foi Mantido Em " + file));
        EXPECT_TRUE(printers.calls.isEmpty());
        EXPECT_TRUE(QFile::exists(file));
    }
}

// Symbols land on whole dots of the real printer: the driver's resolution, not the one the
// paper is measured in.
TEST_F(QueueCheckTest, SymbolsAreLaidOnTheDriversDots) {
    // The state's resolution, 300, sets the AR report's output resolution. Once the states are
    // cleared, the Laser's own 600 is used.
    PrinterState state = queueState(PrinterState::Queue::Idle, true, {"none"});
    state.resolution = 300;
    printers.states[Laser] = state;
    dispatcher.imprimir(writeDataFile(1, 5), 0, false);
    ASSERT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(components.report(Component::AR).outputResolution(), 300);

    printers.states.clear();
    dispatcher.imprimir(writeDataFile(1, 5), 0, false);
    EXPECT_EQ(components.report(Component::AR).outputResolution(), 600);
}

// Inside UnattendedRun the question is written to the unattended log instead of being shown, "Não"
// holds, and the job log records why nothing was sent.
TEST_F(QueueCheckTest, TheUnattendedRunAsksNobodyLogsItAndPrintsNothing) {
    printers.states[Laser] = stopped;
    startJobLog();
    // The scope guard stops the job log even when an ASSERT below returns early.
    const auto stopLog = qScopeGuard([] { stopJobLog(); });
    const QString file = writeDataFile(1, 5);
    {
        // The unattended flag lives only for this block, around the single imprimir call.
        UnattendedRun run(true);
        dispatcher.imprimir(file, 0, false);
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(printers.calls.isEmpty());
    EXPECT_TRUE(QFile::exists(file));
    QFile unattended(unattendedLogPath());
    ASSERT_TRUE(unattended.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(unattended.readAll()).contains("Deseja enviar mesmo assim?"));
    QFile jobLog(jobLogPath(clock().now().date()));
    ASSERT_TRUE(jobLog.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(jobLog.readAll())
                    .contains(QString::fromUtf8("Trabalho não enviado à impressora: A impressora "
                                                "\"Laser A4\" está pausada.")));
}

} // namespace
} // namespace klb::test
