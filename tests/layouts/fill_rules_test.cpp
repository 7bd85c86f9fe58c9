// The rule tables of every fill handler, through the real engine: (record, options) ->
// (object, expected lines / visibility / font size / move).

#include "tests/layouts/FillHarness.h"

#include "fakes/FixedClock.h"
#include "platform/Clock.h"

#include <optional>

using namespace klb;
using namespace klb::testing;

namespace {

// Holds one object's expected state after a run. Optionals left unset are not checked. down and
// left default to 0 and are checked every time, so leaving them out asserts no move. Brace order
// matters in the tables: {object, lines, visible, fontSize, down, left, transparent}. For example,
// {"lblcorreios", {}, {}, {}, 6, 4, true} means 6 down, 4 left and no fill.
struct Expect {
    QString object;
    std::optional<QStringList> lines = {};
    std::optional<bool> visible = {};
    std::optional<double> fontSize = {};
    double down = 0; // moved down from the template position
    double left = 0; // moved left
    std::optional<bool> transparent = {};
};

using OptionSetup = std::function<void(LabelOptions&)>;

// One row of a rule table: the trace text, a single record, an optional change to the label
// options and the objects to check.
struct RuleCase {
    const char* what;
    Fields record;
    OptionSetup setup;
    std::vector<Expect> expects;
};

// Used where a case expects the handler to leave the font untouched.
const double templateFont = 12; // every memo of the fixtures

// Runs each case in a fresh harness, so nothing one case sets is seen by the next, unlike the
// multi-record tests in fill_behaviour_test.cpp. The setup runs before the fill. With a single
// record, after(object) reads that record.
void check(const char* component, const char* fixture, const std::vector<RuleCase>& cases) {
    for (const RuleCase& rule : cases) {
        SCOPED_TRACE(rule.what);
        FillHarness harness;
        // A case without a setup keeps the harness's default options.
        if (rule.setup)
            rule.setup(harness.labels);
        ASSERT_TRUE(harness.run(component, fixture, {rule.record}));
        for (const Expect& expect : rule.expects) {
            SCOPED_TRACE(expect.object.toStdString());
            const ObjectState& state = harness.after(expect.object);
            if (expect.lines) {
                EXPECT_EQ(state.lines, *expect.lines);
            }
            if (expect.visible) {
                EXPECT_EQ(state.visible, *expect.visible);
            }
            if (expect.fontSize) {
                EXPECT_EQ(state.fontSize, *expect.fontSize);
            }
            if (expect.transparent) {
                // An invalid fill colour counts as transparent, so expecting true means the object
                // ends up with no fill.
                EXPECT_EQ(!state.fill.isValid(), *expect.transparent);
            }
            // These two checks run for every expectation, including those that only test lines or
            // visibility.
            EXPECT_EQ(harness.movedDown(expect.object), expect.down);
            EXPECT_EQ(harness.movedLeft(expect.object), expect.left);
        }
    }
}

// Sixty letters is longer than every cut the tables check; left(50), left(48) and left(30) give
// the expected cut text.
const QString sixtyLetters = QString("ABCDEFGHIJ").repeated(6);

// Sets newModel only; newModel2 stays at the harness default.
const OptionSetup novosModelos = [](LabelOptions& labels) { labels.newModel = true; };
// Clears both flags, for the cases that test the old layout.
const OptionSetup noNewModels = [](LabelOptions& labels) {
    labels.newModel = false;
    labels.newModel2 = false;
};

} // namespace

