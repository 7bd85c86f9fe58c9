// The print queue of the search page against the local server: reading codes in, duplicates,
// auto-print, the queue fetch and the dispatcher call.
#include "print/LayoutTable.h"
#include "tests/remote/RemoteFixture.h"

#include <QDir>
#include <QFile>

using namespace klb;
using namespace klb::test;

namespace {

// A minimal data file with a CRLF-ended XML declaration; jobs and stored files are compared with
// it byte for byte, so any change in how the answer body is kept shows up here.
const QByteArray dataFile = "<?xml version=\"1.0\"?>\r\n<klb><registro/></klb>\r\n";

} // namespace

// Fixture helpers: read stands for a code scanned into the input box followed by the add step, and
// fetches picks the queue requests out of everything the local server recorded.
class PrintQueueTest : public RemoteTest {
protected:
    // The code is set in window.registro first because IncluirRegistro reads it from there; the
    // tests show that each add sends one existence check before anything is queued.
    void read(const QString& code) {
        window.registro = code;
        remote.queue().IncluirRegistro();
    }
    // Existence checks carry "VerificaExistencia=1"; queue fetches "Impresso=1".
    QList<RecordedRequest> fetches() const {
        // Existence checks and queue fetches both go to searchPath, so the body marker, not the
        // path, tells them apart.
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : server.requests())
            if (request.body.contains("&Impresso=1"))
                found.append(request);
        return found;
    }
};

// The first read is trimmed and queued after one existence check. The lower-case copy is refused
// before any request, so the request count stays at 1 and the input is still emptied.
TEST_F(PrintQueueTest, SameCodeInLowerCaseIsADuplicateWithoutRemoteRequest) {
    server.answer(searchPath, {200, "OK", ""});
    read(" OJ123BR ");
    EXPECT_EQ(window.queue, QStringList{"OJ123BR"});
    EXPECT_EQ(window.registro, "");
    EXPECT_EQ(server.requests().size(), 1);

    // The red status repeats the code as it was typed, not the queued upper-case form.
    read("oj123br");
    EXPECT_EQ(window.queue, QStringList{"OJ123BR"});
    EXPECT_EQ(window.status, QString::fromUtf8("Registro oj123br Já inserido nessa lista"));
    EXPECT_EQ(window.colour, StatusColour::Red);
    EXPECT_EQ(window.registro, "");
    EXPECT_EQ(server.requests().size(), 1);

    // Only ASCII letters fold: an accented capital is another entry.
    read(QString::fromUtf8("ação"));
    // ação and AÇÃO are both queued beside OJ123BR, so the queue reaches three entries.
    read(QString::fromUtf8("AÇÃO"));
    EXPECT_EQ(window.queue.size(), 3);
}

// A 404 refusal puts its reason phrase in the status. A dropped connection changes neither the
// queue nor the status, so the X1 text is still there after the X2 read.
TEST_F(PrintQueueTest, RefusedOrUnansweredReadsAreNotQueuedAndEmptyTheInput) {
    server.answer(searchPath, {404, "Inexistente", ""});
    read("X1");
    EXPECT_TRUE(window.queue.isEmpty());
    EXPECT_EQ(window.registro, "");
    EXPECT_EQ(window.status, "Registro: X1\rInexistente");

    ScriptedAnswer drop;
    drop.dropConnection = true;
    server.answer(searchPath, drop);
    read("X2");
    EXPECT_TRUE(window.queue.isEmpty());
    EXPECT_EQ(window.registro, "");
    EXPECT_EQ(window.status, "Registro: X1\rInexistente");
}

// The answers are used in order: two existence checks, then the fetch whose body becomes the print
// job once the queue holds autoPrintCount entries.
TEST_F(PrintQueueTest, AutoPrintAtTheCountFetchesPrintsAndEmptiesTheQueue) {
    server.answerSequence(searchPath, {{200, "OK", ""}, {200, "OK", ""}, {200, "2", dataFile}});
    settings.search.autoPrint = true;
    settings.search.autoPrintCount = 2;
    settings.search.printType = 1; // "AR Comum": layout code 5
    // One entry against a count of 2, so nothing is fetched or printed yet.
    read("A1");
    EXPECT_TRUE(jobs.jobs.isEmpty());
    // The second entry reaches the count of 2, which triggers the fetch and the print.
    read("B2");
    ASSERT_EQ(jobs.jobs.size(), 1);
    EXPECT_EQ(jobs.jobs[0].file, inProgramFolder("TempImp.klb"));
    EXPECT_EQ(jobs.jobs[0].type, 5);
    EXPECT_FALSE(jobs.jobs[0].end);
    EXPECT_EQ(jobs.jobs[0].content, dataFile);
    EXPECT_TRUE(window.queue.isEmpty());
    ASSERT_EQ(fetches().size(), 1);
    // The list joins the queued codes in queue order with a comma, sent as %2C.
    EXPECT_EQ(fetches()[0].body,
              "Usr=loja&Pwd=segredo&Ordem=1&Saida=0&Impresso=1&NosDois=1&Lista=A1%2CB2&Filtro=1");
}

