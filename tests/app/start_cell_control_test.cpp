// The print tab's start cell of a partly used label sheet (spnEtiquetaInicial): its range follows
// the print type's sheet, it is disabled at 1 for every other print type, and it is no saved
// setting. The status line after a sheet job says which cell of the last sheet is free.
#include "tests/app/MainWindowFixture.h"

#include <QDir>

using namespace klb;

namespace {

class StartCellControlTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const QDir source(QString(KLB_SOURCE_DIR) + "/assets/relatorios");
        const QString target = programDir.filePath("relatorios");
        ASSERT_TRUE(QDir().mkpath(target));
        for (const QString& name : source.entryList({"*.lrf"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(name), target + "/" + name));
    }
    QSpinBox* spin() { return get<QSpinBox>("spnEtiquetaInicial"); }
    QString cellsText() { return get<QLabel>("lblEtiquetasDaFolha")->text(); }
    int chosen() { return current().labelSheet.startCell; }
};

TEST_F(StartCellControlTest, TheRangeFollowsThePrintTypesSheet) {
    start();
    EXPECT_EQ(get<QLabel>("lblEtiquetaInicial")->text(), "Iniciar na etiqueta:");
    struct Case {
        int printType;
        bool enabled;
        int maximum;
        QString cells;
    };
    const Case cases[] = {
        {7, true, 4, "de 4"},  // "Etiqueta Correios 4xFolha"
        {8, true, 6, "de 6"},  // "Etiqueta Correios 6xFolha"
        {0, false, 1, ""},     // "Etiqueta Correios (Zebra)"
        {1, false, 1, ""},     // "AR Comum", three forms a sheet but no label sheet
        {18, true, 6, "de 6"}, // "Mini Danfe (6xFolha)"
        {16, false, 1, ""},    // "Mini DANFE (zebra)"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printType);
        get<QComboBox>("cmbAR")->setCurrentIndex(c.printType);
        EXPECT_EQ(spin()->isEnabled(), c.enabled);
        EXPECT_EQ(get<QLabel>("lblEtiquetaInicial")->isEnabled(), c.enabled);
        EXPECT_EQ(spin()->minimum(), 1);
        EXPECT_EQ(spin()->maximum(), c.maximum);
        EXPECT_EQ(cellsText(), c.cells);
    }

    // The labels beside their declarations: two to a sheet, only while that option is ticked.
    get<QComboBox>("cmbAR")->setCurrentIndex(13);
    EXPECT_FALSE(spin()->isEnabled());
    box("chkDecContInt4Folha")->setChecked(true);
    EXPECT_TRUE(spin()->isEnabled());
    EXPECT_EQ(spin()->maximum(), 2);
}

// The choice reaches the job's settings; a cell the new print type's sheet does not have, or a
// print type without sheets, puts it back at 1; it is never saved.
TEST_F(StartCellControlTest, TheChoiceLivesInTheModelAndOnlyWithinItsSheet) {
    start();
    EXPECT_EQ(spin()->value(), 1);
    EXPECT_EQ(chosen(), 1);
    get<QComboBox>("cmbAR")->setCurrentIndex(8);
    spin()->setValue(5);
    EXPECT_EQ(chosen(), 5);
    get<QComboBox>("cmbAR")->setCurrentIndex(7); // 4-up: cell 5 is not there
    EXPECT_EQ(spin()->value(), 1);
    EXPECT_EQ(chosen(), 1);
    spin()->setValue(3);
    get<QComboBox>("cmbAR")->setCurrentIndex(8); // 6-up has a cell 3
    EXPECT_EQ(spin()->value(), 3);
    EXPECT_EQ(chosen(), 3);
    get<QComboBox>("cmbAR")->setCurrentIndex(0); // thermal
    EXPECT_FALSE(spin()->isEnabled());
    EXPECT_EQ(spin()->value(), 1);
    EXPECT_EQ(chosen(), 1);

    // A job resets the model (the dispatcher does); the control follows.
    get<QComboBox>("cmbAR")->setCurrentIndex(7);
    spin()->setValue(4);
    window->settings().change([](Settings& s) { s.labelSheet.startCell = 1; });
    EXPECT_EQ(spin()->value(), 1);

    // Saving the tab writes no start cell, and reading the settings again starts at 1.
    spin()->setValue(2);
    window->cmdSalvarImpressaoClick(false);
    QFile file(programDir.filePath("ini/KLB.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(file.readAll()).contains("Etiqueta", Qt::CaseInsensitive));
    window->LerConfig();
    EXPECT_EQ(spin()->value(), 1);
    EXPECT_EQ(chosen(), 1);
}

TEST_F(StartCellControlTest, TheStatusLineSaysWhichCellOfTheLastSheetIsFree) {
    start();
    window->showSheetJobDone(3, {});
    EXPECT_EQ(get<QLabel>("pnMmPainel0")->text(), "Próxima etiqueta livre na folha: 3");
    window->showSheetJobDone(0, {});
    EXPECT_EQ(get<QLabel>("pnMmPainel0")->text(), "Folha completa, nenhuma etiqueta livre");
    window->showPdfWritten("/home/ana/Documentos/KLB/ECT_4_Folha13122026_090507.pdf");
    window->showSheetJobDone(2, "/home/ana/Documentos/KLB/ECT_4_Folha13122026_090507.pdf");
    EXPECT_EQ(get<QLabel>("pnMmPainel0")->text(),
              "Próxima etiqueta livre na folha: 2 - PDF gravado em "
              "/home/ana/Documentos/KLB/ECT_4_Folha13122026_090507.pdf");
}

} // namespace
