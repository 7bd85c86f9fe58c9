// Every layout code run through the dispatcher against the fake printers: which template goes
// into which component, which procedure prints it, where its PDF goes and how it is named, which
// barcode preparation runs and when, and what a paper that is too small says.
#include "tests/print/PrintTestSupport.h"

#include "print/LayoutTable.h"

#include <map>

namespace klb::test {
namespace {

// The tests read TS and TB as printing on the thermal side, and TB and LB as printing in batches.
enum class Proc { TS, LS, TB, LB };
// When the first barcode preparation ran, as prepMoment derives it from the recorded calls.
enum class Moment { None, FirstOfAll, BeforeTemplate, AfterLoading };

// The expected outcome for one layout code. Rows with an empty pdfEntry expect no PDF; they expect
// a not-found dialog instead.
struct CodeCase {
    int code;
    const char* file;
    Component component;
    Proc proc;
    const char* pdfEntry; // printer the report is switched to for PDF; "" = the job fails there
    const char* pdfPage;  // "100x150", "Letter" or "template" (the fixture's 80 x 120 mm)
    const char* prefix;
    // The routine the single preparation call must use. none means no preparation runs at all, and
    // such rows pair with Moment None.
    std::optional<BarcodeRoutine> prep;
    Moment moment;
    const char* tooSmall; // message with a 10x10 thermal label, "" for none
};

using enum Component;
using enum Proc;
using enum BarcodeRoutine;
// Short aliases keep each row of the table to one or two lines.
constexpr auto DM = GerarDataMatrix;
constexpr auto QR = GerarQRCode;
constexpr auto ARD = GerarDataMatrixARDigital;
constexpr auto Fst = Moment::FirstOfAll;
constexpr auto Bef = Moment::BeforeTemplate;
constexpr auto Aft = Moment::AfterLoading;
constexpr auto No = Moment::None;
constexpr std::nullopt_t none = std::nullopt;
// The four too-small messages. RefusesALabelThatIsTooSmall compares a row's pointer with E, so
// rows must use these constants, not equal literals.
const char* const B = "Obrigatório Etiqueta >= 10x15";
const char* const C = "Impressão disponivel apenas para etiquetas 10x15 ou maiores.";
const char* const D = "Disponível apenas para etiquetas 10x15 ou maiores";
const char* const E = "Tamanho do papel inválido. use etiqueta/papel maior ou igual a 10x15";

// The station's layouts with NovosModelos and NovosModelos2 off, a 10x15 thermal label.
const CodeCase cases[] = {
    {1, "ZebraLogo.lrf", ZebraLogo, TB, "PDF_10x15", "100x150", "Zebra_", DM, Aft, ""},
    {2, "ARDigital3Digitos.lrf", ARDataMatrix, LS, "PDF_Carta", "template", "AR_Digital_", ARD, Aft,
     ""},
    {3, "ARIntegrado.lrf", ARIntegrado, LS, "PDF_Carta", "template", "AR_Integrado_", none, No, ""},
    {4, "Lumo.lrf", Lumo, TS, "PDF_10x15", "100x150", "LumoZebra_", none, No, ""},
    {5, "AR.lrf", AR, LS, "PDF_Carta", "template", "AR_", none, No, ""},
    {6, "ARDigitalCompacto3Digitos.lrf", ARDataMatrix, LS, "PDF_Carta", "template",
     "AR_Digital_Compacto_", ARD, Aft, ""},
    {7, "ARCompacto.lrf", ARCompacto, LS, "PDF_Carta", "template", "AR_Compacto", none, No, ""},
    {8, "ARDigitalIntegrado3Digitos.lrf", ARDataMatrix, LS, "PDF_Carta", "template",
     "AR_Digital_Integrado_", ARD, Aft, ""},
    {9, "ECT4Folha.lrf", ECT4Folha, LB, "PDF_Carta", "Letter", "ECT_4_Folha", DM, Aft, ""},
    {10, "ECT6Folha.lrf", ECT6Folha, LB, "PDF_Carta", "template", "ECT_6_Folha", none, No, ""},
    {11, "Lumo4Folha.lrf", Lumo4Folha, LS, "PDF_Carta", "template", "Lumo_4_Folha", none, No, ""},
    {12, "Lumo6Folha.lrf", Lumo6Folha, LS, "PDF_Carta", "template", "Lumo_4_Folha", none, No, ""},
    {13, "CartaRegistrada6xFolha.lrf", ECT6Folha, LS, "PDF_Carta", "template", "Carta_", none, No,
     ""},
    {14, "DeclaracaoConteudo_v2.lrf", DiscConteudo, LB, "PDF_Carta", "template",
     "DeclaracaoConteudo_", none, No, ""},
    {15, "EctCttCarta.lrf", DiscConteudo, LB, "PDF_Carta", "Letter", "DeclaracaoConteudoIntegrado_",
     DM, Aft, ""},
    {16, "DeclaracaoConteudo15.lrf", DiscConteudo, LB, "PDF_Carta", "template",
     "DeclaracaoConteudoMais5_", none, No, ""},
    {17, "DeclaracaoConteudoZebra.lrf", DiscConteudo, TB, "PDF_10x15", "100x150",
     "DeclaracaoConteudoZebra_", none, No, B},
    {18, "EctCtt10x15.lrf", DiscConteudo, TB, "PDF_10x15", "100x150",
     "DeclaracaoConteudoIntegrado_", DM, Aft, B},
    {19, "ZebraMercadoEnvios.lrf", ZebraLogo, TS, "PDF_10x15", "100x150",
     "DeclaracaoConteudoIntegrado_", DM, Aft, B},
    {20, "ARCompacto10x15.lrf", ARCompacto, TS, "", "", "", none, No, B},
    {21, "LumoATM.lrf", Lumo, TS, "", "", "", none, No, B},
    {22, "ZebraLogoATM.lrf", ZebraLogo, TS, "", "", "", QR, Bef, B},
    {23, "ZebraLogoNovoModeloATM.lrf", ZebraLogo, TS, "", "", "", QR, Bef, B},
    {24, "DeclaracaoConteudoIntegrado4Folha.lrf", DiscConteudo, LB, "Laser A4", "template",
     "DeclaracaoConteudoIntegrado_", DM, Aft, ""},
    {25, "DeclaracaoConteudoIntegradoMercadoLivre.lrf", DiscConteudo, LB, "PDF_Carta", "template",
     "DeclaracaoConteudoIntegrado_", DM, Aft, ""},
    {26, "ZebraMercadoEnviosConteudos.lrf", ZebraLogo, TB, "PDF_Carta", "Letter",
     "DeclaracaoConteudoZebra_", DM, Fst, C},
    {28, "EnderecamentoZebra.lrf", Lumo, TS, "PDF_10x15", "100x150", "Zebra_", none, No, ""},
    {29, "Enderecamento4Folha.lrf", Lumo4Folha, LS, "PDF_Carta", "template",
     "Enderecamento_4_Folha", none, No, ""},
    {30, "Enderecamento6Folha.lrf", Lumo6Folha, LS, "PDF_Carta", "template",
     "Enderecamento_6_Folha", none, No, ""},
    {31, "EntregaVizinhoZebraR2.lrf", Lumo, TS, "PDF_10x15", "100x150", "Zebra_", none, No, ""},
    {32, "EntregaVizinho4Folha.lrf", Lumo4Folha, LS, "PDF_Carta", "template",
     "Enderecamento_4_Folha", none, No, ""},
    {33, "EntregaVizinho6Folha.lrf", Lumo6Folha, LS, "PDF_Carta", "template",
     "Enderecamento_6_Folha", none, No, ""},
    {34, "Ect10x15.lrf", ZebraLogo, TS, "PDF_Carta", "Letter", "Zebra_", DM, Aft, D},
    {35, "Ect4xFolha.lrf", ECT4Folha, LB, "PDF_Carta", "template", "ECT_4_Folha", DM, Aft, ""},
    {36, "CartaRegistradaEtiqueta.lrf", ZebraLogo, TS, "PDF_10x15", "template", "CartaZebra_", none,
     No, ""},
    {37, "CartaRegistrada4xFolha.lrf", ZebraLogo, LS, "PDF_Carta", "template", "Carta4xFolha_",
     none, No, ""},
    {38, "MiniDanfeItens10x15.lrf", ZebraLogo, TS, "PDF_10x15", "template", "DANFE_", none, No, ""},
    {39, "MiniDanfeItens4xFolha.lrf", ECT4Folha, LS, "PDF_Carta", "template", "DANFE4xFolha_", none,
     No, ""},
    {40, "MiniDanfe6xFolha.lrf", ECT6Folha, LS, "PDF_Carta", "template", "DANFE6xFolha_", none, No,
     ""},
    {41, "MiniDanfeIntegradoItens10x15.lrf", ZebraLogo, TS, "PDF_10x15", "template", "DANFE_", DM,
     Aft, ""},
    {42, "MiniDanfeIntegradoItens4xFolha.lrf", ECT4Folha, LS, "PDF_Carta", "template",
     "DANFE4xFolha_", DM, Aft, ""},
    {43, "MiniDanfeIntegrado6xFolha.lrf", ECT6Folha, LS, "PDF_Carta", "template", "DANFE6xFolha_",
     DM, Aft, ""},
    {44, "ARe3xFolhaIntegrado.lrf", ARDataMatrix, LS, "PDF_Carta", "template", "AR_Digital_", DM,
     Aft, ""},
    {45, "ARe3xFolha.lrf", ARDataMatrix, LS, "PDF_Carta", "template", "AR_Digital_", DM, Aft, ""},
    {46, "EctCttCarta15.lrf", DiscConteudo, LB, "PDF_Carta", "template", "DeclaracaoConteudoMais5_",
     none, No, ""},
    {47, "ARCompacto10x15.lrf", ZebraLogo, TB, "PDF_10x15", "template", "Zebra_", DM, Aft, E},
    {48, "AREletronico10x15.lrf", ARDataMatrix, TS, "PDF_Carta", "template", "AR_Digital_", DM, Aft,
     E},
};

// gtest prints a failing parameter with this. Only the code is printed, instead of the raw bytes
// of the struct.
void PrintTo(const CodeCase& c, std::ostream* out) {
    *out << "code " << c.code;
}

// The 10x10 templates of the codes that choose their template by the label height.
const std::map<int, QString> smallLabelTemplates = {
    {1, "Zebra.lrf"}, {38, "MiniDanfe10x10.lrf"}, {41, "MiniDanfeIntegrado10x10.lrf"}};

// Each instance installs the template of its code in SetUp. runCode then prints three records
// under that code.
class LayoutCodeTest : public PrintTest, public ::testing::WithParamInterface<CodeCase> {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        installTemplate(GetParam().file);
    }
    void runCode() { dispatcher.imprimir(writeDataFile(3, GetParam().code), 0, false); }
    // Decided from the first preparation call only. A loaded template means AfterLoading.
    // Otherwise, a printer already selected or a code below 17 means BeforeTemplate, and anything
    // else means FirstOfAll; the ternary binds looser than ||. Example: code 26 has no printer
    // selected and 26 ≥ 17, so FirstOfAll. Code 22 measures its label first, so its printer is set
    // and it gives BeforeTemplate.
    Moment prepMoment() const {
        if (prepCalls.empty())
            return Moment::None;
        if (prepCalls.front().templateLoaded)
            return Moment::AfterLoading;
        // The label size is measured on the thermal printer before any other preparation.
        const bool measured = !prepCalls.front().selectedPrinter.isEmpty();
        return measured || GetParam().code < 17 ? Moment::BeforeTemplate : Moment::FirstOfAll;
    }
};

// Direct printing with three records in batches of two: the batch procedures print twice, the
// single ones once, on the printer of their side.
TEST_P(LayoutCodeTest, PrintsTheTemplateOfTheCodeWithItsProcedure) {
    const CodeCase& c = GetParam();
    // Three records in batches of two: a batch procedure makes two jobs of two pages and one, and
    // a single procedure makes one job of three pages, so pages always add up to three.
    settings.printers.thermalDirect = true;
    settings.printers.laserDirect = true;
    settings.printers.batchSize = 2;
    runCode();

    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(loadedTemplate(c.component), c.file);
    const bool thermal = c.proc == TS || c.proc == TB;
    const bool batches = c.proc == TB || c.proc == LB;
    ASSERT_EQ(printers.calls.size(), batches ? 2 : 1);
    int pages = 0;
    for (const auto& call : printers.calls) {
        // Every job goes to the printer of its side: the 10x15 thermal printer or the laser.
        EXPECT_EQ(call.printerName, thermal ? Thermal10x15 : Laser);
        pages += call.pageCount;
    }
    EXPECT_EQ(pages, 3);
    // Exactly one preparation call when the row names a routine, none otherwise.
    EXPECT_EQ(prepCalls.size(), c.prep ? 1u : 0u);
    if (c.prep) {
        EXPECT_EQ(prepCalls.front().routine, *c.prep);
    }
    EXPECT_EQ(prepMoment(), c.moment);
    // After a successful run the intermediate file is gone, and the wait window's last event is
    // its close.
    EXPECT_FALSE(QFile::exists(intermediateFilePath()));
    EXPECT_EQ(wait.events.last(), "close");
}

// Both selections on PDF: one file named prefix + date and time, on the page of the PDF entry.
TEST_P(LayoutCodeTest, WritesItsPdf) {
    const CodeCase& c = GetParam();
    settings.printers.thermal = SaveToPdfSelection;
    settings.printers.laser = SaveToPdfSelection;
    runCode();

    // An empty prefix marks the ATM rows. Their PDF run ends in the printer-not-found dialog and
    // writes nothing.
    if (QString(c.prefix).isEmpty()) {
        // These ATM labels always measure a real thermal printer, and there is none.
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(
            "Impressora \"SALVAR EM ARQUIVO PDF\" não encontrada.\n\nO Arquivo De Dados Foi "
            "Mantido Em "));
        EXPECT_TRUE(pdfFiles().isEmpty());
        return;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
    // One file, named by the row's prefix followed by the date and time the fixture provides;
    // nothing reaches the printers.
    EXPECT_EQ(pdfFiles(), QStringList{QString(c.prefix) + "13122026_103005.pdf"});
    EXPECT_TRUE(printers.calls.isEmpty());
    const Report& report = components.report(c.component);
    // The report is switched to the row's PDF entry; code 24 is the one row whose entry is not a
    // PDF_ one.
    EXPECT_EQ(report.printerName(), c.pdfEntry);
    const QSizeF page = report.preparedPages().layout.fullRect(QPageLayout::Millimeter).size();
    const QString expected = c.pdfPage;
    // Letter is 215.9 by 279.4 mm, which toSize rounds to 216 by 279. "template" keeps the
    // fixture's 80 by 120 mm.
    const QSize size = expected == "100x150"  ? QSize(100, 150)
                       : expected == "Letter" ? QSize(216, 279)
                                              : QSize(80, 120);
    EXPECT_EQ(page.toSize(), size);
}

// A 10x10 label where the code needs 10x15: its message, and nothing printed. The laser
// layouts do not look at the label.
TEST_P(LayoutCodeTest, RefusesALabelThatIsTooSmall) {
    const CodeCase& c = GetParam();
    // Laser printing is direct and the thermal label is 10x10. The laser rows never look at the
    // label and print as usual.
    settings.printers.laserDirect = true;
    settings.printers.thermal = Thermal10x10;
    settings.printers.thermalDirect = true;
    // Codes 1, 38 and 41 pick their template by label height. They also get their 10x10 template,
    // which they must load instead of refusing.
    const auto small = smallLabelTemplates.find(c.code);
    if (small != smallLabelTemplates.end())
        installTemplate(small->second);
    runCode();

    // An empty tooSmall means the label is accepted: no dialog and one job.
    if (QString(c.tooSmall).isEmpty()) {
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
        EXPECT_EQ(printers.calls.size(), 1);
        if (small != smallLabelTemplates.end()) {
            EXPECT_EQ(loadedTemplate(Zebra), small->second);
        }
        return;
    }
    // Otherwise there is exactly one dialog: the row's message, then the kept-file sentence.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QString(c.tooSmall) + "\n\nO Arquivo De Dados "
                                                                       "Foi Mantido Em "));
    // This is a pointer comparison: only rows built with E get the attention caption and no icon.
    // The rest are errors with the error icon.
    const bool attention = c.tooSmall == E;
    EXPECT_EQ(dialogs.shown[0].caption, attention ? "Atenção:" : "Erro:");
    EXPECT_EQ(dialogs.shown[0].icon, attention ? MessageIcon::None : MessageIcon::Error);
    EXPECT_TRUE(printers.calls.isEmpty());
    // The refusal comes before loading, so the component's report stays unloaded and nothing
    // prints.
    EXPECT_FALSE(components.report(c.component).isLoaded());
    EXPECT_EQ(wait.events.last(), "close");
}