// With a count of 1 the first add already fetches. The 503 refusal keeps A1 queued, shows the
// reason phrase in red and prints nothing.
TEST_F(PrintQueueTest, RefusedAutoPrintKeepsTheEntriesAndTheNextReadTriesAgain) {
    settings.search.autoPrint = true;
    settings.search.autoPrintCount = 1;
    window.registro = "A1";
    server.answerSequence(searchPath, {{200, "OK", ""}, {503, "Sirk Em Manuten\xe7\xe3o", ""}});
    remote.queue().IncluirRegistro();
    EXPECT_EQ(window.queue, QStringList{"A1"});
    EXPECT_EQ(window.status, QString::fromUtf8("Registro: \rSirk Em Manutenção"));
    EXPECT_EQ(window.colour, StatusColour::Red);
    EXPECT_TRUE(jobs.jobs.isEmpty());

    // The next read queues B2 and retries the fetch with both entries. Job type 1 comes from the
    // fixture's print settings, because this test changes none of them.
    server.answerSequence(searchPath, {{200, "OK", ""}, {200, "2", dataFile}});
    read("B2");
    ASSERT_EQ(jobs.jobs.size(), 1);
    EXPECT_EQ(jobs.jobs[0].type, 1);
    EXPECT_TRUE(window.queue.isEmpty());
    EXPECT_TRUE(fetches().last().body.contains("&Lista=A1%2CB2&"));
}

// ImprimeFila on an empty queue stops at one error dialog, before any request or job.
TEST_F(PrintQueueTest, EmptyQueueShowsTheErrorAndSendsNothing) {
    remote.queue().ImprimeFila();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text,
              QString::fromUtf8("Nenhum Registro Na Fila De Impressão (Fila Vazia)"));
    EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(jobs.jobs.isEmpty());
}

// Three bad answers are tried: an HTML page, an empty 200 body and a body cut after the status
// line. Each must leave both entries queued and no queue data file on disk.
TEST_F(PrintQueueTest, QueueFetchThatIsNoDataFileKeepsTheQueueAndStoresNothing) {
    ScriptedAnswer cut{200, "OK", "<klb><registro/></klb>"};
    cut.delivery = Delivery::CutAfterStatusLine;
    for (const ScriptedAnswer& answer :
         {ScriptedAnswer::htmlPage(), ScriptedAnswer{200, "OK", ""}, cut}) {
        // The queue and the dialogs are reset on each pass, so one answer's outcome cannot hide
        // the next one's.
        window.queue = {"A1", "B2"};
        dialogs.shown.clear();
        server.answer(searchPath, answer);
        remote.queue().ImprimeFila();
        EXPECT_EQ(window.queue, (QStringList{"A1", "B2"}));
        EXPECT_FALSE(QFile::exists(queueDataFilePath()));
        EXPECT_TRUE(jobs.jobs.isEmpty());
        // A page that is no data file is reported; a cut answer is like a dropped connection.
        EXPECT_EQ(dialogs.shown.size(), answer.delivery == Delivery::Whole ? 1 : 0);
    }
}

// A queue job that did not consume TempImp.klb (preview closed, job failed) leaves records the
// remote system has handed out: the next fetch moves the file aside and says where, never
// writing over it. A consumed file leaves nothing to move and nothing to say.
TEST_F(PrintQueueTest, ADataFileAnEarlierJobKeptIsMovedAsideBeforeTheNextFetch) {
    // Each fetch answers with a different body, so the moved files can be told apart by their
    // content.
    const QByteArray second = "<klb><registro>2</registro></klb>";
    const QByteArray third = "<klb><registro>3</registro></klb>";
    server.answerSequence(searchPath,
                          {{200, "1", dataFile}, {200, "1", second}, {200, "1", third}});
    // Until consumeFiles is set below, the job fake leaves each file in place, so every fetch
    // after the first finds the previous TempImp.klb.
    for (int fetch = 0; fetch < 3; ++fetch) {
        window.queue = {"A1"};
        remote.queue().ImprimeFila();
    }
    ASSERT_EQ(jobs.jobs.size(), 3);
    for (const auto& job : jobs.jobs)
        EXPECT_EQ(job.file, queueDataFilePath());
    EXPECT_EQ(jobs.jobs[2].content, third);
    // After three fetches, the first body is in TempImp_2.klb and the second is in TempImp_3.klb,
    // while TempImp.klb holds the third.
    QFile first(inProgramFolder("TempImp_2.klb"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), dataFile);
    QFile kept(inProgramFolder("TempImp_3.klb"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), second);
    // Only the latest move is named in the status, with the platform's native separators and no
    // dialog.
    EXPECT_EQ(window.status, QString::fromUtf8("Fila anterior não impressa: arquivo de dados "
                                               "mantido em ") +
                                 QDir::toNativeSeparators(inProgramFolder("TempImp_3.klb")));
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // From here on, jobs remove their file, and the leftover from the third fetch is deleted by
    // hand, so the fourth fetch has nothing to move and leaves the status empty.
    jobs.consumeFiles = true;
    QFile::remove(queueDataFilePath());
    window.status.clear();
    server.answer(searchPath, {200, "1", dataFile});
    window.queue = {"A1"};
    remote.queue().ImprimeFila();
    EXPECT_EQ(jobs.jobs.size(), 4);
    EXPECT_TRUE(window.status.isEmpty());
    EXPECT_FALSE(QFile::exists(inProgramFolder("TempImp_4.klb")));
}