// In the Zebra cases, ctt_cbo "0" joins code and description ("3220 - SEDEX CONTRATO") at font 9.
// ctt_cbo "1" with the four-byte "PAC " prints the description alone, 5 units lower, at the
// template font. "SEDEX ÚNICO" has 11 letters but 12 bytes and gets font 9. The new models put the
// trimmed, upper-cased contact under the 50-character name; the old ones put the complement before
// the district. TxtEndereco takes a 30-character cut only for tip_rel " 10".
TEST(FillRules, Zebra) {
    // Fechamento shows its text for 14770 and shows for 10014 with "Impresso Normal". It is hidden
    // with omitMayBeOpened and for 3298. Symbol objects match SimboloRemessa by exact case, so
    // "expressa.png" shows none and "Premium.png" shows PREMIUM. With numberRecords on and
    // EtqSigla "*", NroEtq, NroEtq2 and CodRast show while txtEtqSigla and rfx_idx hide. Numbering
    // off flips each of these.
    check("Zebra", "etiqueta.lrf",
          {
              {"long service label with the service code",
               {{"ctt_cbo", "0"}, {"ect_srv", "3220"}, {"ser_dsc", "SEDEX CONTRATO"}},
               {},
               {{"lblservico", QStringList{"3220 - SEDEX CONTRATO"}, true, 9},
                {"lblServicoItalico", QStringList{}}}},
              {"short description alone, five units lower, font untouched",
               {{"ctt_cbo", "1"}, {"ser_dsc", "PAC "}},
               {},
               {{"lblservico", QStringList{"PAC "}, {}, templateFont, 5},
                {"lblServicoItalico", QStringList{"PAC "}}}},
              {"description length counted in UTF-8 bytes (11 letters, 12 bytes)",
               {{"ctt_cbo", "1"}, {"ser_dsc", "SEDEX ÚNICO"}},
               {},
               {{"lblservico", QStringList{"SEDEX ÚNICO"}, {}, 9}}},
              {"txtNF with only the volume",
               {{"vol_pos", "1"}, {"vol_qtd", "2"}, {"vol_pes", "300"}, {"plp_num", "  "}},
               {},
               {{"txtNF", QStringList{"Volume: 1/2"}}, {"txtPeso", {}, false}}},
              {"txtNF with invoice, order and weight",
               {{"vol_pos", "1"},
                {"vol_qtd", "2"},
                {"vol_pes", "300"},
                {"not_num", "123"},
                {"nro_pedido", "P9"}},
               [](LabelOptions& labels) { labels.printWeight = true; },
               {{"txtNF", QStringList{"NF: 123", "Ped: P9", "Volume: 1/2", "Peso (g): 300"}},
                {"txtPeso", {}, true}}},
              // A name at its documented 50 characters prints whole; only longer ones are cut.
              {"recipient with the new models: 50 characters, no complement",
               {{"des_nom", sixtyLetters},
                {"des_acd", "  a/c joão  "},
                {"des_log", "RUA A, 10"},
                {"des_brr", "CENTRO"}},
               novosModelos,
               {{"txtDestinatario",
                 QStringList{sixtyLetters.left(50), "A/C JOÃO", "RUA A, 10 CENTRO"}}}},
              {"recipient with the old models: 50 characters, complement on its own line",
               {{"des_nom", sixtyLetters},
                {"des_log", "RUA A, 10"},
                {"des_cpl", "AP 3"},
                {"des_brr", "CENTRO"}},
               noNewModels,
               {{"txtDestinatario",
                 QStringList{sixtyLetters.left(50), "RUA A, 10", "AP 3 - CENTRO"}}}},
              {"short address only for reports 1 and 10, name compared lower-cased",
               {{"tip_rel", " 10"},
                {"des_acd", sixtyLetters},
                {"des_log", "RUA B"},
                {"des_brr", "BELA VISTA "}},
               {},
               {{"TxtEndereco", QStringList{sixtyLetters.left(30), "RUA B  BELA VISTA"}}}},
              {"no short address for other reports",
               {{"tip_rel", "2"}, {"des_log", "RUA B"}},
               {},
               {{"TxtEndereco", QStringList{"modelo TxtEndereco"}}}},
              {"Fechamento for a listed service code",
               {{"ect_srv", "14770"}, {"ser_dsc", "PAC"}},
               {},
               {{"Fechamento", QStringList{"Fechamento Autorizado. Pode Ser Aberto Pelos Correios"},
                 true}}},
              {"Fechamento for an Impresso service",
               {{"ect_srv", "10014"}, {"ser_dsc", "Impresso Normal"}},
               {},
               {{"Fechamento", {}, true}}},
              {"Fechamento never with chkNaoImprimirPodeAbrir",
               {{"ect_srv", "14770"}, {"ser_dsc", "Impresso"}},
               [](LabelOptions& labels) { labels.omitMayBeOpened = true; },
               {{"Fechamento", {}, false}}},
              {"Fechamento hidden for other services",
               {{"ect_srv", "3298"}, {"ser_dsc", "PAC"}},
               {},
               {{"Fechamento", {}, false}}},
              {"the matching symbol picture only",
               {{"SimboloRemessa", "Expressa.png"}},
               {},
               {{"Expressa", {}, true},
                {"Economico", {}, false},
                {"Standard", {}, false},
                {"PREMIUM", {}, false},
                {"Picture1", {}, true},
                {"ChancelaContrato", {}, false}}},
              {"a symbol name in another case shows none",
               {{"SimboloRemessa", "expressa.png"}},
               {},
               {{"Expressa", {}, false},
                {"Economico", {}, false},
                {"Standard", {}, false},
                {"PREMIUM", {}, false}}},
              {"premium symbol, upper-case object name",
               {{"SimboloRemessa", "Premium.png"}},
               {},
               {{"PREMIUM", {}, true}, {"Expressa", {}, false}}},
              {"contract stamp for a .jpg symbol; logo symbol hides Picture1",
               {{"SimboloRemessa", "chancela3v.png.jpg"}, {"ctt_nro", "9912000001"}},
               {},
               {{"ChancelaContrato", {}, true}, {"Picture1", {}, false}}},
              {"numbering, sigla, tracking code, reverse logistics",
               {{"EtqSigla", "*"}, {"cod_rast", "AB1"}, {"rfxidx", ""}},
               [](LabelOptions& labels) { labels.numberRecords = true; },
               {{"NroEtq", {}, true},
                {"NroEtq2", {}, true},
                {"txtEtqSigla", {}, false},
                {"CodRast", {}, true},
                {"rfx_idx", {}, false}}},
              {"numbering off",
               {{"EtqSigla", "EX"}, {"rfxidx", "7"}},
               {},
               {{"NroEtq", {}, false},
                {"NroEtq2", {}, false},
                {"txtEtqSigla", {}, true},
                {"CodRast", {}, false},
                {"rfx_idx", {}, true}}},
          });
}

