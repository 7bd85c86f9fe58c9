// The custody of a data file on its own, without a job: what goes, what stays, where it stays
// and what the clerk is told.
#include "fakes/RecordingDialogs.h"
#include "fakes/RecordingWaitWindow.h"
#include "platform/DataFileClaim.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "print/DataFileCustody.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace klb::test {
namespace {

// Each test gets a fresh temporary folder as the program folder, default run flags and a recording
// dialogs fake, so every message the custody shows can be checked instead of shown.
class DataFileCustodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The program folder is set with a trailing separator because paths under it are built by
        // appending names directly to it.
        setProgramFolder(dir.path() + u'/');
        // runFlags() is shared state returned by reference, so it is reset both here and in
        // TearDown to keep one test's flags from reaching the next.
        runFlags() = RunFlags{};
    }
    void TearDown() override {
        // Clearing the program folder keeps later code from pointing at this temporary directory
        // once it is deleted.
        setProgramFolder({});
        runFlags() = RunFlags{};
    }

    // Parent folders are made first, so names such as "entrada/Falhas/x.klb" work. A failed open
    // is only an EXPECT, so the path is returned anyway. The default content is an empty records
    // element.
    QString write(const QString& name, const QByteArray& bytes = "<RECORDS/>") {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Folder printing on, watching "entrada".
    FolderPrintingSettings watched() {
        // The watched folder is created before the settings are returned, so a claim or a move
        // inside it has somewhere to happen.
        QDir().mkpath(dir.filePath("entrada"));
        return {true, dir.filePath("entrada")};
    }
    // Every path finish reports as kept is appended to kept, and its in-part flag to keptInPart,
    // so the two lists grow in step with one entry per report.
    void finish() {
        custody.finish([this](const QString& path, bool inPart) {
            kept << path;
            keptInPart << inPart;
        });
    }

    // Members are destroyed in reverse order, so custody and dialogs go before dir and the
    // temporary folder outlives them both.
    QTemporaryDir dir;
    ScopedRecordingDialogs dialogs;
    DataFileCustody custody;
    QStringList kept;
    QList<bool> keptInPart;
};

