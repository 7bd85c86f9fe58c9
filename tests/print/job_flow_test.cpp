// The job around the layout procedures: the checks before conversion, what happens to the data
// file and the intermediate file, the layout code, forced PDF, templates and their conditions.
#include "PrintTestSupport.h"

#include "print/LabelSize.h"
#include "print/PageMargins.h"
#include "report/PreparedPages.h"

namespace klb::test {
namespace {

using enum Component;

const QString unknownLayout = "Modelo De Relatório Não Localizado, Atualize O KLB, E Se O Erro "
                              "Persistir, Entre Em Contato Com A Tarvos";

class JobFlowTest : public PrintTest {};

TEST_F(JobFlowTest, ConsumesTheDataFileAndTheIntermediateFileOfASuccessfulJob) {
    installTemplate("AR.lrf");
    settings.printers.laserDirect = true;
    const QString file = writeDataFile(2, 5);
    dispatcher.imprimir(file, 0, false);

    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(intermediateFilePath()));
    ASSERT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(printers.calls[0].pageCount, 2);
    EXPECT_EQ(wait.events, (QStringList{"caption:Aguarde, Verificando dados...",
                                        "caption:Preparando Impressão ...", "show", "close"}));
    EXPECT_EQ(terminations, 0);
}

TEST_F(JobFlowTest, KeepsTheDataFileTheReaderRejects) {
    const QString file = dir.filePath("broken.klb");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<RECORDS><RECORD><tip_rel>5</tip_rel></RECORD></RECORDS>"); // no ect_srv
    out.close();
    dispatcher.imprimir(file, 0, true);

    EXPECT_TRUE(QFile::exists(file));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Atenção:");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
    EXPECT_TRUE(dialogs.shown[0].text.endsWith(
        "\nReveja As Opções E Faça O Download Novamente.\nSe Permanecer Com Dúvidas, Entre em "
        "contato com o Suporte Tarvos\n\nO Arquivo De Dados Foi Mantido Em " +
        file + "."));
    EXPECT_TRUE(printers.calls.isEmpty());
    EXPECT_EQ(terminations, 0); // a job that stops early leaves the program open
}

TEST_F(JobFlowTest, AnEmptyPathDoesNothing) {
    dispatcher.imprimir("", 0, true);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(wait.events.isEmpty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(JobFlowTest, AsksBeforePrintingWithoutAPrinterChosen) {
    installTemplate("AR.lrf");
    settings.printers.laserDirect = true;
    settings.printers.thermal = "  ";
    dialogs.answers = {1}; // "Cancelar"
    const QString file = writeDataFile(1, 5);
    dispatcher.imprimir(file, 0, false);

    ASSERT_EQ(dialogs.shown.size(), 1);
    const Message& question = dialogs.shown[0];
    EXPECT_EQ(question.caption, "Confirme:");
    EXPECT_EQ(question.icon, MessageIcon::None);
    EXPECT_EQ(question.buttons, (QStringList{"Sim", "Cancelar"}));
    EXPECT_EQ(question.defaultButton, 1);
    EXPECT_TRUE(question.text.startsWith("Você Não Tem As Impressoras Configuradas Corretamente"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(printers.calls.isEmpty());

    dialogs.answers = {0}; // "Sim"
    dispatcher.imprimir(file, 0, false);
    EXPECT_EQ(printers.calls.size(), 1);
}

TEST_F(JobFlowTest, AForcedCodePrintsLabelRecordsAsArForms) {
    installTemplate("AR.lrf");
    settings.printers.laserDirect = true;
    dispatcher.imprimir(writeDataFile(2, 1), 5, false);

    EXPECT_EQ(loadedTemplate(AR), "AR.lrf");
    EXPECT_FALSE(components.report(ZebraLogo).isLoaded());
    ASSERT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(printers.calls[0].printerName, Laser);
}

TEST_F(JobFlowTest, Code27EndsWithoutOutputOrMessage) {
    const QString file = writeDataFile(1, 27);
    dispatcher.imprimir(file, 0, true);

    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(printers.calls.isEmpty());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(intermediateFilePath()));
    EXPECT_EQ(wait.events.last(), "close");
    EXPECT_EQ(terminations, 1);
}

TEST_F(JobFlowTest, AnUnknownCodeEndsTheProgram) {
    for (int code : {0, 49}) {
        SCOPED_TRACE(code);
        dialogs.shown.clear();
        wait.events.clear();
        terminations = 0;
        dispatcher.imprimir(writeDataFile(1, code), 0, false);

        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown[0].text.startsWith(unknownLayout + "\n\nO Arquivo De Dados Foi "
                                                                     "Mantido Em "));
        EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(wait.events.last(), "close");
        EXPECT_EQ(terminations, 1);
    }
}

TEST_F(JobFlowTest, EndsTheProgramAfterAPrintedJobWhenAsked) {
    installTemplate("AR.lrf");
    settings.printers.laserDirect = true;
    dispatcher.imprimir(writeDataFile(1, 5), 0, true);
    EXPECT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(terminations, 1);
}

TEST_F(JobFlowTest, ShowsThePreviewWithoutDirectPrinting) {
    installTemplate("AR.lrf");
    PreviewCloser& closer = previews;
    QStringList waitAtPreview;
    int pages = 0;
    closer.onPreview = [&] {
        waitAtPreview = wait.events;
        pages = components.report(AR).preparedPages().count();
    };
    dispatcher.imprimir(writeDataFile(3, 5), 0, false);

    EXPECT_EQ(closer.previews, 1);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(waitAtPreview.last(), "close");
    EXPECT_TRUE(printers.calls.isEmpty());
}

// The reader writes ImpPDF "0" today; a record that asks for PDF switches the station over.
TEST_F(JobFlowTest, ForcedPdfUsesTheTemporaryFolderAndChangesTheSelections) {
    settings.printers.pdfFolder.clear();
    forcePdfOutput(model);
    EXPECT_EQ(settings.printers.thermal, SaveToPdfSelection);
    EXPECT_EQ(settings.printers.laser, SaveToPdfSelection);
    EXPECT_EQ(settings.printers.pdfFolder, QDir::tempPath());
    EXPECT_TRUE(settings.printers.laserDirect);

    settings.printers.pdfFolder = dir.path();
    forcePdfOutput(model);
    EXPECT_EQ(settings.printers.pdfFolder, dir.path());
}

TEST_F(JobFlowTest, CreatesAMissingPdfFolder) {
    installTemplate("AR.lrf");
    settings.printers.laser = SaveToPdfSelection;
    settings.printers.pdfFolder = dir.filePath("novos");
    dispatcher.imprimir(writeDataFile(1, 5), 0, false);
    EXPECT_EQ(pdfFiles(), QStringList{"AR_13122026_103005.pdf"});
}

// Missing templates: fetched unless the code says otherwise, and named by path or by bare name.
TEST_F(JobFlowTest, ReportsAMissingTemplate) {
    struct Case {
        int code;
        QString file;
        bool fetched;
        bool bareName;
    };
    const Case cases[] = {{5, "AR.lrf", true, false},
                          {16, "DeclaracaoConteudo15.lrf", false, false},
                          {17, "DeclaracaoConteudoZebra.lrf", false, false},
                          {46, "EctCttCarta15.lrf", false, false},
                          {1, "ZebraLogo.lrf", true, true},
                          {9, "ECT4Folha.lrf", true, true},
                          {10, "ECT6Folha.lrf", true, true},
                          {47, "ARCompacto10x15.lrf", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs.shown.clear();
        downloads.clear();
        wait.events.clear();
        dispatcher.imprimir(writeDataFile(1, c.code), 0, false);

        EXPECT_EQ(downloads, c.fetched ? QStringList{c.file} : QStringList{});
        const QString named = c.bareName ? c.file : templateFolder() + c.file;
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown[0].text.startsWith(
            "Arquivo de Impressão " + named +
            " não encontrado, tente Reinstalar o KLB ou entre em contato com o Suporte Tarvos.\n\n"
            "O Arquivo De Dados Foi Mantido Em "));
        EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
        EXPECT_EQ(wait.events.last(), "close");
    }
    EXPECT_TRUE(printers.calls.isEmpty());
}

TEST_F(JobFlowTest, UsesAFetchedTemplate) {
    downloadable = {"AR.lrf"};
    settings.printers.laserDirect = true;
    dispatcher.imprimir(writeDataFile(1, 5), 0, false);
    EXPECT_EQ(downloads, QStringList{"AR.lrf"});
    EXPECT_EQ(loadedTemplate(AR), "AR.lrf");
    EXPECT_EQ(printers.calls.size(), 1);
}

// The AR-digital codes resolve their 3-digit template before looking at sigla_AD.
TEST_F(JobFlowTest, ResolvesTheFirstTemplateBeforeChoosingTheSecond) {
    installTemplate("ARDigital2Digitos.lrf");
    dispatcher.imprimir(writeDataFile(1, 2, {{"sigla_AD", "AB"}}), 0, false);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains("ARDigital3Digitos.lrf"));
    EXPECT_EQ(downloads, QStringList{"ARDigital3Digitos.lrf"});
}

struct ConditionCase {
    const char* name;
    int code;
    QString thermal;
    bool novosModelos;
    bool novosModelos2;
    std::map<QString, QString> fields;
    bool declaration4Up;
    bool danfeWithoutItems;
    const char* file;
    Component component;
};

class TemplateConditionTest : public PrintTest,
                              public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(TemplateConditionTest, ChoosesTheTemplate) {
    const ConditionCase& c = GetParam();
    installTemplate(c.file);
    if (c.code == 2 || c.code == 6 || c.code == 8 || c.code == 15 || c.code == 18) {
        const QString first = c.code == 2    ? "ARDigital3Digitos.lrf"
                              : c.code == 6  ? "ARDigitalCompacto3Digitos.lrf"
                              : c.code == 8  ? "ARDigitalIntegrado3Digitos.lrf"
                              : c.code == 15 ? "EctCttCarta.lrf"
                                             : "EctCtt10x15.lrf";
        installTemplate(first);
    }
    settings.printers.thermal = c.thermal;
    settings.labels.danfeWithoutItems = c.danfeWithoutItems;
    settings.labels.newModel = c.novosModelos;
    settings.labels.newModel2 = c.novosModelos2;
    settings.labels.declarationBesideLabel = c.declaration4Up;
    settings.printers.thermalDirect = true;
    settings.printers.laserDirect = true;
    dispatcher.imprimir(writeDataFile(1, c.code, c.fields), 0, false);

    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(loadedTemplate(c.component), c.file);
}

const QString T15 = Thermal10x15;
const QString T10 = Thermal10x10;
const std::map<QString, QString> ml = {{"mlivre", "1"}};

INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateConditionTest,
    ::testing::Values(
        ConditionCase{"c1_10x10", 1, T10, false, false, {}, false, false, "Zebra.lrf", Zebra},
        ConditionCase{
            "c1_10x10_new", 1, T10, true, false, {}, false, false, "Ect10x10R2.lrf", Zebra},
        ConditionCase{"c1_10x10_new2_ml", 1, T10, false, true, ml, false, false,
                      "ZebraMercadoLivre.lrf", Zebra},
        ConditionCase{"c1_10x10_ml", 1, T10, false, false, ml, false, false, "Zebra.lrf", Zebra},
        ConditionCase{"c1_new", 1, T15, true, false, {}, false, false, "Ect10x15R2.lrf", ZebraLogo},
        ConditionCase{
            "c1_new2", 1, T15, false, true, {}, false, false, "Ect10x15M2R2.lrf", ZebraLogo},
        ConditionCase{"c1_both", 1, T15, true, true, {}, false, false, "ZebraLogo.lrf", ZebraLogo},
        ConditionCase{"c1_new_ml", 1, T15, true, false, ml, false, false, "ZebraMercadoEnvios.lrf",
                      ZebraLogo},
        ConditionCase{"c2_two",
                      2,
                      T15,
                      false,
                      false,
                      {{"sigla_AD", "AB"}},
                      false,
                      false,
                      "ARDigital2Digitos.lrf",
                      ARDataMatrix},
        ConditionCase{"c2_three",
                      2,
                      T15,
                      false,
                      false,
                      {{"sigla_AD", "ABC"}},
                      false,
                      false,
                      "ARDigital3Digitos.lrf",
                      ARDataMatrix},
        ConditionCase{"c6_two",
                      6,
                      T15,
                      false,
                      false,
                      {{"sigla_AD", "AB"}},
                      false,
                      false,
                      "ARDigitalCompacto2Digitos.lrf",
                      ARDataMatrix},
        ConditionCase{"c8_two",
                      8,
                      T15,
                      false,
                      false,
                      {{"sigla_AD", "AB"}},
                      false,
                      false,
                      "ARDigitalIntegrado2Digitos.lrf",
                      ARDataMatrix},
        ConditionCase{
            "c9_new", 9, T15, true, false, {}, false, false, "Ect4xFolhaR2.lrf", ECT4Folha},
        ConditionCase{
            "c9_new2", 9, T15, false, true, {}, false, false, "ECT4xFolhaM2R2.lrf", ECT4Folha},
        ConditionCase{"c9_ml", 9, T15, true, false, ml, false, false, "ECT4FolhaMercadoLivre.lrf",
                      ECT4Folha},
        ConditionCase{
            "c10_new2", 10, T15, false, true, {}, false, false, "ECT6FolhaM2R2.lrf", ECT6Folha},
        ConditionCase{
            "c15_4up", 15, T15, false, false, {}, true, false, "EctCtd4xFolha.lrf", DiscConteudo},
        ConditionCase{"c18_ml", 18, T15, false, false, ml, false, false,
                      "ZebraMercadoEnviosConteudos.lrf", DiscConteudo},
        ConditionCase{
            "c38_10x10", 38, T10, false, false, {}, false, true, "MiniDanfe10x10.lrf", Zebra},
        ConditionCase{
            "c38_noitems", 38, T15, false, false, {}, false, true, "MiniDanfe10x15.lrf", ZebraLogo},
        ConditionCase{"c39_noitems",
                      39,
                      T15,
                      false,
                      false,
                      {},
                      false,
                      true,
                      "MiniDanfe4xFolha.lrf",
                      ECT4Folha},
        ConditionCase{"c41_noitems",
                      41,
                      T15,
                      false,
                      false,
                      {},
                      false,
                      true,
                      "MiniDanfeIntegrado10x15.lrf",
                      ZebraLogo},
        ConditionCase{"c42_noitems",
                      42,
                      T15,
                      false,
                      false,
                      {},
                      false,
                      true,
                      "MiniDanfeIntegrado4xFolha.lrf",
                      ECT4Folha}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobFlowTest, Code10PreparesBarcodesOnlyForTheNewModelsAndBeforeItsTemplate) {
    settings.labels.newModel = true;
    prepResult = false; // the preparation fails: it is reported before the missing template
    const QString csv = intermediateFilePath();
    dispatcher.imprimir(writeDataFile(1, 10), 0, false);
    ASSERT_EQ(prepCalls.size(), 1u);
    EXPECT_EQ(prepCalls[0].routine, BarcodeRoutine::GerarDataMatrix);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(downloads.isEmpty());
    EXPECT_EQ(wait.events.last(), "close");
    EXPECT_FALSE(QFile::exists(csv)); // ImpKlb.csv goes however the job ends
}

TEST_F(JobFlowTest, AFailedPreparationEndsTheJob) {
    installTemplate("ARDigital3Digitos.lrf");
    settings.printers.laserDirect = true;
    prepResult = false;
    dispatcher.imprimir(writeDataFile(1, 2), 0, true);
    EXPECT_EQ(prepCalls.size(), 1u);
    EXPECT_TRUE(printers.calls.isEmpty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(JobFlowTest, Code15ShowsTheWaitWindowAgainBeforeItsPreparation) {
    installTemplate("EctCttCarta.lrf");
    settings.printers.laserDirect = true;
    PrintHooks h = hooks();
    h.prepareBarcodes = [this](BarcodeRoutine, const QString&, WaitWindow&) {
        wait.events << "prep";
        return true;
    };
    PrintDispatcher own(components, model, h);
    own.imprimir(writeDataFile(1, 15), 0, false);
    const qsizetype prep = wait.events.indexOf("prep");
    ASSERT_GT(prep, 0);
    EXPECT_EQ(wait.events[prep - 1], "show");
    EXPECT_EQ(wait.events.count("show"), 2);
}

// txtData follows ImprimeData on the AR forms; code 3 hides txtDataAR; code 20 always shows it.
TEST_F(JobFlowTest, SetsTheDateObjectsOfTheArForms) {
    struct Case {
        int code;
        const char* file;
        Component component;
        QString thermal;
        bool imprimeData;
        bool dataVisible;
        bool dataArVisible;
    };
    const Case cases[] = {{3, "ARIntegrado.lrf", ARIntegrado, Laser, false, false, false},
                          {3, "ARIntegrado.lrf", ARIntegrado, Laser, true, true, false},
                          {5, "AR.lrf", AR, Laser, false, false, true},
                          {7, "ARCompacto.lrf", ARCompacto, Laser, true, true, true},
                          {20, "ARCompacto10x15.lrf", ARCompacto, Thermal10x15, false, true, true}};
    settings.printers.laserDirect = true;
    settings.printers.thermalDirect = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        installTemplate(c.file);
        settings.printers.thermal = c.thermal;
        settings.labels.printDate = c.imprimeData;
        dispatcher.imprimir(writeDataFile(1, c.code), 0, false);
        const Report& report = components.report(c.component);
        ASSERT_TRUE(report.isLoaded());
        EXPECT_EQ(report.findObject("txtData")->visible(), c.dataVisible);
        EXPECT_EQ(report.findObject("txtDataAR")->visible(), c.dataArVisible);
    }
}

TEST_F(JobFlowTest, TurnsTheThermalLabelForLandscape) {
    installTemplate("Lumo.lrf");
    settings.printers.thermalDirect = true;
    settings.printers.thermalOrientation = 1;
    dispatcher.imprimir(writeDataFile(1, 4), 0, false);
    EXPECT_EQ(printers.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(components.report(Lumo).rebuildable());
    ASSERT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(printers.calls[0].layout.orientation(), QPageLayout::Landscape);
}

// The ATM AR form accepts a landscape 15x10 label and prints across it; code 18 refuses it.
TEST_F(JobFlowTest, AcceptsALandscapeLabelOnlyForTheAtmArForm) {
    installTemplate("ARCompacto10x15.lrf");
    installTemplate("EctCtt10x15.lrf");
    settings.printers.thermal = Thermal15x10;
    settings.printers.thermalDirect = true;
    dispatcher.imprimir(writeDataFile(1, 20), 0, false);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    ASSERT_EQ(printers.calls.size(), 1);
    EXPECT_EQ(printers.calls[0].printerName, Thermal15x10);
    EXPECT_EQ(printers.calls[0].layout.orientation(), QPageLayout::Landscape);

    // Code 20 left the printer turned; the label is still 15x10.
    dispatcher.imprimir(writeDataFile(1, 18), 0, false);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(
        "Obrigatório Etiqueta >= 10x15\n\nO Arquivo De Dados Foi Mantido Em "));
    EXPECT_EQ(printers.calls.size(), 1);
}

TEST_F(JobFlowTest, TheLabelSizeDoesNotDependOnTheOrientationOfTheLastJob) {
    installTemplate("Lumo.lrf");
    installTemplate("ZebraLogo.lrf");
    settings.printers.thermalDirect = true;
    settings.printers.thermalOrientation = 1; // "Paisagem"
    dispatcher.imprimir(writeDataFile(1, 4), 0, false);
    ASSERT_EQ(printers.orientation(), QPageLayout::Landscape);
    dispatcher.imprimir(writeDataFile(1, 1), 0, false);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(loadedTemplate(Component::ZebraLogo), "ZebraLogo.lrf");
    EXPECT_FALSE(components.report(Component::Zebra).isLoaded());
}

TEST_F(JobFlowTest, AnAtmLabelOnAPrinterThatIsGoneEndsWithThePrinterError) {
    installTemplate("LumoATM.lrf");
    settings.printers.thermal = "Zebra Antiga";
    dispatcher.imprimir(writeDataFile(1, 21), 0, false);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(
        "Impressora \"Zebra Antiga\" não encontrada.\n\nO Arquivo De Dados Foi Mantido Em "));
    EXPECT_EQ(wait.events.last(), "close");

    // The codes with a fallback take 10x15 instead.
    installTemplate("DeclaracaoConteudoZebra.lrf");
    dialogs.shown.clear();
    dispatcher.imprimir(writeDataFile(1, 17), 0, false);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(previews.previews, 1);
}

// Left edge of the first text on the first prepared page, in 1/96 inch.
double firstTextLeft(const Report& report) {
    for (const DisplayItem& item : report.preparedPages().pages.front().items)
        if (item.type == DisplayItem::Text)
            return item.rect.left();
    return -1;
}

TEST_F(JobFlowTest, AppliesTheThermalMarginsWhenPrintingAndBeforePdfOnlyWhereTheCodeSays) {
    settings.thermalMargins.active = true;
    settings.thermalMargins.left = 10;
    installTemplate("Lumo.lrf");
    installTemplate("ZebraLogo.lrf");
    settings.printers.thermalDirect = true;
    const double plain = 10; // the memo's own x
    const double shifted = plain + 10 * 96 / 25.4;

    dispatcher.imprimir(writeDataFile(1, 4), 0, false);
    EXPECT_NEAR(firstTextLeft(components.report(Lumo)), shifted, 0.5);

    settings.printers.thermal = SaveToPdfSelection;
    dispatcher.imprimir(writeDataFile(1, 4), 0, false);
    EXPECT_NEAR(firstTextLeft(components.report(Lumo)), plain, 0.5);

    dispatcher.imprimir(writeDataFile(1, 1), 0, false);
    EXPECT_NEAR(firstTextLeft(components.report(ZebraLogo)), shifted, 0.5);
}

TEST_F(JobFlowTest, ShiftsTheAtmLabelsWhenTheThermalMarginsAreActive) {
    installTemplate("ZebraLogoATM.lrf");
    settings.printers.thermalDirect = true;
    dispatcher.imprimir(writeDataFile(1, 22), 0, false);
    EXPECT_EQ(components.report(ZebraLogo).leftPosition(), 0);

    settings.thermalMargins.active = true;
    dispatcher.imprimir(writeDataFile(1, 22), 0, false);
    EXPECT_EQ(components.report(ZebraLogo).leftPosition(), 50);
}

TEST(PageMarginsTest, ReadsOnlyActiveSectionsAndTakesANonNumberAsZero) {
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    EXPECT_FALSE(pageMargins(loadSettings(), MarginSection::MargemLaser).active);
    config::writeValue("MargemLaser", "ativo", "1");
    config::writeValue("MargemLaser", "superior", "abc");
    config::writeValue("MargemLaser", "inferior", "4");
    config::writeValue("MargemLaser", "esquerda", "5");
    config::writeValue("MargemLaser", "direita", "6");
    config::writeValue("MargemZebra", "esquerda", "9");
    const Settings loaded = loadSettings();
    const MarginSettings& margins = pageMargins(loaded, MarginSection::MargemLaser);
    EXPECT_TRUE(margins.active);
    EXPECT_EQ(margins.top, 0);
    EXPECT_EQ(margins.bottom, 4);
    EXPECT_EQ(margins.left, 5);
    EXPECT_EQ(margins.right, 6);
    EXPECT_EQ(pageMargins(loaded, MarginSection::MargemZebra).left, 9);
    config::writeValue("MargemLaser", "ativo", "sim");
    EXPECT_FALSE(pageMargins(loadSettings(), MarginSection::MargemLaser).active);
    setProgramFolder({});
}

TEST(LabelSizeTest, MeasuresWithTheFactorOfTheStationAndRoundsHalvesToEven) {
    struct Case {
        QSize pixels;
        int dpi;
        int width;
        int height;
    };
    const Case cases[] = {{{799, 1199}, 203, 10, 15},
                          {{799, 799}, 203, 10, 10},
                          {{1199, 799}, 203, 15, 10},
                          {{1250, 1350}, 260, 12, 14},
                          {{4961, 7016}, 600, 21, 30}};
    for (const Case& c : cases) {
        const LabelSize size = labelSizeFromPixels(c.pixels, c.dpi);
        EXPECT_EQ(size.width, c.width) << c.pixels.width();
        EXPECT_EQ(size.height, c.height) << c.pixels.height();
    }
}

TEST(LabelSizeTest, ChecksTheSizeAtItsBoundaries) {
    struct Case {
        SizeCheck check;
        int width;
        int height;
        bool passes;
    };
    const Case cases[] = {{SizeCheck::B, 10, 15, true},       {SizeCheck::B, 9, 15, false},
                          {SizeCheck::B, 15, 10, false},      {SizeCheck::BPrime, 15, 10, true},
                          {SizeCheck::BPrime, 10, 15, true},  {SizeCheck::BPrime, 14, 10, false},
                          {SizeCheck::BPrime, 10, 14, false}, {SizeCheck::C, 5, 15, true},
                          {SizeCheck::C, 10, 14, false},      {SizeCheck::D, 10, 15, true},
                          {SizeCheck::D, 9, 15, false},       {SizeCheck::E, 10, 13, true},
                          {SizeCheck::E, 10, 12, false},      {SizeCheck::None, 1, 1, true}};
    for (const Case& c : cases)
        EXPECT_EQ(!checkLabelSize(c.check, {c.width, c.height}).has_value(), c.passes)
            << int(c.check) << " " << c.width << "x" << c.height;
}

} // namespace
} // namespace klb::test

