// Which template a job loads: resolution and download of a missing template, and the conditions
// (settings and record fields) that choose between the templates of a layout code.
#include "tests/print/PrintTestSupport.h"

namespace klb::test {
namespace {

using enum Component;

// Adds nothing to PrintTest. It gives the missing-template cases their own suite name while
// sharing PrintTest's dispatcher, recorders and template folder.
class TemplateTest : public PrintTest {};

// Missing templates: fetched unless the code says otherwise, and named by path or by bare name.
TEST_F(TemplateTest, ReportsAMissingTemplate) {
    // Each case has a layout code, the template file the dispatcher should look for, whether a
    // download of that file should be attempted, and whether the error message names the file
    // alone or its full path in the template folder.
    struct Case {
        int code;
        QString file;
        bool fetched;
        bool bareName;
    };
    // No template is installed here, so every code ends on a missing file. Codes 16, 17 and 46
    // should attempt no download. Each other code should ask for its one file exactly once.
    const Case cases[] = {{5, "AR.lrf", true, false},
                          {16, "DeclaracaoConteudo15.lrf", false, false},
                          {17, "DeclaracaoConteudoZebra.lrf", false, false},
                          {46, "EctCttCarta15.lrf", false, false},
                          {1, "ZebraLogo.lrf", true, true},
                          {9, "ECT4Folha.lrf", true, true},
                          {10, "ECT6Folha.lrf", true, true},
                          {47, "ARCompacto10x15.lrf", true, true}};
    // Each pass clears the recorders the previous one filled. Without that, the size and
    // last-event checks below would also count the earlier codes' dialogs, downloads and wait
    // events.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs.shown.clear();
        downloads.clear();
        wait.events.clear();
        dispatcher.imprimir(writeDataFile(1, c.code), 0, false);

        // The list shows only whether a download was attempted. The single error dialog checked
        // next shows that the template was still missing after the attempt.
        EXPECT_EQ(downloads, c.fetched ? QStringList{c.file} : QStringList{});
        // For code 5 the message should name templateFolder() + "AR.lrf". For code 9 it should
        // name just "ECT4Folha.lrf".
        const QString named = c.bareName ? c.file : templateFolder() + c.file;
        ASSERT_EQ(dialogs.shown.size(), 1);
        // The check uses startsWith because the message goes on with the path where the data file
        // was kept, and that path changes from run to run.
        EXPECT_TRUE(dialogs.shown[0].text.startsWith(
            "Arquivo de Impressão " + named +
            " não encontrado, tente Reinstalar o KLB ou entre em contato com o Suporte Tarvos.\n\n"
            "O Arquivo De Dados Foi Mantido Em "));
        EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
        // The last wait-window event must be its close, so a job that stops on a missing template
        // does not leave the wait window shown.
        EXPECT_EQ(wait.events.last(), "close");
    }
    // This is checked once, after all eight codes have failed: none of them reached a printer.
    EXPECT_TRUE(printers.calls.isEmpty());
}

TEST_F(TemplateTest, UsesAFetchedTemplate) {
    // Making AR.lrf downloadable lets the fetch succeed, so the same code 5 that failed above now
    // goes on to print.
    downloadable = {"AR.lrf"};
    // With laserDirect on, the one printer call is expected from the dispatcher itself, with no
    // preview step in between.
    settings.printers.laserDirect = true;
    dispatcher.imprimir(writeDataFile(1, 5), 0, false);
    EXPECT_EQ(downloads, QStringList{"AR.lrf"});
    // The AR component is expected to load the file that was just fetched, named by its bare name.
    EXPECT_EQ(loadedTemplate(AR), "AR.lrf");
    EXPECT_EQ(printers.calls.size(), 1);
}

// The AR-digital codes resolve their 3-digit template before looking at sigla_AD.
TEST_F(TemplateTest, ResolvesTheFirstTemplateBeforeChoosingTheSecond) {
    // Only the 2-digit template is installed, and sigla_AD "AB" would choose it. The job still
    // stops on ARDigital3Digitos.lrf, which shows that the 3-digit file is resolved first.
    installTemplate("ARDigital2Digitos.lrf");
    dispatcher.imprimir(writeDataFile(1, 2, {{"sigla_AD", "AB"}}), 0, false);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains("ARDigital3Digitos.lrf"));
    EXPECT_EQ(downloads, QStringList{"ARDigital3Digitos.lrf"});
}

// Each case lists the settings and record fields to apply, then the template file and component
// that should load it. The name field becomes the gtest parameter name, so it must be unique and
// use only letters, digits and underscores.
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
    // Only the expected file is installed. If the dispatcher chose any other template, the job
    // would report it missing, and the dialog check below would fail.
    installTemplate(c.file);
    // These five codes resolve a fixed first template before they choose between their others, as
    // ResolvesTheFirstTemplateBeforeChoosingTheSecond shows for code 2. Without that first file
    // installed, every case for these codes would stop early.
    if (c.code == 2 || c.code == 6 || c.code == 8 || c.code == 15 || c.code == 18) {
        // For example, code 6 needs ARDigitalCompacto3Digitos.lrf, and code 18 falls to the last
        // branch and needs EctCtt10x15.lrf.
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
    // Both direct flags are on, as in UsesAFetchedTemplate, so each job is expected to go straight
    // through to loading and printing.
    settings.printers.thermalDirect = true;
    settings.printers.laserDirect = true;
    dispatcher.imprimir(writeDataFile(1, c.code, c.fields), 0, false);

    // Any missing template or other error would show a dialog. The joined texts are printed only
    // when this check fails.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(loadedTemplate(c.component), c.file);
}

// Short names for the two thermal sizes keep the case rows on few lines.
const QString T15 = Thermal10x15;
const QString T10 = Thermal10x10;
// This record field turns on the mercado variants in these cases, but only together with the right
// flags. In "c1_10x10_ml" it changes nothing (Zebra.lrf). In "c1_10x10_new2_ml", with newModel2
// on, it gives ZebraMercadoLivre.lrf.
const std::map<QString, QString> ml = {{"mlivre", "1"}};

// Examples across code 1 at 10x15: newModel alone picks Ect10x15R2.lrf, newModel2 alone picks
// Ect10x15M2R2.lrf, and both together fall back to ZebraLogo.lrf.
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

} // namespace
} // namespace klb::test