// Each case settles the custody differently. The checks are whether the data file survives finish,
// that the intermediate file is gone every time and that nothing is shown.
TEST_F(DataFileCustodyTest, TheFileGoesOnlyWithTheJobsOutputAndImpKlbGoesAlways) {
    struct Case {
        const char* what;
        void (*settle)(DataFileCustody&);
        // True only in the case that reports no output at all; every other case expects the file
        // to be removed.
        bool fileStays;
    };
    const Case cases[] = {
        {"all records out", [](DataFileCustody& c) { c.recordsOutput(); }, false},
        {"nothing to print", [](DataFileCustody& c) { c.nothingToOutput(); }, false},
        {"every batch printed",
         [](DataFileCustody& c) {
             // A printed count equal to the total (3 of 3) counts as the whole file printed, so
             // the file goes just as with recordsOutput.
             c.recordsPrinted({{0, 3}}, 3, 3);
         },
         false},
        {"no output", [](DataFileCustody&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = write("job.klb");
        // ImpKlb.csv is written before every case, so its removal is checked for each outcome,
        // including the case with no output.
        write("ImpKlb.csv", "1;2;3\n");
        // kept is cleared per case but dialogs.shown is not, so the empty-dialog check covers all
        // cases taken together.
        kept.clear();
        // Empty folder settings mean no watched folder, so a kept file stays at its own path
        // rather than being moved.
        custody.begin(file, 0, {});
        c.settle(custody);
        finish();
        EXPECT_EQ(QFile::exists(file), c.fileStays);
        EXPECT_FALSE(QFile::exists(intermediateFilePath()));
        EXPECT_EQ(kept, c.fileStays ? QStringList{file} : QStringList{});
        // Where the clerk put it and nothing said yet (a declined question): no message.
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
        // Removing the kept file lets the next case write a new one under the same name.
        QFile::remove(file);
    }
}

// The note is fixed at the first request; later reports of output do not turn it back into
// "nothing kept".
TEST_F(DataFileCustodyTest, TheNoteIsSettledOnceAndAddedToEveryMessage) {
    const QString file = write("job.klb");
    custody.begin(file, 0, {});
    const QString note = "O Arquivo De Dados Foi Mantido Em " + file + ".";
    // withKeptFileNote appends the note after a blank line, so "Erro" becomes "Erro\n\n" followed
    // by the note.
    EXPECT_EQ(custody.withKeptFileNote("Erro"), "Erro\n\n" + note);
    EXPECT_EQ(custody.keptFileNote(), note);
    // Output reported after the note was given changes nothing: the clerk was told.
    custody.recordsOutput();
    EXPECT_EQ(custody.keptFileNote(), note);

    // begin can be called again on the same custody. Here the file was never written, so with
    // nothing to keep, withKeptFileNote returns the text unchanged.
    custody.begin(dir.filePath("sumiu.klb"), 0, {});
    EXPECT_EQ(custody.withKeptFileNote("Erro"), "Erro");
}

// The claim suffix ".4242.imprimindo" is dropped to get back "pedido.klb". Because Falhas already
// holds that name, the move lands as pedido_2.klb, and the earlier file is not replaced.
TEST_F(DataFileCustodyTest, AWatchedFileThatDidNotPrintMovesIntoFalhasUnderItsOwnName) {
    const FolderPrintingSettings folder = watched();
    write("entrada/Falhas/pedido.klb", "o anterior");
    const QString claimed = write("entrada/pedido.klb.4242.imprimindo");
    custody.begin(claimed, 0, folder);
    finish();
    const QString moved = dir.filePath("entrada/Falhas/pedido_2.klb");
    EXPECT_TRUE(QFile::exists(moved));
    EXPECT_FALSE(QFile::exists(claimed));
    EXPECT_EQ(kept, QStringList{moved});
    // After the move, the original name in the watched folder is not marked stuck, so folder
    // printing may take a new file of that name.
    EXPECT_FALSE(isStuckDataFile(dir.filePath("entrada/pedido.klb")));
    // Not where the clerk put it: the clerk is told where it went.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Informação:");
    EXPECT_EQ(dialogs.shown[0].text, "O Arquivo De Dados Foi Mantido Em " + moved + ".");
}

// Falhas here is a symbolic link to the folder "outro", and the custody must refuse to move into
// it.
TEST_F(DataFileCustodyTest, AWatchedFileThatCannotLeaveIsPassedOverByItsOwnName) {
    const FolderPrintingSettings folder = watched();
    // A link named Falhas is not a folder of ours: nothing is moved to wherever it leads.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("outro")));
    ASSERT_TRUE(QFile::link(dir.filePath("outro"), dir.filePath("entrada/Falhas")));
    const QString own = dir.filePath("entrada/preso.klb");
    const QString claimed = write("entrada/preso.klb.4242.imprimindo");
    custody.begin(claimed, 0, folder);
    // The note is already settled right after begin, before finish. It names the file by its own
    // name with the claim suffix removed, not by the claimed name.
    EXPECT_EQ(custody.keptFileNote(),
              "O Arquivo De Dados Não Pôde Ser Retirado Da Pasta Monitorada E Continua Em " + own +
                  ". Ele Não Será Impresso Novamente; Retire-o Da Pasta.");
    finish();
    EXPECT_TRUE(QDir(dir.filePath("outro")).isEmpty());
    // The file is marked stuck under its own name, so the watched folder will not pick it up
    // again.
    EXPECT_TRUE(isStuckDataFile(own));
    EXPECT_EQ(kept, QStringList{own});
    // Told with the failure already: no second message.
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// "quebrado" cannot be cut down to the unprinted records, and 2 of 5 records were printed, so the
// file stays in full and is reported as kept in part.
TEST_F(DataFileCustodyTest, AFileThatCannotBeCutDownSaysItStillHoldsThePrintedRecords) {
    const QString file = write("job.klb", "quebrado");
    custody.begin(file, 0, {});
    custody.recordsPrinted({{0, 2}}, 2, 5);
    // Printing some records is not output: printedAny is true while outputMade is false, which is
    // why the file is not removed.
    EXPECT_TRUE(custody.printedAny());
    EXPECT_FALSE(custody.outputMade());
    finish();
    // 8 bytes is the length of "quebrado", so the file was left exactly as written.
    EXPECT_EQ(QFile(file).size(), 8);
    EXPECT_EQ(keptInPart, QList<bool>{true});
    // The file is where the clerk put it, but printing it again would repeat labels.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text,
              "O Arquivo De Dados Foi Mantido Em " + file +
                  ". 2 Dos 5 Registros Já Foram Impressos E O Arquivo Ainda Os Contém: "
                  "Retire-os Antes De Imprimi-lo Novamente.");
}

// convert returns false when the reader refuses the file. It shows one Atenção message ending with
// the kept-file note and leaves no intermediate file.
TEST_F(DataFileCustodyTest, AFileTheReaderRefusesStaysAndTheMessageSaysWhere) {
    const QString file = write("job.klb", "isto não é um arquivo de dados");
    custody.begin(file, 0, {});
    RecordingWaitWindow wait;
    EXPECT_FALSE(custody.convert(wait, Settings{}));
    EXPECT_FALSE(QFile::exists(intermediateFilePath()));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Atenção:");
    EXPECT_TRUE(dialogs.shown[0].text.endsWith("Reveja As Opções E Faça O Download Novamente.\nSe "
                                               "Permanecer Com Dúvidas, Entre em contato com o "
                                               "Suporte Tarvos\n\nO Arquivo De Dados Foi Mantido "
                                               "Em " +
                                               file + "."))
        << dialogs.shown[0].text.toStdString();
    // finish after a refused convert adds no second message, because the note was already given
    // with the failure.
    finish();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(dialogs.shown.size(), 1);
}

} // namespace
} // namespace klb::test