// ECT4Folha runs against a fixed clock so the printed date is known. A contract code of " 3 "
// moves the header objects: lblcorreios goes 6 down, 4 left and transparent, and LogoPequeno 5
// down and 4 left. " 0 " is not taken as the long-label "0". An empty not_num prints "Observação"
// and shows TxtObs. "4567" prints the number and, with invoiceBarcodeOnDeclaration, shows
// CodBarDecCont.
TEST(FillRules, ECT4Folha) {
    // Both options are on, so ObsDest lists the posting agency and then the date when no
    // observation is given.
    const OptionSetup postadoraAndDate = [](LabelOptions& labels) {
        labels.printDate = true;
        labels.printPostingCompany = true;
    };
    // The option used by the invoice bar code cases below.
    const OptionSetup codBarDecCont = [](LabelOptions& labels) {
        labels.invoiceBarcodeOnDeclaration = true;
    };
    // The clock is fixed so the date the handler prints can be compared with today.
    FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
    // setClock makes the handlers read this clock; setClock(nullptr) after the table clears it
    // again.
    setClock(&clock);
    // The fixed day in day/month/year form, as ObsDest prints it.
    const QString today = QStringLiteral("07/03/2026");
    // Blank not_num and nro_pedido leave txtNF with "PLP: 55" and "Ped: " plus the blank; volume
    // and weight go to txtVolumePeso. ObsDest lists vol_obs1 and vol_obs3 in order and skips the
    // missing vol_obs2. The recipient font is 8 with newModel2 and a contact, and 9 with newModel
    // and no contact. With neither model, txtDestinatario1 cuts the contact at 48 and keeps the
    // template font.
    check("ECT4Folha", "etiqueta.lrf",
          {
              {"compact contract with blanks moves the header objects",
               {{"ctt_cbo", " 3 "}, {"ser_dsc", "SEDEX CONTRATO AG"}},
               {},
               {{"lblcorreios", {}, {}, {}, 6, 4, true},
                {"lblcontrato", {}, {}, {}, 6},
                {"LogoPequeno", {}, {}, {}, 5, 4},
                {"lblservico", QStringList{"SEDEX CONTRATO AG"}, {}, 9}}},
              {"\"0\" with blanks is no long service label",
               {{"ctt_cbo", " 0 "}, {"ser_dsc", "PAC"}},
               {},
               {{"lblservico", QStringList{"PAC"}, {}, templateFont, 5},
                {"lblcorreios", {}, {}, {}, 0, 0, false},
                {"lblServicoItalico", QStringList{"PAC"}}}},
              {"long service label at font 8; a short description moves it down",
               {{"ctt_cbo", "0"}, {"ect_srv", "4162"}, {"ser_dsc", "SEDEX"}},
               {},
               {{"lblservico", QStringList{"4162 - SEDEX"}, true, 8, 5}}},
              {"txtNF and txtVolumePeso split the lines",
               {{"not_num", " "},
                {"plp_num", "55"},
                {"nro_pedido", " "},
                {"vol_pos", "2"},
                {"vol_qtd", "3"},
                {"vol_pes", "90"}},
               [](LabelOptions& labels) { labels.printWeight = true; },
               {{"txtNF", QStringList{"PLP: 55", "Ped:  "}},
                {"txtPLP", QStringList{"PLP: 55"}},
                {"txtVolumePeso", QStringList{"Volume: 2/3", "Peso (g): 90"}}}},
              {"recipient with NovosModelos2: font 8 with a contact",
               {{"des_nom", " JOSÉ "},
                {"des_acd", " a/c ana "},
                {"des_log", "RUA C"},
                {"des_cpl", "FUNDOS"},
                {"des_brr", "CENTRO"}},
               [](LabelOptions& labels) {
                   // newModel is cleared so this case runs with newModel2 alone.
                   labels.newModel = false;
                   labels.newModel2 = true;
               },
               {{"txtDestinatario", QStringList{"JOSÉ", "A/C ANA", "RUA C FUNDOS - CENTRO"}, {}, 8},
                {"txtDestinatario1", {}, {}, 8}}},
              {"recipient with the new models and no contact: font 9",
               {{"des_nom", "JOSÉ"}, {"des_log", "RUA C"}, {"des_brr", "CENTRO"}},
               novosModelos,
               {{"txtDestinatario", QStringList{"JOSÉ", "RUA C CENTRO"}, {}, 9}}},
              {"txtDestinatario1 with neither model: contact cut at 48",
               {{"des_nom", sixtyLetters},
                {"des_acd", sixtyLetters.toLower()},
                {"des_log", "RUA D"},
                {"des_brr", "SÉ"}},
               noNewModels,
               {{"txtDestinatario1",
                 QStringList{sixtyLetters.left(50), sixtyLetters.left(48), "RUA D", "SÉ"},
                 {},
                 templateFont}}},
              {"ObsDest: posting agency and date without observations",
               {{"nom_acf", "AGF CENTRO"}},
               postadoraAndDate,
               {{"ObsDest", QStringList{"AGF CENTRO", today}}}},
              {"ObsDest: the observations in order",
               {{"vol_obs1", "FRÁGIL"}, {"vol_obs3", "LADO B"}, {"nom_acf", "AGF"}},
               {},
               {{"ObsDest", QStringList{"FRÁGIL", "LADO B"}}}},
              {"NomAcf cleared with NovosModelos2 and no posting agency",
               {{"nom_acf", "AGF"}},
               [](LabelOptions& labels) { labels.newModel2 = true; },
               {{"NomAcf", QStringList{}}}},
              {"NomAcf kept when the posting agency is printed",
               {{"nom_acf", "AGF"}},
               [](LabelOptions& labels) {
                   // With printPostingCompany also on, NomAcf keeps its template text instead of
                   // being cleared.
                   labels.newModel2 = true;
                   labels.printPostingCompany = true;
               },
               {{"NomAcf", QStringList{"modelo NomAcf"}}}},
              {"observation instead of an absent invoice number",
               {{"not_num", ""}},
               codBarDecCont,
               {{"txtNroNfeObs", QStringList{"Observação"}},
                {"txtNroNfeObsPequeno", QStringList{"Observação"}},
                {"TxtObs", {}, true},
                {"CodBarDecCont", {}, false}}},
              {"invoice number with its bar code",
               {{"not_num", "4567"}},
               codBarDecCont,
               {{"txtNroNfeObs", QStringList{"Nº Nota Fiscal: 4567"}},
                {"txtNroNfeObsPequeno", QStringList{"4567"}},
                {"TxtObs", {}, false},
                {"CodBarDecCont", {}, true}}},
              {"invoice number not asked for",
               {{"not_num", "4567"}},
               {},
               {{"txtNroNfeObs", QStringList{"Observação"}}, {"CodBarDecCont", {}, false}}},
              {"reverse logistics keeps the numbering objects as they are",
               {{"rfxidx", "R1"}},
               {},
               {{"NroEtq", {}, true}, {"rfx_idx", {}, true}}},
              {"numbering follows the box otherwise",
               {{"rfxidx", ""}},
               {},
               {{"NroEtq2", {}, false}, {"rfx_idx", {}, false}}},
              {"Mercado Livre fields, recipient symbol",
               {{"mlivre_sku", "SKU1"}, {"SimboloRemessa", "x3v.png"}},
               {},
               {{"mlivre_sku", {}, true},
                {"mlivre_quantidade", {}, false},
                {"mlivre_des_nick_email", {}, false},
                {"ImgDest", {}, false}}},
          });
    // Clears the clock installed above, so later tests do not read the fixed time.
    setClock(nullptr);
}

