// What the rule tables alone do not show: state kept over records, moves that never add up,
// pictures and logos from files, the component binding and the rendered page.

#include "tests/layouts/FillHarness.h"

#include "layouts/FillText.h"
#include "layouts/ImageNaming.h"
#include "layouts/SignatureImage.h"

using namespace klb;
using namespace klb::testing;

// Two records run through one harness, so the second fill starts from the objects as the first
// left them. The 17-character description of record 0 brings lblservico to font 9. Record 1 checks
// that a short description does not put the font back to the template size.
TEST(FillState, ServiceLabelFontSizeStaysForTheNextRecord) {
    FillHarness harness;
    ASSERT_TRUE(harness.run("Zebra", "etiqueta.lrf",
                            {{{"ctt_cbo", "0"}, {"ser_dsc", "SEDEX CONTRATO AG"}},
                             {{"ctt_cbo", "1"}, {"ser_dsc", "PAC"}}}));
    EXPECT_EQ(harness.after("lblservico", 0).fontSize, 9);
    // The short description sets no font size: the 9 of the first record stays.
    EXPECT_EQ(harness.after("lblservico", 1).fontSize, 9);
    EXPECT_EQ(harness.after("lblservico", 1).lines, QStringList{"PAC"});
    // Font size carries over but the downward move does not add up: record 1 expects the 5 units
    // of the Zebra short-description rule, counted from the template place.
    EXPECT_EQ(harness.movedDown("lblservico", 1), 5);
}

// The order is reversed here: a three-letter description comes first, then the 15-character "PAC
// CONTRATO AG". Record 1 expects the long label's height, wrap and font 9, and no move from its
// template place.
TEST(FillState, LongServiceLabelHeightAndWrapStay) {
    FillHarness harness;
    ASSERT_TRUE(harness.run("ECT4Folha", "etiqueta.lrf",
                            {{{"ctt_cbo", "0"}, {"ser_dsc", "PAC"}},
                             {{"ctt_cbo", "1"}, {"ser_dsc", "PAC CONTRATO AG"}}}));
    const ObjectState& second = harness.after("lblservico", 1);
    EXPECT_EQ(second.height, 50);
    EXPECT_TRUE(second.wordWrap);
    EXPECT_EQ(second.fontSize, 9);
    EXPECT_EQ(harness.movedDown("lblservico", 1), 0);
}

// A model 2 label keeps the contract-less service line hidden in the italic name's box: after a
// record without a contract, a record with one must print its service once, in italics.
TEST(FillState, ServiceObjectsDecideTheirVisibilityForEveryRecord) {
    // Both components run the same three records against etiquetaM2.lrf. SCOPED_TRACE prefixes
    // each failure with the component, so the two runs can be told apart.
    for (const char* component : {"Zebra", "ECT4Folha"}) {
        SCOPED_TRACE(component);
        FillHarness harness;
        // ctt_cbo goes 0, 1, 0, so record 1 alone has a contract. Only record 1 expects
        // lblServicoItalico shown and lblservico hidden. Record 2 checks that both objects go back
        // to the no-contract choice instead of keeping record 1's.
        ASSERT_TRUE(harness.run(component, "etiquetaM2.lrf",
                                {{{"ctt_cbo", "0"}, {"ect_srv", "3220"}, {"ser_dsc", "SEDEX"}},
                                 {{"ctt_cbo", "1"}, {"ect_srv", "3220"}, {"ser_dsc", "SEDEX"}},
                                 {{"ctt_cbo", "0"}, {"ect_srv", "3298"}, {"ser_dsc", "PAC"}}}));
        EXPECT_TRUE(harness.after("lblservico", 0).visible);
        EXPECT_FALSE(harness.after("lblServicoItalico", 0).visible);
        EXPECT_FALSE(harness.after("lblservico", 1).visible);
        EXPECT_TRUE(harness.after("lblServicoItalico", 1).visible);
        EXPECT_EQ(harness.after("lblServicoItalico", 1).lines, QStringList{"SEDEX"});
        EXPECT_TRUE(harness.after("lblservico", 2).visible);
        EXPECT_FALSE(harness.after("lblServicoItalico", 2).visible);
        // On the pages (one label each): the second label prints its service once.
        const PreparedPages& pages = harness.report().preparedPages();
        // Three records give three prepared pages, one label each. The ASSERT stops the test
        // before pageText(1) could read a page that is not there.
        ASSERT_EQ(pages.count(), 3);
        // pageText(1) is the second label's page. Exactly one entry containing "SEDEX" means the
        // hidden lblservico left nothing on it. On failure the whole page text is printed, joined
        // with '|'.
        EXPECT_EQ(pages.pageText(1).filter(QStringLiteral("SEDEX")).size(), 1)
            << pages.pageText(1).join('|').toStdString();
    }
}