// Instances are named code1, code2 and so on. The codes in the table are distinct, as gtest
// requires of these names.
INSTANTIATE_TEST_SUITE_P(AllCodes, LayoutCodeTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return "code" + std::to_string(info.param.code); });

// The table has one row for each code from 1 to 48, in order, and layoutRow gives null outside
// that range.
TEST(LayoutTable, CoversEveryCodeOnceInOrder) {
    ASSERT_EQ(layoutTable().size(), 48u);
    for (int code = 1; code <= 48; ++code)
        EXPECT_EQ(layoutRow(code)->code, code);
    EXPECT_EQ(layoutRow(0), nullptr);
    EXPECT_EQ(layoutRow(49), nullptr);
    // Code 27 has a row but no output procedure, which is why the table of cases skips it.
    EXPECT_EQ(layoutRow(27)->output, OutputProcedure::None);
}

TEST(LayoutTable, MapsThePrintTypesOfTheSearchPage) {
    // Index i of the search page's print types maps to expected[i]: index 3 gives code 3 and index
    // 12 gives code 18. Indices outside 0–18 give 0.
    const int expected[] = {1, 5, 7, 3, 2, 6, 8, 9, 10, 4, 11, 12, 18, 15, 41, 42, 38, 39, 40};
    for (int index = 0; index < 19; ++index)
        EXPECT_EQ(layoutCodeForPrintType(index), expected[index]) << index;
    EXPECT_EQ(layoutCodeForPrintType(-1), 0);
    EXPECT_EQ(layoutCodeForPrintType(19), 0);
}

} // namespace
} // namespace klb::test