// A letter without postage indicia (option off) has no indicia picture: the texts that print
// over it stay hidden instead of printing as loose words.
TEST(FillRules, IndiciaTextsOnlyOverTheIndicia) {
    // The same three cases run for both components.
    for (const char* component : {"Zebra", "ECT4Folha"}) {
        SCOPED_TRACE(component);
        // With the carta.jpg indicia and a contract number, lblcontrato, lblcorreios and
        // LogoPequeno all show. An empty SimboloRemessa hides all three. A blank ctt_nro hides
        // only the contract objects, lblcontrato and ChancelaContrato.
        check(
            component, "etiqueta.lrf",
            {{"indicia picture",
              {{"SimboloRemessa", "carta.jpg"}, {"ctt_nro", "9912000001"}},
              {},
              {{"lblcontrato", {}, true}, {"lblcorreios", {}, true}, {"LogoPequeno", {}, true}}},
             {"no indicia picture",
              {{"SimboloRemessa", ""}, {"ctt_nro", "9912000001"}},
              {},
              {{"lblcontrato", {}, false}, {"lblcorreios", {}, false}, {"LogoPequeno", {}, false}}},
             // Without a contract the contract lines would print empty or as "/2016-SP".
             {"indicia without a contract",
              {{"SimboloRemessa", "carta.jpg"}, {"ctt_nro", " "}},
              {},
              {{"lblcontrato", {}, false},
               {"ChancelaContrato", {}, false},
               {"lblcorreios", {}, true},
               {"LogoPequeno", {}, true}}}});
    }
}