// Where lblservico is the only service object, or the one the template shows (the labels beside
// a form hide the italic name), it prints for records with a contract too, and alone.
TEST(FillState, TheServiceObjectTheTemplateShowsCarriesTheNameWithAContract) {
    // With the same long description on both records of etiqueta.lrf, lblservico is still expected
    // visible on record 1, which has a contract.
    FillHarness plain;
    ASSERT_TRUE(plain.run("Zebra", "etiqueta.lrf",
                          {{{"ctt_cbo", "0"}, {"ser_dsc", "SEDEX CONTRATO AG"}},
                           {{"ctt_cbo", "1"}, {"ser_dsc", "SEDEX CONTRATO AG"}}}));
    EXPECT_TRUE(plain.after("lblservico", 1).visible);

    FillHarness besideAForm;
    ASSERT_TRUE(besideAForm.run(
        "Zebra", "etiquetaItalicoOculto.lrf",
        {{{"ctt_cbo", "0"}, {"ser_dsc", "SEDEX"}}, {{"ctt_cbo", "1"}, {"ser_dsc", "SEDEX"}}}));
    EXPECT_TRUE(besideAForm.after("lblservico", 1).visible);
    EXPECT_FALSE(besideAForm.after("lblServicoItalico", 1).visible);
    // The page text equals the single entry "SEDEX", so lblservico prints the service and no other
    // object on that page carries text.
    EXPECT_EQ(besideAForm.report().preparedPages().pageText(1), QStringList{"SEDEX"});
}

namespace {

// These are the twelve objects that move with the neighbour block. Records with nro_viz set on a
// new model expect each one 36 units lower. The reverse-logistics record expects each one at its
// template place.
const QStringList neighbourMoved = {"DivDest",   "TitDest",    "ImgDest",   "txtDestinatario",
                                    "CepDest",   "txtCepDest", "BarDest",   "ObsDest",
                                    "txtEndRem", "TitRem",     "txtNomRem", "Fechamento"};

} // namespace

TEST(FillState, NeighbourDeliveryMovesTwelveObjectsOnceEveryRecord) {
    FillHarness harness;
    // newModel is turned on because the neighbour rule needs one of the new models, as
    // NeighbourRuleNeedsOneOfTheNewModels shows.
    harness.labels.newModel = true;
    // Records 0 and 1 share this value; only record 2 differs, by a non-empty rfxidx.
    const Fields neighbour = {{"nro_viz", "12"}, {"rfxidx", ""}};
    ASSERT_TRUE(harness.run("ZebraLogo", "etiqueta.lrf",
                            {neighbour, neighbour, {{"nro_viz", "12"}, {"rfxidx", "R9"}}}));
    for (int record : {0, 1}) {
        for (const QString& name : neighbourMoved) {
            SCOPED_TRACE(name.toStdString());
            // Record 1 also expects exactly 36, not 72. The move is taken from the template place
            // on each record instead of adding to where record 0 left the object.
            EXPECT_EQ(harness.movedDown(name, record), 36);
        }
        EXPECT_TRUE(harness.after("TitViz", record).visible);
        EXPECT_TRUE(harness.after("EndViz", record).visible);
    }
    // The absolute y of Fechamento must match after records 0 and 1, a second check that the move
    // did not add up between records.
    EXPECT_EQ(harness.call("Fechamento", 1).after.y, harness.call("Fechamento", 0).after.y);
    // Reverse logistics: the block is hidden and nothing moves.
    EXPECT_FALSE(harness.after("TitViz", 2).visible);
    EXPECT_FALSE(harness.after("EndViz", 2).visible);
    for (const QString& name : neighbourMoved)
        EXPECT_EQ(harness.movedDown(name, 2), 0) << name.toStdString();
    // lblcontrato is not in the moved list and stays at its template place.
    EXPECT_EQ(harness.movedDown("lblcontrato", 0), 0);
}

