// Jobs that fail, files that are not what they seem and a program folder that is not ours:
// the data file is never lost, ImpKlb.csv never stays behind, and every refusal is one clear
// message.
#include "tests/print/PrintTestSupport.h"

#include "print/DuplicateGuard.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <new>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klb::test {
namespace {

using enum Component;

class FailingJobsTest : public PrintTest {
protected:
    // A template whose item rows end at disc_cont_3.
    void installDeclaration(const QString& name) {
        // The template has three memo rows, one for each n from 1 to 3. Each row names disc_qntd_n
        // and disc_cont_n, so there is room for exactly three content items.
        QFile file(templateFolder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray rows;
        // Row n sits at y = 20 * n, giving rows at 20, 40 and 60.
        for (int n = 1; n <= 3; ++n)
            rows += QByteArray("<memo name=\"txtCtd0") + QByteArray::number(n) +
                    "\" x=\"10\" y=\"" + QByteArray::number(20 * n) +
                    "\" width=\"280\" height=\"20\" size=\"8\"><line>[disc_qntd_" +
                    QByteArray::number(n) + "] [disc_cont_" + QByteArray::number(n) +
                    "]</line></memo>";
        file.write("<report version=\"1\"><page width=\"80\" height=\"120\" columns=\"1\" "
                   "rows=\"1\"><band type=\"masterData\" height=\"0\">" +
                   rows + "</band></page></report>");
    }
    bool lastMessageContains(const QString& part) const {
        // Only the last message is checked; the result is false when nothing was shown.
        return !dialogs.shown.isEmpty() && dialogs.shown.last().text.contains(part);
    }
};

// Each case makes the job fail in a different way. In every case the data file remains, the
// intermediate file is gone, and exactly one message carries the kept-file note.
TEST_F(FailingJobsTest, AFailedJobKeepsItsDataFileAndSaysWhere) {
    struct Case {
        const char* what;
        // The layout code written into the data file; 49 is a code with no layout.
        int code;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"missing template", 5, [] {}},
        {"unknown layout code", 49, [] {}},
        {"printer that fails", 5,
         [this] {
             installTemplate("AR.lrf");
             printers.failWith = "A impressora recusou o trabalho";
         }},
        {"PDF folder that is a file", 5,
         [this] {
             installTemplate("AR.lrf");
             settings.printers.laser = SaveToPdfSelection;
             // A plain file created at the PDF folder path means the folder cannot be used.
             QFile blocker(settings.printers.pdfFolder);
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         }},
        {"out of memory in the middle", 2,
         [this] {
             installTemplate("ARDigital3Digitos.lrf");
             // The hook throws std::bad_alloc while the report is prepared, and the job must still
             // keep the file and report once.
             hooksPrepareThrowBadAlloc = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Templates, the PDF blocker, the printer failure, the bad_alloc hook and the laser
        // selection are reset before each arrange, so one case's setup never carries into the
        // next.
        QDir(templateFolder()).removeRecursively();
        QDir().mkpath(templateFolder());
        QFile::remove(settings.printers.pdfFolder);
        printers.failWith.clear();
        hooksPrepareThrowBadAlloc = false;
        settings.printers.laser = Laser;
        settings.printers.laserDirect = true;
        c.arrange();
        // Cleared just before the job, so the count of one covers only the job's own message.
        dialogs.shown.clear();
        const QString file = writeDataFile(2, c.code);
        dispatcher.imprimir(file, 0, false);

        EXPECT_TRUE(QFile::exists(file));
        EXPECT_FALSE(QFile::exists(intermediateFilePath()));
        ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.shown.value(0).text.toStdString();
        EXPECT_TRUE(lastMessageContains("O Arquivo De Dados Foi Mantido Em " + file + "."))
            << dialogs.shown.last().text.toStdString();
    }
}

TEST_F(FailingJobsTest, AFailedFileOfTheWatchedFolderMovesIntoFalhas) {
    const QString watched = watchFolder();
    const QString first = writeDataFile(1, 5, {}, "entrada/lote.klb");
    dispatcher.imprimir(first, 0, false); // no template: fails
    // The failed file leaves the watched folder and lands in Falhas under its own name, and the
    // message names that new place.
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(watched + "/Falhas/lote.klb"));
    EXPECT_TRUE(lastMessageContains("Mantido Em " + watched + "/Falhas/lote.klb."));

    // The same name again is numbered, never replaced; a declined job moves out as well, or
    // the folder timer would ask again every five seconds.
    const QString second = writeDataFile(1, 5, {}, "entrada/lote.klb");
    // A second "lote.klb" finds the first in Falhas and becomes lote_2.klb.
    dispatcher.imprimir(second, 0, false);
    EXPECT_TRUE(QFile::exists(watched + "/Falhas/lote_2.klb"));
    // With no thermal printer chosen, the job first asks about the printers; answer 1 cancels it.
    settings.printers.thermal.clear();
    dialogs.answers = {1}; // "Cancelar" to the printer question
    dialogs.shown.clear();
    const QString third = writeDataFile(1, 5, {}, "entrada/outro.klb");
    dispatcher.imprimir(third, 0, false);
    EXPECT_TRUE(QFile::exists(watched + "/Falhas/outro.klb"));
    EXPECT_TRUE(lastMessageContains(watched + "/Falhas/outro.klb"));
    // The cancelled job moved its file to Falhas without sending anything to a printer.
    EXPECT_TRUE(printers.calls.isEmpty());
}

TEST_F(FailingJobsTest, ThePrintedFileGoesAndARelativePdfFolderIsInTheProgramFolder) {
    installTemplate("AR.lrf");
    settings.printers.laser = SaveToPdfSelection;
    // A relative PDF folder is resolved against the program folder, and a printed job consumes its
    // data file.
    settings.printers.pdfFolder = "pdfs";
    const QString file = writeDataFile(1, 5);
    dispatcher.imprimir(file, 0, false);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(intermediateFilePath()));
    EXPECT_EQ(QDir(programFolder() + "pdfs").entryList({"*.pdf"}).size(), 1);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// A PDF folder on a full disk: whatever the export reports, a PDF that is not whole is no
// output, and the data file stays.
TEST_F(FailingJobsTest, APdfCutShortByAFullDiskKeepsTheDataFile) {
    // A 64 KiB tmpfs stands in for a full disk. Mounting it needs root, so the test is skipped
    // when the mount fails.
    const QString full = dir.filePath("cheio");
    ASSERT_TRUE(QDir().mkpath(full));
    if (::mount("tmpfs", QFile::encodeName(full).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    // The scope guard detaches the mount on every exit, including a failed ASSERT further down.
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(full).constData(), MNT_DETACH); });
    QFile filler(full + "/filler");
    // Unbuffered writes reach the file system at once, so the loops below see the first short
    // write.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // Blocks of 4096 bytes are written until one falls short, then single bytes until none fits,
    // leaving no free space for the PDF.
    while (filler.write(QByteArray(4096, 'x')) == 4096) {
    }
    while (filler.write("x", 1) == 1) {
    }
    installTemplate("AR.lrf");
    settings.printers.laser = SaveToPdfSelection;
    settings.printers.pdfFolder = full;
    const QString file = writeDataFile(1, 5);
    dispatcher.imprimir(file, 0, false);
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(lastMessageContains("O Arquivo De Dados Foi Mantido Em " + file + "."))
        << dialogs.shown[0].text.toStdString();
}

// Pipes, devices and folders are refused at once by the duplicate guard and the reader alike;
// none of them may hang the station.
TEST_F(FailingJobsTest, OnlyRegularFilesAreRead) {
    // A FIFO blocks on open when it has no writer, and /dev/zero and /dev/urandom never end.
    // Reading any of these would hang, so each must be refused by its kind.
    const QString fifo = dir.filePath("pipe.klb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("pasta.klb");
    ASSERT_TRUE(QDir().mkpath(folder));
    settings.printers.askBeforeReprinting = true;
    const struct {
        QString path;
        const char* kind;
    } cases[] = {{fifo, "um pipe"},
                 {"/dev/zero", "um dispositivo"},
                 {"/dev/urandom", "um dispositivo"},
                 {folder, "uma pasta"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The duplicate guard gets no fingerprint for a non-regular path, so it neither reads it
        // nor asks the reprint question.
        EXPECT_FALSE(fileFingerprint(c.path).has_value());
        dialogs.shown.clear();
        dispatcher.imprimir(c.path, 0, false);
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown[0].text.startsWith("O caminho " + c.path + " é " + c.kind +
                                                     ", não um arquivo de dados."))
            << dialogs.shown[0].text.toStdString();
    }
    // A name that looks like an option is an ordinary file name here.
    installTemplate("AR.lrf");
    settings.printers.laserDirect = true;
    // "-reverse" must be printed and consumed like any other data file.
    const QString dashed = writeDataFile(1, 5, {}, "-reverse");
    dispatcher.imprimir(dashed, 0, false);
    EXPECT_EQ(printers.calls.size(), 1);
    EXPECT_FALSE(QFile::exists(dashed));
}

TEST_F(FailingJobsTest, ContentItemsBeyondTheTemplateRowsAreRefusedBeforePrinting) {
    installDeclaration("DeclaracaoConteudo_v2.lrf");
    settings.printers.laserDirect = true;
    // Three items fill the three template rows exactly; the fourth item added below leaves one
    // without a row.
    const std::map<QString, QString> three = {{"disc_conteudo_1", "1|a|1,00|10"},
                                              {"disc_conteudo_2", "1|b|1,00|10"},
                                              {"disc_conteudo_3", "1|c|1,00|10"}};
    std::map<QString, QString> four = three;
    four["disc_conteudo_4"] = "1|d|1,00|10";

    // Four items under layout code 14 are refused before any printing. The file stays, and the
    // message names record 1, the item count and the room the template has.
    const QString refused = writeDataFile(2, 14, four);
    dispatcher.imprimir(refused, 0, false);
    EXPECT_TRUE(printers.calls.isEmpty());
    EXPECT_TRUE(QFile::exists(refused));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(
        "O Registro 1 Declara 4 Itens De Conteúdo, Mas O Modelo DeclaracaoConteudo_v2.lrf Só Tem "
        "Lugar Para 3. Nada Foi Impresso"))
        << dialogs.shown[0].text.toStdString();

    // The same record with three items fits and prints once, which shows the limit is the row
    // count and not the code.
    dispatcher.imprimir(writeDataFile(2, 14, three, "cabe.klb"), 0, false);
    EXPECT_EQ(printers.calls.size(), 1);
}

TEST_F(FailingJobsTest, LinksPlantedInTheProgramFolderAreRefused) {
    const QString elsewhere = dir.filePath("documentos");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // TempDM in the program folder becomes a link to a folder elsewhere.
    ASSERT_TRUE(QFile::link(elsewhere, programFolder() + "TempDM"));
    // Made by the user who runs the station: the station's own link, accepted.
    EXPECT_EQ(checkWorkingPaths(), "");
    // Handing the link to another user id needs root; without it the rest of the test is skipped.
    if (::geteuid() != 0 ||
        ::lchown(QFile::encodeName(programFolder() + "TempDM").constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "a link of another user needs root to make";
    const QString file = writeDataFile(1, 1);
    dispatcher.imprimir(file, 0, false);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(programFolder() + "TempDM É Um Link Simbólico"))
        << dialogs.shown[0].text.toStdString();
    EXPECT_TRUE(QFile::exists(file));
    // The job stops before any layout procedure is prepared, and the data file is kept.
    EXPECT_TRUE(prepCalls.empty());
}

} // namespace
} // namespace klb::test