TEST(FillRules, Lumo) {
    // The contact " cx 9 " is trimmed and upper-cased. The empty des_cpl leaves the district line
    // as " - LAPA". City and UF share a line, and the eight CEP digits are split after the fifth
    // as "01310 - 100".
    check("Lumo", "lumo.lrf",
          {
              {"address block with the CEP split",
               {{"des_nom", "ANA"},
                {"des_acd", " cx 9 "},
                {"des_log", "RUA E, 1"},
                {"des_cpl", ""},
                {"des_brr", "LAPA"},
                {"des_cid", "SÃO PAULO"},
                {"des_uf", "SP"},
                {"des_cep", "01310100"}},
               {},
               {{"txtDestinatario", QStringList{"ANA", "CX 9", "RUA E, 1", " - LAPA",
                                                "SÃO PAULO - SP", "01310 - 100"}}}},
          });
}

// The hand-addressing labels write the CEP the post office's way; the Lumo labels keep theirs.
TEST(FillRules, LumoCepLineByLayout) {
    // des_cep arrives with a hyphen already. tip_rel 28, 30 and " 33" keep "01310-100"; the others
    // rebuild it as "01310 - 100". The leading blank in " 33" must still match 33.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"4", "01310 - 100"}, {"28", "01310-100"},   {"30", "01310-100"},
        {" 33", "01310-100"}, {"34", "01310 - 100"}, {"12", "01310 - 100"}};
    for (const auto& [code, cepLine] : cases) {
        SCOPED_TRACE(code);
        FillHarness harness;
        ASSERT_TRUE(
            harness.run("Lumo6Folha", "lumo.lrf", {{{"tip_rel", code}, {"des_cep", "01310-100"}}}));
        // The CEP is the last line of txtDestinatario; fromUtf8 turns the table's char string into
        // a QString.
        EXPECT_EQ(harness.after("txtDestinatario").lines.last(), QString::fromUtf8(cepLine));
    }
}