// Both model flags are off, so nro_viz "12" changes nothing: TitViz keeps the template's hidden
// state and none of the twelve objects moves.
TEST(FillState, NeighbourRuleNeedsOneOfTheNewModels) {
    FillHarness harness;
    harness.labels.newModel = false;
    harness.labels.newModel2 = false;
    ASSERT_TRUE(harness.run("ECT4Folha", "etiqueta.lrf", {{{"nro_viz", "12"}}}));
    EXPECT_FALSE(harness.after("TitViz").visible); // as the template has it
    for (const QString& name : neighbourMoved)
        EXPECT_EQ(harness.movedDown(name), 0) << name.toStdString();
}

TEST(FillPictures, LabelSymbolFromTheBarcodeFolderOrCleared) {
    FillHarness harness;
    // makeImage writes the file under the harness's folder and returns its path. The ASSERT checks
    // that barcodeImagePath names that same file for the code PD1BR.
    const QString image = harness.makeImage("TempDM/PD1BR.bmp");
    ASSERT_EQ(image, barcodeImagePath("PD1BR"));
    // One harness serves both components, so the image made once is found in both runs.
    for (const char* component : {"Zebra", "ECT4Folha"}) {
        SCOPED_TRACE(component);
        ASSERT_TRUE(harness.run(component, "etiqueta.lrf",
                                {{{"ect_reg", "PD1BR"}}, {{"ect_reg", "PD2BR"}}, {}}));
        EXPECT_EQ(harness.after("DataMatrix", 0).picture, image);
        EXPECT_EQ(harness.after("DataMatrix", 1).picture, QString()); // cleared, file missing
        EXPECT_EQ(harness.after("DataMatrix", 2).picture, QString());
    }
}

// SimboloRemessa is "Cliente3v.png" and usr_logo points at an existing img/cliente.png. DataMatrix
// expects the user logo instead of the PD1BR image, which also exists. Picture1 is hidden, and no
// logo is requested because the file is already there.
TEST(FillPictures, ZebraShowsTheUserLogoForTheLogoSymbol) {
    FillHarness harness;
    const QString logo = harness.makeImage("img/cliente.png");
    harness.makeImage("TempDM/PD1BR.bmp");
    ASSERT_TRUE(harness.run("Zebra", "etiqueta.lrf",
                            {{{"SimboloRemessa", "Cliente3v.png"},
                              {"usr_logo", "cliente.png"},
                              {"ect_reg", "PD1BR"}}}));
    EXPECT_EQ(harness.after("DataMatrix").picture, logo);
    EXPECT_EQ(harness.after("UsrLogo").picture, logo);
    EXPECT_FALSE(harness.after("Picture1").visible);
    EXPECT_TRUE(harness.logoRequests.isEmpty());
}

TEST(FillPictures, ZebraFetchesAMissingLogoOnlyOnline) {
    const Fields record = {{"SimboloRemessa", "x3v.png"}, {"usr_logo", "novo.png"}};
    {
        FillHarness harness;
        // Offline, no request is made, DataMatrix is emptied and UsrLogo falls back to the file
        // ending in logo-modelo.png.
        runFlags().offlineMode = true;
        ASSERT_TRUE(harness.run("Zebra", "etiqueta.lrf", {record}));
        EXPECT_TRUE(harness.logoRequests.isEmpty());
        EXPECT_EQ(harness.after("DataMatrix").picture, QString()); // cleared first
        EXPECT_TRUE(harness.after("UsrLogo").picture.endsWith("logo-modelo.png"));
    }
    {
        FillHarness harness;
        // Here the callback writes img/<name>, so a request succeeds and leaves the file for later
        // lookups.
        harness.onLogoRequest = [&](const QString& name) { harness.makeImage("img/" + name); };
        ASSERT_TRUE(harness.run("Zebra", "etiqueta.lrf", {record}));
        // Fetched once: the second object finds the file the first one fetched.
        EXPECT_EQ(harness.logoRequests, QStringList{"novo.png"});
        // UsrLogo and DataMatrix both end on the same fetched file.
        EXPECT_EQ(harness.after("UsrLogo").picture, harness.path("img/novo.png"));
        EXPECT_EQ(harness.after("DataMatrix").picture, harness.path("img/novo.png"));
    }
}

