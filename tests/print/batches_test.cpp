// ImprimirLotesZebra / ImprimirLotesLaser through a content-declaration job (code 14, laser
// batches) with one record per page.
#include "tests/print/PrintTestSupport.h"

#include "print/BatchPrinter.h"
#include "report/PreparedPages.h"

namespace klb::test {
namespace {

// What one preview showed: its page count and the text of its first and last pages.
struct Batch {
    int pages;
    QString first;
    QString last;
};

// Installs the template for layout code 14 before each test, and records the batch each preview
// holds.
class BatchTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        installTemplate("DeclaracaoConteudo_v2.lrf");
        // PreviewCloser calls this while the preview is still visible and before rejecting it, so
        // current() reads the pages of the batch being shown.
        previews.onPreview = [this] { shownBatches.push_back(current()); };
    }
    // Reads the pages that the code-14 job prepared in the DiscConteudo component, one record per
    // page, so the page count equals the batch's record count.
    Batch current() {
        const PreparedPages& pages = components.report(Component::DiscConteudo).preparedPages();
        return {pages.count(), pages.pageText(0).join(" "),
                pages.pageText(pages.count() - 1).join(" ")};
    }
    // The batch size is set before the job, since the dispatcher reads it while the job runs.
    void run(int records, int batchSize) {
        settings.printers.batchSize = batchSize;
        dispatcher.imprimir(writeDataFile(records, 14), 0, false);
    }
    // Only the batch questions carry the caption "Confirme:", so error and other messages are left
    // out.
    QStringList questions() const {
        QStringList texts;
        for (const Message& message : dialogs.shown)
            if (message.caption == "Confirme:")
                texts << message.text;
        return texts;
    }
    std::vector<Batch> shownBatches;
};

// 400 records in batches of 200 give 2 batches, each asked about and then previewed with 200
// pages: REG001 to REG200, then REG201 to REG400.
TEST_F(BatchTest, AsksBeforeEveryBatchAndPreviewsIt) {
    run(400, 200);
    EXPECT_EQ(questions(), (QStringList{"Impressão 1 de 2 (200 registros cada). Continuar?",
                                        "Impressão 2 de 2 (200 registros cada). Continuar?"}));
    const Message& question = dialogs.shown[0];
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, (QStringList{"Sim", "Cancelar"}));
    EXPECT_EQ(question.defaultButton, 0);
    ASSERT_EQ(shownBatches.size(), 2u);
    EXPECT_EQ(shownBatches[0].pages, 200);
    EXPECT_EQ(shownBatches[0].first, "Objeto REG001 Data 13/12/2026 Recebimento 13/12/2026");
    EXPECT_TRUE(shownBatches[1].first.startsWith("Objeto REG201"));
    EXPECT_TRUE(shownBatches[1].last.startsWith("Objeto REG400"));
    EXPECT_EQ(shownBatches[1].pages, 200); // the last label once
}

// 401 records in batches of 200 give 3 batches, and the last holds REG401 alone, although the
// question still says 200 each.
TEST_F(BatchTest, ALastBatchOfOneRecord) {
    run(401, 200);
    EXPECT_EQ(questions().size(), 3);
    EXPECT_EQ(questions().last(), "Impressão 3 de 3 (200 registros cada). Continuar?");
    ASSERT_EQ(shownBatches.size(), 3u);
    EXPECT_EQ(shownBatches[2].pages, 1);
    EXPECT_TRUE(shownBatches[2].first.startsWith("Objeto REG401"));
}

// Answer 0 ("Sim") to the first question and 1 ("Cancelar") to the second: only batch 1 is
// previewed, and neither a third question nor an end message follows.
TEST_F(BatchTest, CancelEndsTheJobAfterTheBatchesShown) {
    dialogs.answers = {0, 1};
    run(600, 200);
    EXPECT_EQ(questions(), (QStringList{"Impressão 1 de 3 (200 registros cada). Continuar?",
                                        "Impressão 2 de 3 (200 registros cada). Continuar?"}));
    EXPECT_EQ(dialogs.shown.size(), 2); // no message follows
    ASSERT_EQ(shownBatches.size(), 1u);
    EXPECT_TRUE(shownBatches[0].last.startsWith("Objeto REG200"));
}