TEST(FillRules, LumoThirdCopyMark) {
    // The copy mark follows the symbol name: "Expressa3v.png" shows txtTerceiraVia and
    // "Expressa.png" hides it.
    check(
        "Lumo", "lumo.lrf",
        {{"third copy", {{"SimboloRemessa", "Expressa3v.png"}}, {}, {{"txtTerceiraVia", {}, true}}},
         {"first copy",
          {{"SimboloRemessa", "Expressa.png"}},
          {},
          {{"txtTerceiraVia", {}, false}}}});
}

TEST(FillRules, AR) {
    // The 63-character name is cut to 60. "a/c  " is upper-cased with its two trailing blanks
    // kept, and street and district join with two blanks. The CEP gets its hyphen and is followed
    // by two blanks, a hyphen and two blanks before city and UF.
    check("AR", "ar.lrf",
          {
              {"AR card recipient",
               {{"des_nom", sixtyLetters + "XYZ"},
                {"des_acd", "a/c  "},
                {"des_log", "RUA F"},
                {"des_cpl", ""},
                {"des_brr", "IPIRANGA"},
                {"des_cep", "04210000"},
                {"des_cid", "SÃO PAULO"},
                {"des_uf", "SP"}},
               {},
               {{"txtDestinatarioAR", QStringList{sixtyLetters, "A/C  ", "RUA F  IPIRANGA",
                                                  "04210-000  -  SÃO PAULO - SP"}}}},
          });
}

TEST(FillRules, ARDataMatrix) {
    // The option used by the AgeStoMcu case; without it the template text stays.
    const OptionSetup postadora = [](LabelOptions& labels) { labels.printPostingCompany = true; };
    // sigla_AD is measured after trimming: two letters, " AB " included, show Box and hide
    // DataMatrix, and three letters do the reverse. tip_rel 44 shows both even with an empty code,
    // while 48 follows the code. "e-AR" is removed from ect_adc in any letter case and the blanks
    // around it stay, giving "AR  MP ". The AgeStoMcu cut is 20 UTF-8 bytes: "AGÊNCIA FRANQUEADA "
    // is 19 letters but 20 bytes because Ê takes two, and " - 00012345" follows.
    check("ARDataMatrix", "ar.lrf",
          {
              {"two-letter code prints the box",
               {{"sigla_AD", "AB"}},
               {},
               {{"DataMatrix", {}, false}, {"Box", {}, true}}},
              {"blanks around two letters still count two",
               {{"sigla_AD", " AB "}},
               {},
               {{"DataMatrix", {}, false}, {"Box", {}, true}}},
              {"three letters print the symbol",
               {{"sigla_AD", "ABC"}},
               {},
               {{"DataMatrix", {}, true}, {"Box", {}, false}}},
              {"electronic AR 44 always prints the symbol",
               {{"sigla_AD", ""}, {"tip_rel", "44"}},
               {},
               {{"DataMatrix", {}, true}, {"Box", {}, true}}},
              {"layout 48 follows the code",
               {{"sigla_AD", "AB"}, {"tip_rel", "48"}},
               {},
               {{"DataMatrix", {}, false}}},
              {"e-AR removed in any case, blanks kept",
               {{"ect_adc", "AR e-AR MP E-ar"}},
               {},
               {{"txtAdicionais", QStringList{"AR  MP "}},
                {"txtAdicionais2", QStringList{"AR  MP "}}}},
              {"recipients, the second with the CEP line",
               {{"des_nom", "ANA"},
                {"des_acd", "ac"},
                {"des_log", "RUA G"},
                {"des_cpl", "C2"},
                {"des_brr", "LUZ"},
                {"des_cep", "01001000"},
                {"des_cid", "SP"},
                {"des_uf", "SP"}},
               {},
               {{"txtDestinatario", QStringList{"ANA", "AC", "RUA G C2 - LUZ"}},
                {"txtDestinatario1",
                 QStringList{"ANA", "AC", "RUA G C2 - LUZ", "01001-000 - SP/SP"}}}},
              {"AgeStoMcu: posting agency cut at 20 and the unit",
               {{"nom_acf", "AGÊNCIA FRANQUEADA CENTRO"}, {"sto_mcu", "00012345"}},
               postadora,
               {{"AgeStoMcu", QStringList{"AGÊNCIA FRANQUEADA  - 00012345"}}}},
              {"AgeStoMcu keeps the template's text without the box",
               {{"nom_acf", "AGF"}, {"sto_mcu", "1"}},
               {},
               {{"AgeStoMcu", QStringList{"Agência do modelo"}}}},
          });
}

