/*
 * Checks the catalogue of test prints that TestPrints runs. The catalogue is the main-menu entries
 * plus the entries grouped under each menu button. Every entry is run by its handler name and must
 * queue one job for the sample file, whose content comes from testFileContent with the entry's
 * code and neighbour flag. Other tests cover the button list and lookups by handler, the new ATM
 * model refusing a PDF printer, and a sample file that cannot be written.
 */
#include "maintenance/TestFile.h"
#include "maintenance/TestPrints.h"
#include "tests/maintenance/MaintenanceFixture.h"

#include <QSet>

namespace klb::test {
namespace {

class TestPrintsTest : public MaintenanceTest {
protected:
    // The base SetUp runs first, then consumeFiles is switched off for every test in this suite.
    void SetUp() override {
        MaintenanceTest::SetUp();
        jobs.consumeFiles = false;
    }
    // Built from the base fixture's model and jobs; base members are initialised before this one,
    // so the references it takes are already valid.
    TestPrints prints{model, jobs};
};

TEST_F(TestPrintsTest, EveryEntryWritesItsSampleAndPrintsItWithTheRecordsOwnCode) {
    QList<TestPrintEntry> all = mainMenuTestPrints();
    for (const TestPrintButton& button : testPrintButtons())
        all += button.entries;
    // The combined count of main-menu and button entries, so adding or dropping any entry must
    // change this number.
    ASSERT_EQ(all.size(), 57);
    QSet<QString> handlers;
    for (const TestPrintEntry& entry : all) {
        SCOPED_TRACE(entry.handler.toStdString());
        // Handlers must be unique across the whole catalogue, because run() finds an entry by its
        // handler alone.
        EXPECT_FALSE(handlers.contains(entry.handler));
        handlers.insert(entry.handler);
        // Cleared for each entry so that the check of exactly one job belongs to that entry alone.
        jobs.jobs.clear();
        prints.run(entry.handler);
        ASSERT_EQ(jobs.jobs.size(), 1);
        EXPECT_EQ(jobs.jobs.first().file, testFilePath());
        EXPECT_EQ(jobs.jobs.first().type, 0);
        EXPECT_FALSE(jobs.jobs.first().end);
        // Entries that share a code give different content only through their neighbour flag.
        EXPECT_EQ(jobs.jobs.first().content, testFileContent(entry.code, entry.neighbour));
    }
    // None of the entries raises a dialog under the default settings.
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(TestPrintsTest, MenusCarryTheirCaptionsAndVariants) {
    const QList<TestPrintButton>& buttons = testPrintButtons();
    QStringList names;
    for (const TestPrintButton& button : buttons)
        names << button.group + "/" + button.name + "/" + button.caption;
    // The comparison is ordered, so the button order is part of what is checked. A caption may
    // itself hold a slash, as "Sirk/Lumo" does.
    EXPECT_EQ(names,
              QStringList({"Etiquetas/cmdTestaECT/Correios", "Etiquetas/cmdTestaLumo/Sirk/Lumo",
                           "Etiquetas/cmdTestaConteudo/Conteúdo", "Etiquetas/cmdDanfe/Mini DANFE",
                           "AR/cmdTestaAT1/Tradicional", "AR/cmdTestaAT2/Digital",
                           "AR/cmdTestaAT/Eletrônico", "ATM/cmdTestaAtmECT/Correios",
                           "ATM/cmdTestarAtmLumo/Sirk/Lumo", "ATM/cmdArAtm/AR 10x15"}));
    // findTestPrint returns a pointer into the catalogue, or nullptr for an unknown handler.
    // controlName is the handler without its "Click" ending.
    const TestPrintEntry* neighbour = findTestPrint("MenuItem6Click");
    ASSERT_NE(neighbour, nullptr);
    EXPECT_EQ(neighbour->caption, "Integrado Zebra 10 x15 Entrega No Vizinho");
    EXPECT_EQ(neighbour->code, 18);
    EXPECT_EQ(neighbour->neighbour, 1);
    EXPECT_EQ(neighbour->controlName(), "MenuItem6");
    EXPECT_EQ(findTestPrint("mnuEctLaserClick")->code, 9);
    EXPECT_EQ(findTestPrint("NaoExisteClick"), nullptr);
}

TEST_F(TestPrintsTest, NewAtmModelRefusesToGoStraightToPdf) {
    settings.printers.thermal = "SALVAR EM ARQUIVO PDF";
    prints.run("MnuAtmEctNovoModClick");
    prints.runCode(23, 0); // the same entry reached by its code
    // Each of the two refused attempts shows its own error dialog.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown.first().caption, "Erro:");
    EXPECT_EQ(dialogs.shown.first().icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.shown.first().text,
              "Para esse modelo, não é possível salvar diretamente em PDF. Selecione um novo "
              "modelo de impressora");
    EXPECT_TRUE(jobs.jobs.isEmpty());
    // The refusal happens before the sample file is written, so no file is left behind.
    EXPECT_FALSE(QFile::exists(testFilePath()));

    // Jobs are not cleared, and the two refused attempts added none. The old model on the PDF
    // printer adds one job, and the new model on a Zebra printer adds the second.
    prints.run("mnuAtmEct2Click"); // the old model may
    settings.printers.thermal = "Zebra ZD220";
    prints.run("MnuAtmEctNovoModClick");
    EXPECT_EQ(jobs.jobs.size(), 2);
}

TEST_F(TestPrintsTest, NothingIsPrintedWhenTheSampleCannotBeWritten) {
    // A folder where the sample file should be: it can be neither removed nor written.
    QDir().mkpath(testFilePath() + "/x");
    prints.run("mnuEctZebraClick");
    // The failure is silent: neither a job nor a message.
    EXPECT_TRUE(jobs.jobs.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

} // namespace
} // namespace klb::test