// A job that fills exactly one batch, a batch size of 0 and pagination off each give a single
// preview of all records with no question. The lists are cleared because each loop pass reuses the
// same fixture.
TEST_F(BatchTest, NoBatchesWhenTheJobFitsOrBatchingIsOff) {
    struct Case {
        int records;
        int batchSize;
        bool paginate;
    };
    for (const Case& c : {Case{200, 200, true}, Case{300, 0, true}, Case{300, 100, false}}) {
        SCOPED_TRACE(c.records);
        dialogs.shown.clear();
        shownBatches.clear();
        settings.printers.paginate = c.paginate;
        run(c.records, c.batchSize);
        EXPECT_TRUE(questions().isEmpty());
        ASSERT_EQ(shownBatches.size(), 1u);
        EXPECT_EQ(shownBatches[0].pages, c.records);
    }
}

// With laser direct printing on, each batch goes to the laser printer as its own call without a
// question or a preview: 401 records give 200, 200 and 1 pages.
TEST_F(BatchTest, DirectPrintingSendsEveryBatchWithoutAsking) {
    settings.printers.laserDirect = true;
    run(401, 200);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(shownBatches.empty());
    ASSERT_EQ(printers.calls.size(), 3);
    EXPECT_EQ(printers.calls[0].pageCount, 200);
    EXPECT_EQ(printers.calls[1].pageCount, 200);
    EXPECT_EQ(printers.calls[2].pageCount, 1);
    for (const auto& call : printers.calls) {
        EXPECT_EQ(call.printerName, Laser);
        EXPECT_EQ(call.copies, 1);
    }
}

// After a batched job, a second job with pagination off still sends all of its 150 records in a
// single call.
TEST_F(BatchTest, ALaterJobPrintsAllItsRecords) {
    settings.printers.laserDirect = true;
    run(250, 100);
    printers.calls.clear();
    settings.printers.paginate = false;
    run(150, 100);
    ASSERT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(printers.calls[0].pageCount, 150);
}

// The fake printer fails from the first job, so nothing prints. Only one message is shown rather
// than one per batch.
TEST_F(BatchTest, APrinterErrorIsShownAndTheRangeIsPutBack) {
    settings.printers.laserDirect = true;
    printers.failWith = "Impressora desligada";
    run(300, 100);
    ASSERT_EQ(dialogs.shown.size(), 1);
    const Message& error = dialogs.shown[0];
    EXPECT_EQ(error.caption, "Erro na Impressão:");
    // Nothing printed: the data file stays, and the message says where.
    EXPECT_EQ(error.text, "Impressora desligada\n\nO Arquivo De Dados Foi Mantido Em " +
                              dir.filePath("job.klb") + ".");
    EXPECT_EQ(error.icon, MessageIcon::Error);
    EXPECT_EQ(error.buttons, QStringList{"Entendido"});
    // The data source leaves batch mode after the error.
    EXPECT_FALSE(components.dataSource().isBatch());
    EXPECT_EQ(wait.events.last(), "close");
}

// BatchPrinter is used directly over the same components. A 3-record job first loads DiscConteudo.
// Zebra batches print without a preview once thermal direct printing is on, while laser batches
// still preview because laser direct printing stays off.
TEST_F(BatchTest, ThermalBatchesFollowTheThermalDirectSetting) {
    BatchPrinter batches(components, settings, wait);
    dispatcher.imprimir(writeDataFile(3, 14), 0, false); // loads the component
    printers.calls.clear();
    shownBatches.clear();
    settings.printers.thermalDirect = true;
    batches.ImprimirLotesZebra("DiscConteudo");
    EXPECT_EQ(printers.calls.size(), 1);
    EXPECT_TRUE(shownBatches.empty());
    batches.ImprimirLotesLaser("DiscConteudo");
    EXPECT_EQ(shownBatches.size(), 1u);
    batches.ImprimirLotesLaser("NaoExiste"); // no such component: nothing
    EXPECT_EQ(shownBatches.size(), 1u);
    EXPECT_EQ(printers.calls.size(), 1);
}

} // namespace
} // namespace klb::test