TEST(FillRules, DiscConteudo) {
    // 85 characters, the longest item that keeps font 8 on a txtCtd row.
    const QString item85 = QString("x").repeated(85);
    // 60 characters for the compact txtCtt rows, which print at 6 pt at any length.
    const QString item60 = QString("y").repeated(60);
    // disc_cont_8 is 84 letters plus "é": 85 characters but 86 bytes, and it gets font 7 like the
    // 86-letter item 1, so the limit counts bytes. txtCtd20 expects 8 with no item, while txtCtd21
    // and txtCtt06 keep the template font. The dates show only with printDate. The last case shows
    // the label rules also running on the declaration: Fechamento for 14591, the invoice text and
    // bar code, and an empty mlivre_sku hiding its object.
    check("DiscConteudo", "declaracao.lrf",
          {
              {"85 characters keep the larger font; the compact rows print 6 pt at any length "
               "(txtCtt01 reads the long item 1); date hidden",
               {{"disc_cont_1", item85}, {"disc_cont_5", item60}},
               {},
               {{"txtCtd01", {}, {}, 8},
                {"txtCtt01", {}, {}, 6},
                {"txtCtt05", {}, {}, 6},
                {"txtDia", {}, false},
                {"txtCidade", {}, false}}},
              {"86 characters take the smaller font; 61 stay at the compact rows' 6 pt",
               {{"disc_cont_1", item85 + "x"},
                {"disc_cont_8", QString("x").repeated(84) + "é"},
                {"disc_cont_5", item60 + "y"}},
               [](LabelOptions& labels) { labels.printDate = true; },
               {{"txtCtd01", {}, {}, 7},
                {"txtCtd08", {}, {}, 7},
                {"txtCtd20", {}, {}, 8},
                {"txtCtt05", {}, {}, 6},
                {"txtCtt01", {}, {}, 6},
                {"txtMes", {}, true}}},
              {"no rule beyond txtCtd20 and txtCtt05",
               {{"disc_cont_21", item85 + "x"}, {"disc_cont_6", item60 + "y"}},
               {},
               {{"txtCtd21", {}, {}, templateFont}, {"txtCtt06", {}, {}, templateFont}}},
              {"label rules run afterwards",
               {{"ect_srv", "14591"}, {"not_num", "77"}, {"mlivre_sku", ""}},
               [](LabelOptions& labels) { labels.invoiceBarcodeOnDeclaration = true; },
               {{"Fechamento", {}, true},
                {"txtNroNfeObs", QStringList{"Nº Nota Fiscal: 77"}},
                {"TxtObs", {}, false},
                {"CodBarDecCont", {}, true},
                {"mlivre_sku", {}, false}}},
          });
}