// No onLogoRequest is set, so the request for falta.png finds no file and UsrLogo keeps
// logo-modelo.png. Record 1 has no usr_logo and expects the picture emptied.
TEST(FillPictures, FailedLogoDownloadKeepsThePictureAndBlankLogoClearsIt) {
    FillHarness harness;
    ASSERT_TRUE(harness.run("Zebra", "etiqueta.lrf", {{{"usr_logo", "falta.png"}}, {}}));
    EXPECT_EQ(harness.logoRequests, QStringList{"falta.png"});
    EXPECT_TRUE(harness.after("UsrLogo", 0).picture.endsWith("logo-modelo.png"));
    EXPECT_EQ(harness.after("UsrLogo", 1).picture, QString());
}

TEST(FillPictures, FourPerSheetAndLumoFetchTheLogoOfflineToo) {
    // Both components are checked with offlineMode on. Each still requests falta.png, unlike
    // Zebra, which makes no request offline.
    for (const auto& [component, fixture] :
         {std::pair{"ECT4Folha", "etiqueta.lrf"}, std::pair{"Lumo", "lumo.lrf"}}) {
        SCOPED_TRACE(component);
        FillHarness harness;
        runFlags().offlineMode = true;
        ASSERT_TRUE(harness.run(component, fixture, {{{"usr_logo", "falta.png"}}}));
        EXPECT_EQ(harness.logoRequests, QStringList{"falta.png"});
    }
}

TEST(FillPictures, LumoKeepsItsPictureForABlankLogo) {
    FillHarness harness;
    // A usr_logo of two blanks counts as blank for Lumo: nothing is requested and the picture
    // stays logo-modelo.png. Zebra instead empties the picture for a record without a logo.
    ASSERT_TRUE(harness.run("Lumo", "lumo.lrf", {{{"usr_logo", "  "}}}));
    EXPECT_TRUE(harness.after("UsrLogo").picture.endsWith("logo-modelo.png"));
    EXPECT_TRUE(harness.logoRequests.isEmpty());
}

TEST(FillPictures, LogoNamesNeverLeaveTheImageFolder) {
    FillHarness harness;
    // segredo.png sits at the folder root, one level above img/, so "../segredo.png" joined to
    // img/ would reach it.
    harness.makeImage("segredo.png");
    // The callback does nothing, so the request fails and the fallback picture is expected.
    harness.onLogoRequest = [&](const QString&) {};
    ASSERT_TRUE(harness.run("ECT4Folha", "etiqueta.lrf", {{{"usr_logo", "../segredo.png"}}}));
    const QString picture = harness.after("UsrLogo").picture;
    EXPECT_FALSE(picture.endsWith("/segredo.png")) << picture.toStdString();
    EXPECT_TRUE(picture.endsWith("logo-modelo.png"));
}

TEST(FillPictures, FourPerSheetSymbolPictures) {
    FillHarness harness;
    const QString expressa = harness.makeImage("img/Expressa.png");
    const QString logoSymbol = harness.makeImage("img/Cli3v.png");
    harness.makeImage("TempDM/PD1BR.bmp");
    // Record 0 has a plain symbol and a bar code file. Record 1 has a symbol name whose file
    // exists under img/. Record 2 has a symbol file that does not exist.
    ASSERT_TRUE(harness.run("ECT4Folha", "etiqueta.lrf",
                            {{{"SimboloRemessa", "Expressa.png"}, {"ect_reg", "PD1BR"}},
                             {{"SimboloRemessa", "Cli3v.png"}, {"ect_reg", "PD1BR"}},
                             {{"SimboloRemessa", "Falta.png"}}}));
    // The symbol picture, hidden in the template, is shown once loaded.
    EXPECT_EQ(harness.after("SimboloRemessa", 0).picture, expressa);
    EXPECT_TRUE(harness.after("SimboloRemessa", 0).visible);
    EXPECT_EQ(harness.after("DataMatrix", 0).picture, barcodeImagePath("PD1BR"));
    // A logo symbol is printed in the DataMatrix place and not as the symbol.
    EXPECT_EQ(harness.after("SimboloRemessa", 1).picture, QString());
    EXPECT_EQ(harness.after("DataMatrix", 1).picture, logoSymbol);
    // A missing symbol file leaves the picture as it was.
    EXPECT_EQ(harness.after("SimboloRemessa", 2).picture, QString());
}

