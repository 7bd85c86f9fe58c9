// Starting a job on any cell of a partly used label sheet, through the real dispatcher: blank
// cells before the start cell, the records in order after it, later sheets and later batches
// from their first cell, every other template untouched, and the choice back at 1 once a job has
// printed. Nobody's choice reaches the unattended run or the watched folder.
#include "tests/print/PrintTestSupport.h"

#include "platform/UnattendedRun.h"
#include "print/LayoutTable.h"
#include "print/SheetCells.h"
#include "report/PreparedPages.h"
#include "report/ReportTemplate.h"

#include <QRegularExpression>

namespace klb::test {
namespace {

// The record in each cell of each sheet (across, then down); "" for a blank cell.
using Sheets = std::vector<QStringList>;

// The cell grid of a fixture sheet: its top and bottom margins as parts of the page height.
struct Grid {
    int columns;
    int rows;
    double top;
    double bottom;

    // The cell of a point given as parts of the page width and height.
    int cellAt(double x, double y) const {
        const int row = int((y - top) / (1 - top - bottom) * rows);
        return row * columns + int(x * columns);
    }
};
const Grid fourUp{2, 2, 5 / 279.4, 5 / 279.4};      // fixtures/sheet.lrf
const Grid sixUp{2, 3, 12.7 / 279.4, 12.7 / 279.4}; // fixtures/sheet6.lrf

// Where pdftotext finds the words "REG001", "REG002"... on each page of a PDF.
Sheets sheetsOfPdf(const QString& pdf, const Grid& grid) {
    static const QRegularExpression page(R"x(<page width="([\d.]+)" height="([\d.]+)">)x");
    static const QRegularExpression word(
        R"x(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>(REG\d+)</word>)x");
    const QString boxes = runTool("pdftotext", {"-bbox", pdf, "-"});
    Sheets sheets;
    QList<QRegularExpressionMatch> pages;
    for (const QRegularExpressionMatch& match : page.globalMatch(boxes))
        pages << match;
    for (int p = 0; p < pages.size(); ++p) {
        const int end = p + 1 < pages.size() ? pages[p + 1].capturedStart() : boxes.size();
        const QString text = boxes.mid(pages[p].capturedEnd(), end - pages[p].capturedEnd());
        const double width = pages[p].captured(1).toDouble();
        const double height = pages[p].captured(2).toDouble();
        QStringList cells(grid.columns * grid.rows);
        for (const QRegularExpressionMatch& found : word.globalMatch(text))
            cells[grid.cellAt(found.captured(1).toDouble() / width,
                              found.captured(2).toDouble() / height)] = found.captured(3);
        sheets.push_back(cells);
    }
    return sheets;
}

// The same from prepared pages (a previewed batch).
Sheets sheetsOf(const PreparedPages& pages, const Grid& grid) {
    Sheets sheets;
    const QSizeF size = pages.pageSize();
    for (const PreparedPage& page : pages.pages) {
        QStringList cells(grid.columns * grid.rows);
        for (const DisplayItem& item : page.items)
            if (item.type == DisplayItem::Text && item.text.startsWith("Objeto REG"))
                cells[grid.cellAt(item.rect.left() / size.width(),
                                  item.rect.top() / size.height())] = item.text.mid(7);
        sheets.push_back(cells);
    }
    return sheets;
}

QString sheetsText(const Sheets& sheets) {
    QStringList pages;
    for (const QStringList& cells : sheets) {
        QStringList shown;
        for (const QString& cell : cells)
            shown << (cell.isEmpty() ? "-" : cell);
        pages << shown.join(' ');
    }
    return pages.join(" | ");
}

class StartCellTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        settings.printers.thermal = SaveToPdfSelection;
        settings.printers.laser = SaveToPdfSelection;
    }
    // The one PDF the last job wrote.
    QString lastPdf() {
        const QStringList files = pdfFiles();
        return files.size() == 1 ? settings.printers.pdfFolder + "/" + files[0] : QString();
    }
    void clearPdfs() { QDir(settings.printers.pdfFolder).removeRecursively(); }
    int chosenCell() const { return model.current().labelSheet.startCell; }
};

