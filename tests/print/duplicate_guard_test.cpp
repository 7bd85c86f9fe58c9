// The guard against printing the same data file twice in a row.
#include "tests/print/PrintTestSupport.h"

#include "print/DuplicateGuard.h"

namespace klb::test {
namespace {

const QString reprintQuestion = "Este Arquivo Foi Impresso Recentemente, Imprimir Novamente?";

// The AR template, direct laser printing and the reprint question are all switched on, so a job
// prints without a preview and the guard is active.
class DuplicateGuardTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        installTemplate("AR.lrf");
        settings.printers.laserDirect = true;
        settings.printers.askBeforeReprinting = true;
    }
    // The same bytes each time: the data file is consumed by a successful job.
    QString sameFile() { return writeDataFile(1, 5); }
    // Reads the fingerprint the guard persisted under UltimoArquivo/ShaArq.
    QString stored() { return klb::readValue("UltimoArquivo", "ShaArq"); }
};

TEST_F(DuplicateGuardTest, AsksBeforePrintingTheSameFileAgain) {
    dispatcher.imprimir(sameFile(), 0, false);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // Answers are button indexes: 1 picks "Não" from {"Sim", "Não"}.
    dialogs.answers = {1}; // "Não"
    const QString again = sameFile();
    dispatcher.imprimir(again, 0, false);
    ASSERT_EQ(dialogs.shown.size(), 1);
    const Message& question = dialogs.shown[0];
    EXPECT_EQ(question.text, reprintQuestion);
    EXPECT_EQ(question.caption, "Confirme:");
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, (QStringList{"Sim", "Não"}));
    // A declined question keeps the file and sends nothing to the printer.
    EXPECT_TRUE(QFile::exists(again));
    EXPECT_EQ(printers.calls.size(), 1);

    dialogs.answers = {0}; // "Sim"
    // The same file answered "Sim" is printed and then consumed like any successful job.
    dispatcher.imprimir(again, 0, false);
    EXPECT_EQ(printers.calls.size(), 2);
    EXPECT_FALSE(QFile::exists(again));
}

TEST_F(DuplicateGuardTest, AsksNothingForAnotherFileOrWithTheBoxUnticked) {
    dispatcher.imprimir(sameFile(), 0, false);
    dispatcher.imprimir(writeDataFile(2, 5), 0, false);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    settings.printers.askBeforeReprinting = false;
    const QString file = writeDataFile(2, 5);
    // The fingerprint is taken before the job runs, since a printed file is removed.
    const QString fingerprint = *fileFingerprint(file);
    // With the in-memory fingerprint cleared, the check below shows the job still writes the
    // fingerprint when the question is turned off.
    settings.printers.lastFileFingerprint.clear();
    dispatcher.imprimir(file, 0, false);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(stored(), fingerprint); // stored all the same
    EXPECT_EQ(printers.calls.size(), 3);
}

TEST_F(DuplicateGuardTest, StoresTheFingerprintAlsoForAJobThatFails) {
    const QString file = dir.filePath("abc.klb");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("abc");
    out.close();
    dispatcher.imprimir(file, 0, false); // the reader refuses it
    // The fingerprint of the three bytes "abc" is stored even though the reader refuses the file,
    // and the file itself stays.
    EXPECT_EQ(stored(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(DuplicateGuardTest, AFileThatCannotBeReadPassesTheGuard) {
    model.store(&Settings::printers, &PrinterSettings::lastFileFingerprint,
                QString("d41d8cd98f00b204e9800998ecf8427e"));
    settings.printers.askBeforeReprinting = true;
    // A missing file has no fingerprint, so the guard passes without asking and leaves the stored
    // value as it was.
    EXPECT_TRUE(passDuplicateGuard(dir.filePath("nada.klb"), model));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(stored(), "d41d8cd98f00b204e9800998ecf8427e");
}

} // namespace
} // namespace klb::test