TEST(FillPictures, ZebraSymbolPicture) {
    FillHarness harness;
    const QString standard = harness.makeImage("img/Standard.png");
    // Record 1 has no SimboloRemessa and expects the picture emptied rather than left as
    // Standard.png.
    ASSERT_TRUE(harness.run("Zebra", "etiqueta.lrf", {{{"SimboloRemessa", "Standard.png"}}, {}}));
    EXPECT_EQ(harness.after("SimboloRemessa", 0).picture, standard);
    EXPECT_EQ(harness.after("SimboloRemessa", 1).picture, QString());
}

// An indicia picture goes where the template writes the contract and the client into it; a
// template without those texts (the labels that share a page with a form) prints no empty
// outline.
TEST(FillPictures, IndiciaPictureOnlyWhereItsTextsPrint) {
    // Each component runs two fixtures in the same harness. etiqueta.lrf loads the indicia
    // picture. integrado.lrf leaves it empty for the letter but still loads a plain symbol for
    // record 1.
    for (const char* component : {"Zebra", "ECT4Folha", "DiscConteudo"}) {
        SCOPED_TRACE(component);
        FillHarness harness;
        const QString indicia = harness.makeImage("img/Carta.jpg");
        const QString symbol = harness.makeImage("img/Expressa.png");
        const Fields letter = {{"SimboloRemessa", "Carta.jpg"}, {"ctt_nro", "9912000001"}};
        ASSERT_TRUE(harness.run(component, "etiqueta.lrf", {letter}));
        EXPECT_EQ(harness.after("SimboloRemessa").picture, indicia);
        ASSERT_TRUE(harness.run(component, "integrado.lrf",
                                {letter, {{"SimboloRemessa", "Expressa.png"}}}));
        EXPECT_EQ(harness.after("SimboloRemessa", 0).picture, QString());
        EXPECT_EQ(harness.after("SimboloRemessa", 1).picture, symbol);
    }
}

TEST(FillPictures, DigitalArSymbolIsClearedBeforeLoading) {
    FillHarness harness;
    // Only AR1BR has a file. sigla_AD "ABC" has three letters, which ARDataMatrix needs to print
    // the symbol, as the rules test shows.
    const QString image = harness.makeImage("TempDM/AR1BR.bmp");
    ASSERT_TRUE(harness.run("ARDataMatrix", "ar.lrf",
                            {{{"ect_reg", "AR1BR"}, {"sigla_AD", "ABC"}},
                             {{"ect_reg", "AR2BR"}, {"sigla_AD", "ABC"}}}));
    EXPECT_EQ(harness.after("DataMatrix", 0).picture, image);
    // An empty picture for record 1 shows that record 0's image was cleared before the missing
    // AR2BR file was looked up.
    EXPECT_EQ(harness.after("DataMatrix", 1).picture, QString());
}

// The same fixture runs twice. With no signature file the picture is empty; once the file exists
// at signatureImagePath(), the next run picks it up. So the file is looked for on each run.
TEST(FillPictures, SignatureOnTheDeclarationWhileTheFileExists) {
    FillHarness harness;
    ASSERT_TRUE(harness.run("DiscConteudo", "declaracao.lrf", {{}}));
    EXPECT_EQ(harness.after("PicAssinatura").picture, QString());
    const QString signature = harness.makeImage("img/assinaturas/assinatura.jpg");
    ASSERT_EQ(signature, signatureImagePath());
    ASSERT_TRUE(harness.run("DiscConteudo", "declaracao.lrf", {{}}));
    EXPECT_EQ(harness.after("PicAssinatura").picture, signature);
}