namespace klb::test {
namespace {

// The AR layouts with a DataMatrix close the wait window as soon as their images are made.
TEST_F(JobFlowTest, ClosesTheWaitWindowRightAfterTheArPreparation) {
    installTemplate("AREletronico10x15.lrf");
    settings.printers.thermalDirect = true;
    PrintHooks h = hooks();
    h.prepareBarcodes = [this](BarcodeRoutine, const QString&, WaitWindow&) {
        wait.events << "prep";
        return true;
    };
    PrintDispatcher own(components, model, h);
    own.imprimir(writeDataFile(1, 48), 0, false);
    const qsizetype prep = wait.events.indexOf("prep");
    ASSERT_GE(prep, 0);
    ASSERT_LT(prep + 1, wait.events.size());
    EXPECT_EQ(wait.events[prep + 1], "close");
    EXPECT_EQ(printers.calls.size(), 1);
}

} // namespace
} // namespace klb::test

namespace klb::test {
namespace {

TEST(ReportComponentsTest, TwelveComponentsOverOneRecordSet) {
    ReportComponents components;
    for (int index = 0; index < ComponentCount; ++index) {
        const Component component = Component(index);
        Report* report = components.find(componentName(component));
        ASSERT_EQ(report, &components.report(component)) << index;
        EXPECT_EQ(report->dataSource(), &components.dataSource());
    }
    EXPECT_EQ(components.dataSource().dataSet(), &components.dataSet());
    EXPECT_EQ(components.dataSet().fieldNames().size(), 232);
    EXPECT_EQ(components.find("ARDigital"), nullptr);
    EXPECT_FALSE(components.report(Component::DiscConteudo).modifyPrepared());
    EXPECT_EQ(components.report(Component::ECT4Folha).defaultCopies(), 1);
    EXPECT_TRUE(components.report(Component::ZebraLogo).showProgress());
    EXPECT_FALSE(components.report(Component::Zebra).showProgress());
}

} // namespace
} // namespace klb::test

namespace klb::test {
namespace {

TEST_F(JobFlowTest, IgnoresAJobStartedWhileAnotherRuns) {
    installTemplate("AR.lrf");
    const QString second = writeDataFile(1, 5, {}, "second.klb");
    previews.onPreview = [&] { dispatcher.imprimir(second, 0, false); };
    dispatcher.imprimir(writeDataFile(2, 5), 0, false);
    EXPECT_EQ(previews.previews, 1);
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(components.report(Component::AR).preparedPages().count(), 2);

    settings.printers.laserDirect = true;
    dispatcher.imprimir(second, 0, false); // once the first is done it runs
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(printers.calls.size(), 1);
}

} // namespace
} // namespace klb::test