// Field 5 reduces each access key to its invoice number. For the spaced key, the nine digits after
// the 25th are 000000007, which gives 7. releaseAfterPrint appends LiberarRegistro=1 after
// Filtro=3.
TEST_F(PrintQueueTest, DanfeQueueFetchSendsInvoiceNumbersListFirst) {
    settings.search.searchField = 5;
    settings.search.releaseAfterPrint = true;
    window.queue = {"35210412345678000199550010000123451000001234",
                    "3521 0412 3456 7800 0199 5500 1000 0000 0710 0000 1234"};
    server.answer(searchPath, {200, "2", dataFile});
    // SalvaArquivo only fetches and stores the file; it returns true and writes the body to
    // TempImp.klb.
    EXPECT_TRUE(remote.queue().SalvaArquivo());
    EXPECT_EQ(server.requests()[0].body, "Usr=loja&Pwd=segredo&Ordem=1&Saida=0&Impresso=1"
                                         "&NosDois=1&Lista=12345%2C7&Filtro=3&LiberarRegistro=1");
    QFile written(inProgramFolder("TempImp.klb"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), dataFile);
}

// Print type -1 still fetches and empties the queue, but it starts no job.
TEST_F(PrintQueueTest, WithoutPrintTypeTheQueueIsFetchedButNothingPrinted) {
    window.queue = {"A1"};
    settings.search.printType = -1;
    server.answer(searchPath, {200, "1", dataFile});
    remote.queue().ImprimeFila();
    EXPECT_TRUE(window.queue.isEmpty());
    EXPECT_TRUE(jobs.jobs.isEmpty());
}

// For each of the 19 print types, the change handler overwrites autoPrintCount with the table's
// count and stores both values in the ini. A fetch then shows the layout code; for example, index
// 9 gives code 4 and count 1.
TEST_F(PrintQueueTest, PrintTypesMapToLayoutCodesAndCounts) {
    ASSERT_EQ(printTypes().size(), 19u);
    const int codes[] = {1, 5, 7, 3, 2, 6, 8, 9, 10, 4, 11, 12, 18, 15, 41, 42, 38, 39, 40};
    const int counts[] = {1, 3, 3, 3, 3, 3, 3, 4, 6, 1, 4, 6, 1, 2, 1, 2, 1, 4, 6};
    server.answer(searchPath, {200, "1", dataFile});
    for (int index = 0; index < 19; ++index) {
        settings.search.printType = index;
        settings.search.autoPrintCount = 99; // the clerk's own count is overwritten
        remote.queue().printTypeChanged();
        EXPECT_EQ(settings.search.autoPrintCount, counts[index]) << index;
        EXPECT_EQ(ini("ImpressaoAR", "TipoAR"), QString::number(index));
        EXPECT_EQ(ini("ImpressaoAR", "QtdImpressao"), QString::number(counts[index]));
        window.queue = {"A1"};
        remote.queue().ImprimeFila();
        EXPECT_EQ(jobs.jobs.last().type, codes[index]) << index;
    }
    // Type -1 falls back to a count of 3 and is stored as -1.
    settings.search.printType = -1;
    remote.queue().printTypeChanged();
    EXPECT_EQ(settings.search.autoPrintCount, 3);
    EXPECT_EQ(ini("ImpressaoAR", "TipoAR"), "-1");
}

// Without a selection removeSelected does nothing; selecting index 1 removes B and keeps A and C
// in order.
TEST_F(PrintQueueTest, RemoveNeedsASelectionAndClearEmptiesEverything) {
    window.queue = {"A", "B", "C"};
    remote.queue().removeSelected();
    EXPECT_EQ(window.queue.size(), 3);
    window.selected = 1;
    remote.queue().removeSelected();
    EXPECT_EQ(window.queue, (QStringList{"A", "C"}));
    remote.queue().clear();
    EXPECT_TRUE(window.queue.isEmpty());

    // Turning auto-print on is stored under ImprimeTres as 1.
    settings.search.autoPrint = true;
    remote.queue().autoPrintChanged();
    EXPECT_EQ(ini("ImpressaoAR", "ImprimeTres"), "1");
}