// Every sheet family takes the start cell the same way: a 4-up job from cell 3 and a 6-up job
// from cell 5, the default cell 1, the last cell, a cell the sheet does not have, and an AR form
// laid out like a sheet, which is no label sheet.
TEST_F(StartCellTest, BlankCellsBeforeTheStartAndTheRecordsInOrderAfterIt) {
    struct Case {
        const char* what;
        int code;
        const char* file;
        const char* fixture;
        Grid grid;
        int records;
        int startCell;
        Sheets sheets;
        int nextFreeCell; // -1: the status line hears nothing
    };
    const Case cases[] = {
        {"labels 4-up from cell 3",
         9,
         "ECT4Folha.lrf",
         "sheet.lrf",
         fourUp,
         6,
         3,
         {{"", "", "REG001", "REG002"}, {"REG003", "REG004", "REG005", "REG006"}},
         0},
        {"labels 6-up from cell 5",
         10,
         "ECT6Folha.lrf",
         "sheet6.lrf",
         sixUp,
         6,
         5,
         {{"", "", "", "", "REG001", "REG002"}, {"REG003", "REG004", "REG005", "REG006", "", ""}},
         5},
        {"labels 4-up by default",
         9,
         "ECT4Folha.lrf",
         "sheet.lrf",
         fourUp,
         6,
         1,
         {{"REG001", "REG002", "REG003", "REG004"}, {"REG005", "REG006", "", ""}},
         3},
        {"Lumo 6-up, one record on the last cell",
         12,
         "Lumo6Folha.lrf",
         "sheet6.lrf",
         sixUp,
         1,
         6,
         {{"", "", "", "", "", "REG001"}},
         0},
        {"DANFE 4-up from cell 2",
         39,
         "MiniDanfeItens4xFolha.lrf",
         "sheet.lrf",
         fourUp,
         4,
         2,
         {{"", "REG001", "REG002", "REG003"}, {"REG004", "", "", ""}},
         2},
        {"addressing 4-up, a cell the sheet does not have",
         29,
         "Enderecamento4Folha.lrf",
         "sheet.lrf",
         fourUp,
         2,
         5,
         {{"REG001", "REG002", "", ""}},
         3},
        {"AR form with the grid of a sheet",
         5,
         "AR.lrf",
         "sheet.lrf",
         fourUp,
         2,
         3,
         {{"REG001", "REG002", "", ""}},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installTemplate(c.file, c.fixture);
        clearPdfs();
        sheetJobs.clear();
        settings.labelSheet.startCell = c.startCell;
        dispatcher.imprimir(writeDataFile(c.records, c.code), 0, false);

        const QString pdf = lastPdf();
        ASSERT_FALSE(pdf.isEmpty());
        const Sheets sheets = sheetsOfPdf(pdf, c.grid);
        EXPECT_EQ(sheetsText(sheets), sheetsText(c.sheets));
        if (c.nextFreeCell < 0) {
            EXPECT_TRUE(sheetJobs.empty());
        } else {
            ASSERT_EQ(sheetJobs.size(), 1u);
            EXPECT_EQ(sheetJobs[0].nextFreeCell, c.nextFreeCell);
            EXPECT_EQ(sheetJobs[0].pdfFile, pdf);
        }
        EXPECT_EQ(chosenCell(), 1);
    }
}

// A batched job: only the first batch starts on the chosen cell, the later ones on a fresh
// sheet, and every batch keeps its records (the questions read as they always did).
TEST_F(StartCellTest, OnlyTheFirstBatchStartsOnTheChosenCell) {
    installTemplate("ECT4Folha.lrf", "sheet.lrf");
    settings.printers.laser = Laser;
    settings.printers.batchSize = 4;
    settings.labelSheet.startCell = 3;
    previews.printFromPreview = true;
    std::vector<Sheets> batches;
    previews.onPreview = [&] {
        batches.push_back(
            sheetsOf(components.report(Component::ECT4Folha).preparedPages(), fourUp));
    };
    dispatcher.imprimir(writeDataFile(10, 9), 0, false);

    QStringList questions;
    for (const Message& message : dialogs.shown)
        questions << message.text;
    EXPECT_EQ(questions, (QStringList{"Impressão 1 de 3 (4 registros cada). Continuar?",
                                      "Impressão 2 de 3 (4 registros cada). Continuar?",
                                      "Impressão 3 de 3 (4 registros cada). Continuar?"}));
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(sheetsText(batches[0]),
              sheetsText({{"", "", "REG001", "REG002"}, {"REG003", "REG004", "", ""}}));
    EXPECT_EQ(sheetsText(batches[1]), sheetsText({{"REG005", "REG006", "REG007", "REG008"}}));
    EXPECT_EQ(sheetsText(batches[2]), sheetsText({{"REG009", "REG010", "", ""}}));
    ASSERT_EQ(sheetJobs.size(), 1u);
    EXPECT_EQ(sheetJobs[0].nextFreeCell, 3);
    EXPECT_EQ(sheetJobs[0].pdfFile, QString());
    EXPECT_EQ(chosenCell(), 1);
}

// Who chose the cell, and whether the job printed: the clerk's choice holds until a job of the
// clerk's has printed; the unattended run and the watched folder start on cell 1, and a watched
// file printed on thermal labels leaves the sheet tray, and the choice, alone.
TEST_F(StartCellTest, TheChoiceIsTheClerksAndLastsUntilAJobHasPrinted) {
    installTemplate("ECT4Folha.lrf", "sheet.lrf");
    installTemplate("ZebraLogo.lrf");
    enum class Origin { Clerk, WatchedFolder, Unattended };
    struct Case {
        const char* what;
        Origin origin;
        int code;
        bool declined; // the clerk answers "Cancelar" to the first batch
        QString firstSheet;
        int choiceAfter;
    };
    const Case cases[] = {
        {"the clerk's job", Origin::Clerk, 9, false, "- - REG001 REG002", 1},
        {"the clerk declines the first batch", Origin::Clerk, 9, true, "", 3},
        {"a sheet job of the watched folder", Origin::WatchedFolder, 9, false,
         "REG001 REG002 REG003 REG004", 1},
        {"thermal labels of the watched folder", Origin::WatchedFolder, 1, false, "", 3},
        {"the unattended run", Origin::Unattended, 9, false, "REG001 REG002 REG003 REG004", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearPdfs();
        settings.labelSheet.startCell = 3;
        settings.folderPrinting.on = c.origin == Origin::WatchedFolder;
        settings.folderPrinting.folder = dir.path();
        settings.printers.laser = c.declined ? Laser : SaveToPdfSelection;
        settings.printers.batchSize = 4;
        dialogs.answers = {c.declined ? 1 : 0};
        std::optional<UnattendedRun> unattended;
        if (c.origin == Origin::Unattended)
            unattended.emplace(true);
        dispatcher.imprimir(writeDataFile(6, c.code), 0, false);
        unattended.reset();

        EXPECT_EQ(pdfFiles().size(), c.declined ? 0 : 1);
        if (!c.firstSheet.isEmpty()) {
            const Sheets sheets = sheetsOfPdf(lastPdf(), fourUp);
            ASSERT_FALSE(sheets.empty());
            EXPECT_EQ(sheetsText({sheets[0]}), c.firstSheet);
        }
        EXPECT_EQ(chosenCell(), c.choiceAfter);
    }
}

// Which templates are label sheets, and how many records their sheets hold: every template of
// the layout table, read from the templates the station ships.
TEST(SheetCells, TheShippedSheetTemplatesHoldFourOrSixRecords) {
    // Labels beside their content declarations: two records on a sheet of four.
    const QStringList declarationSheets = {"EctCtd4xFolha.lrf",
                                           "DeclaracaoConteudoIntegrado4Folha.lrf"};
    const QStringList notSheets = {"AR.lrf", "ARe3xFolha.lrf", "ARCompacto.lrf", "EctCttCarta.lrf",
                                   "ZebraLogo.lrf"};
    QStringList sheets;
    for (const LayoutRow& row : layoutTable()) {
        for (const TemplateChoice& choice : row.templates) {
            const QString file = QString::fromLatin1(choice.file);
            const QString path = QString(KLB_SOURCE_DIR) + "/assets/relatorios/" + file;
            if (!QFile::exists(path))
                continue;
            SCOPED_TRACE(file.toStdString());
            const int cells = sheetCells(*ReportTemplate::load(path));
            if (cells == 0)
                continue;
            sheets << file;
            EXPECT_FALSE(isThermal(row.output));
            if (declarationSheets.contains(file))
                EXPECT_EQ(cells, 2);
            else
                EXPECT_EQ(cells, file.contains('6') ? 6 : 4);
        }
    }
    EXPECT_GE(sheets.size(), 20);
    for (const QString& file : notSheets) {
        EXPECT_FALSE(sheets.contains(file)) << file.toStdString();
        EXPECT_EQ(sheetCells(*ReportTemplate::load(QString(KLB_SOURCE_DIR) + "/assets/relatorios/" +
                                                   file)),
                  0);
    }
    // A sheet that leaves its rows open holds as many rows as fit its page.
    const auto open = ReportTemplate::parse(R"(<report version="1">
        <page width="215.9" height="279.4" columns="2" rows="0">
          <band type="masterData" height="350"/>
        </page></report>)",
                                            "Teste6xFolha.lrf");
    EXPECT_EQ(sheetCells(*open), 6);
    EXPECT_EQ(firstCellFor(*open, 6), 5);
    EXPECT_EQ(firstCellFor(*open, 7), 0);
    EXPECT_EQ(firstCellFor(*open, 0), 0);
}

// The print tab's range: the sheet of the print type chosen in cmbAR, with the label options
// that choose between its templates.
TEST_F(PrintTest, TheStartCellRangeFollowsThePrintType) {
    const QDir source(QString(KLB_SOURCE_DIR) + "/assets/relatorios");
    for (const QString& name : source.entryList({"*.lrf"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(name), templateFolder() + name));
    QList<int> cells;
    for (int type = 0; type < 19; ++type)
        cells << sheetCellsForPrintType(type, settings);
    EXPECT_EQ(cells, (QList<int>{0, 0, 0, 0, 0, 0, 0, 4, 6, 0, 4, 6, 0, 0, 0, 4, 0, 4, 6}));
    settings.labels.declarationBesideLabel = true;
    EXPECT_EQ(sheetCellsForPrintType(13, settings), 2);
    EXPECT_EQ(sheetCellsForPrintType(19, settings), 0);
    QFile::remove(templateFolder() + "ECT6Folha.lrf");
    EXPECT_EQ(sheetCellsForPrintType(8, settings), 0);
}

} // namespace
} // namespace klb::test