TEST(FillBinding, ComponentsAndTheirHandlers) {
    // This table gives the expected handler for each component name. Several names share one
    // handler, ZebraLogo is bound to the four-per-sheet handler, and nullptr marks names with no
    // handler. The lower-case "zebra" entry expects none, so the lookup is case-sensitive.
    const std::vector<std::pair<const char*, FillFunction>> bindings = {
        {"Zebra", ZebraEnterRect},
        {"ECT6Folha", ZebraEnterRect},
        {"ZebraLogo", ECT4FolhaEnterRect},
        {"ECT4Folha", ECT4FolhaEnterRect},
        {"Lumo", LumoEnterRect},
        {"Lumo4Folha", LumoEnterRect},
        {"Lumo6Folha", LumoEnterRect},
        {"AR", AREnterRect},
        {"ARDataMatrix", ARDataMatrixEnterRect},
        {"DiscConteudo", DiscConteudoEnterRect},
        {"ARIntegrado", nullptr},
        {"ARCompacto", nullptr},
        {"ARDigital", nullptr},
        {"ARDigitalCompacto", nullptr},
        {"ARDigitalIntegrado", nullptr},
        {"zebra", nullptr},
    };
    for (const auto& [component, handler] : bindings)
        EXPECT_EQ(fillFunctionFor(component), handler) << component;
    // Without a handler of its own a component still gets the CEP bar code rule.
    EXPECT_TRUE(bool(fillHandlerFor("ARCompacto", {})));
}

TEST(FillRendering, PageShowsTheHandlersText) {
    FillHarness harness;
    // printWeight is on, so the weight line joins the volume line.
    harness.labels.printWeight = true;
    ASSERT_TRUE(harness.run("Zebra", "etiqueta.lrf",
                            {{{"vol_pos", "1"},
                              {"vol_qtd", "2"},
                              {"vol_pes", "350"},
                              {"ect_srv", "3298"},
                              {"ser_dsc", "PAC"}}}));
    const QStringList text = harness.report().preparedPages().pageText(0);
    // The two txtNF lines appear as one page entry joined by a newline, so an object's lines reach
    // the page together.
    EXPECT_TRUE(text.contains("Volume: 1/2\nPeso (g): 350")) << text.join('|').toStdString();
    // Service 3298 with PAC is a case where the Zebra rules hide Fechamento, so its text must not
    // reach the page.
    EXPECT_FALSE(text.join('|').contains("Fechamento Autorizado"));
}

TEST(FillRendering, DeclarationListPrintsTheFilledItemsOnly) {
    // The label with its declaration prints through both components; an item the record leaves
    // empty must not leave its number behind, and an item with a value alone still prints.
    for (const char* component : {"DiscConteudo", "ZebraLogo"}) {
        SCOPED_TRACE(component);
        FillHarness harness;
        // Item 1 is complete, item 2 has only a blank content and item 3 only a value. Item 2 must
        // vanish together with its number. Item 3 keeps its number and value, with blank content
        // and quantity columns.
        ASSERT_TRUE(harness.run(component, "declaracao.lrf",
                                {{{"disc_cont_1", "Camisa [azul]"},
                                  {"disc_qntd_1", "2"},
                                  {"disc_valor_1", "120,20"},
                                  {"disc_cont_2", " "},
                                  {"disc_valor_3", "30,50"}}}));
        const QStringList text = harness.report().preparedPages().pageText(0);
        EXPECT_TRUE(text.contains("ITEM CONTEÚDO\n1   Camisa [azul]   2   120,20\n3         30,50"))
            << text.join('|').toStdString();
    }
}

TEST(FillText, CutsCountUtf8BytesAndKeepWholeCharacters) {
    // Ã takes two bytes in UTF-8, so the three-character "SÃO" is 4 bytes long.
    EXPECT_EQ(utf8Length("SÃO"), 4);
    // A cut at 3 bytes takes S (1 byte) and Ã (2 bytes) exactly.
    EXPECT_EQ(utf8Left("SÃO PAULO", 3), "SÃ");
    EXPECT_EQ(utf8Left("SÃO PAULO", 2), "S"); // "Ã" would straddle the cut
    // A limit beyond the length returns the whole text.
    EXPECT_EQ(utf8Left("ABC", 10), "ABC");
    // The start is a zero-based byte index, so bytes 5 to 7 of "01310100" are "100".
    EXPECT_EQ(utf8Mid("01310100", 5, 3), "100");
    // With only 7 bytes the slice stops at the end and returns 2 bytes.
    EXPECT_EQ(utf8Mid("0131010", 5, 3), "10");
    // Tabs, spaces, CR and LF are trimmed from both ends; the inner blank stays.
    EXPECT_EQ(trimBlanks("\t a b \r\n"), "a b");
    // A control character counts as blank, like space and tab.
    EXPECT_TRUE(isBlank(" \x01\t"));
}
