/*
 * Holds the fixed table that says how each layout code prints, and the list of search-page print
 * types that point into it. buildTable lists the rows in code order, which is what lets layoutRow
 * find code n at index n - 1 without searching. printTypes maps a combo index to a code, so
 * layoutCodeForPrintType followed by layoutRow turns an index into a row. Both lists are
 * function-local statics, built on first use and never changed, so the references and row pointers
 * they hand out stay valid for the rest of the program.
 */
#include "print/LayoutTable.h"

namespace klb {

namespace {

using namespace conditions;
using enum OutputProcedure;
using enum Component;

using enum PrepMoment;
using enum PdfPrinter;
using enum MarginSection;
using enum DateObjects;
using enum PrinterSetup;
using enum BarcodeRoutine;

// Paper request of the thermal-sized rows, in the unit the header gives for pdfPaperWidth. Twelve
// rows pass it: codes 1, 4, 17, 18, 19, 21, 22, 23, 26, 28, 31 and 34. Codes 26 and 34 pair it
// with the PdfCarta printer rather than Pdf10x15. The thermal rows 20, 36, 38, 41, 47 and 48 leave
// width and height at 0, so they make no custom request.
constexpr int labelPaperWidth = 28; // the thermal PDF paper request, tenths of mm
// Every row that sets labelPaperWidth sets this height as well; keep them as a pair.
constexpr int labelPaperHeight = 42;
// Sheet request used only by codes 9 and 15, both LaserBatches rows on PdfCarta that run
// GerarDataMatrix; every other laser row leaves the request at 0.
constexpr int sheetPaperWidth = 605;
constexpr int sheetPaperHeight = 782;

// Rows must stay in code order with no gap, since layoutRow takes code n from index n - 1:
// inserting or dropping a row renumbers every later code. C++20 designated initializers must
// follow LayoutRow's member order or the row does not compile; a field left out takes its default
// (PdfCarta, MargemZebra, AfterLoading, download and pdfCaption on). Where a row has an Always
// template it comes first as the fallback. Code 1 with SmallLabel, NewModels and MercadoLivre: its
// first three choices hold and the LargeLabel ones fail, so ZebraMercadoLivre.lrf is used.
std::vector<LayoutRow> buildTable() {
    // clang-format off
    return {
        {.code = 1, .document = "Etiqueta Correios térmica 10x15 ou 10x10",
         .templates = {{SmallLabel, "Zebra.lrf", Zebra},
                       {SmallLabel | NewModels, "Ect10x10R2.lrf", Zebra},
                       {SmallLabel | NewModels | MercadoLivre, "ZebraMercadoLivre.lrf", Zebra},
                       {LargeLabel, "ZebraLogo.lrf", ZebraLogo},
                       {LargeLabel | OnlyNovosModelos, "Ect10x15R2.lrf", ZebraLogo},
                       {LargeLabel | OnlyNovosModelos2, "Ect10x15M2R2.lrf", ZebraLogo},
                       {LargeLabel | MercadoLivre, "ZebraMercadoEnvios.lrf", ZebraLogo}},
         .bareNameInMessage = true, .output = ThermalBatches, .pdfPrinter = Pdf10x15,
         .pdfPaperWidth = labelPaperWidth, .pdfPaperHeight = labelPaperHeight,
         .prefix = "Zebra_", .pdfCaption = false, .prep = GerarDataMatrix,
         .labelSize = LabelSizeRule::PdfOrPrinter, .marginsBeforePdf = true, .orientation = true},
        {.code = 2, .document = "AR digital",
         .templates = {{Always, "ARDigital3Digitos.lrf", ARDataMatrix},
                       {TwoLetterSigla, "ARDigital2Digitos.lrf", ARDataMatrix}},
         .resolveFirstTemplate = true, .output = LaserSingle, .pdfPrinter = PdfCarta,
         .prefix = "AR_Digital_", .prep = GerarDataMatrixARDigital, .closeWaitAfterPrep = true,
         .margins = MargemLaser},
        {.code = 3, .document = "AR comum integrado",
         .templates = {{Always, "ARIntegrado.lrf", ARIntegrado}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "AR_Integrado_",
         .margins = MargemLaser, .dateObjects = FollowImprimeDataHideAR},
        {.code = 4, .document = "Etiqueta Lumo térmica",
         .templates = {{Always, "Lumo.lrf", Lumo}},
         .output = ThermalSingle, .pdfPrinter = Pdf10x15, .pdfPaperWidth = labelPaperWidth,
         .pdfPaperHeight = labelPaperHeight, .prefix = "LumoZebra_", .pdfCaption = false,
         .orientation = true},
        {.code = 5, .document = "AR comum",
         .templates = {{Always, "AR.lrf", AR}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "AR_",
         .margins = MargemLaser, .dateObjects = FollowImprimeData},
        {.code = 6, .document = "AR digital compacto",
         .templates = {{Always, "ARDigitalCompacto3Digitos.lrf", ARDataMatrix},
                       {TwoLetterSigla, "ARDigitalCompacto2Digitos.lrf", ARDataMatrix}},
         .resolveFirstTemplate = true, .output = LaserSingle, .pdfPrinter = PdfCarta,
         .prefix = "AR_Digital_Compacto_", .prep = GerarDataMatrixARDigital,
         .closeWaitAfterPrep = true, .margins = MargemLaser},
        {.code = 7, .document = "AR comum compacto",
         .templates = {{Always, "ARCompacto.lrf", ARCompacto}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "AR_Compacto",
         .margins = MargemLaser, .dateObjects = FollowImprimeData},
        {.code = 8, .document = "AR digital integrado",
         .templates = {{Always, "ARDigitalIntegrado3Digitos.lrf", ARDataMatrix},
                       {TwoLetterSigla, "ARDigitalIntegrado2Digitos.lrf", ARDataMatrix}},
         .resolveFirstTemplate = true, .output = LaserSingle, .pdfPrinter = PdfCarta,
         .prefix = "AR_Digital_Integrado_", .prep = GerarDataMatrixARDigital,
         .closeWaitAfterPrep = true, .margins = MargemLaser},
        {.code = 9, .document = "Etiquetas Correios 4 por folha",
         .templates = {{Always, "ECT4Folha.lrf", ECT4Folha},
                       {OnlyNovosModelos, "Ect4xFolhaR2.lrf", ECT4Folha},
                       {OnlyNovosModelos2, "ECT4xFolhaM2R2.lrf", ECT4Folha},
                       {MercadoLivre, "ECT4FolhaMercadoLivre.lrf", ECT4Folha}},
         .bareNameInMessage = true, .output = LaserBatches, .pdfPrinter = PdfCarta,
         .pdfPaperWidth = sheetPaperWidth, .pdfPaperHeight = sheetPaperHeight,
         .prefix = "ECT_4_Folha", .prep = GerarDataMatrix, .margins = MargemLaser},
        {.code = 10, .document = "Etiquetas Correios 6 por folha",
         .templates = {{Always, "ECT6Folha.lrf", ECT6Folha},
                       {NewModels, "ECT6FolhaM2R2.lrf", ECT6Folha}},
         .bareNameInMessage = true, .output = LaserBatches, .pdfPrinter = PdfCarta,
         .prefix = "ECT_6_Folha", .prep = GerarDataMatrix, .prepWhen = NewModels,
         .prepMoment = BeforeTemplate, .margins = MargemLaser},
        {.code = 11, .document = "Etiquetas Lumo 4 por folha",
         .templates = {{Always, "Lumo4Folha.lrf", Lumo4Folha}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "Lumo_4_Folha",
         .margins = MargemLaser},
        {.code = 12, .document = "Etiquetas Lumo 6 por folha",
         .templates = {{Always, "Lumo6Folha.lrf", Lumo6Folha}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "Lumo_4_Folha",
         .margins = MargemLaser},
        {.code = 13, .document = "Carta registrada 6 por folha",
         .templates = {{Always, "CartaRegistrada6xFolha.lrf", ECT6Folha}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "Carta_",
         .margins = MargemLaser},
        {.code = 14, .document = "Declaração de conteúdo",
         .templates = {{Always, "DeclaracaoConteudo_v2.lrf", DiscConteudo}},
         .output = LaserBatches, .pdfPrinter = PdfCarta, .prefix = "DeclaracaoConteudo_",
         .margins = MargemLaser},
        {.code = 15, .document = "Etiqueta com declaração de conteúdo integrada A4",
         .templates = {{Always, "EctCttCarta.lrf", DiscConteudo},
                       {Declaration4Up, "EctCtd4xFolha.lrf", DiscConteudo}},
         .resolveFirstTemplate = true, .output = LaserBatches, .pdfPrinter = PdfCarta,
         .pdfPaperWidth = sheetPaperWidth, .pdfPaperHeight = sheetPaperHeight,
         .prefix = "DeclaracaoConteudoIntegrado_", .prep = GerarDataMatrix,
         .showWaitBeforePrep = true, .margins = MargemLaser},
        {.code = 16, .document = "Declaração de conteúdo +5",
         .templates = {{Always, "DeclaracaoConteudo15.lrf", DiscConteudo}},
         .download = false, .output = LaserBatches, .pdfPrinter = PdfCarta,
         .prefix = "DeclaracaoConteudoMais5_", .margins = MargemLaser},
        {.code = 17, .document = "Declaração de conteúdo 10x15 térmica",
         .templates = {{Always, "DeclaracaoConteudoZebra.lrf", DiscConteudo}},
         .download = false, .output = ThermalBatches, .pdfPrinter = Pdf10x15,
         .pdfPaperWidth = labelPaperWidth, .pdfPaperHeight = labelPaperHeight,
         .prefix = "DeclaracaoConteudoZebra_", .labelSize = LabelSizeRule::PrinterWithFallback,
         .sizeCheck = SizeCheck::B, .margins = MargemLaser},
        {.code = 18, .document = "Etiqueta com declaração de conteúdo integrada 10x15 térmica",
         .templates = {{Always, "EctCtt10x15.lrf", DiscConteudo},
                       {MercadoLivre, "ZebraMercadoEnviosConteudos.lrf", DiscConteudo}},
         .resolveFirstTemplate = true, .output = ThermalBatches, .pdfPrinter = Pdf10x15,
         .pdfPaperWidth = labelPaperWidth, .pdfPaperHeight = labelPaperHeight,
         .prefix = "DeclaracaoConteudoIntegrado_", .prep = GerarDataMatrix,
         .labelSize = LabelSizeRule::PrinterWithFallback, .sizeCheck = SizeCheck::B, .margins = MargemLaser},
        {.code = 19, .document = "Etiqueta Mercado Envios, modelo novo, térmica",
         .templates = {{Always, "ZebraMercadoEnvios.lrf", ZebraLogo}},
         .output = ThermalSingle, .pdfPrinter = Pdf10x15, .pdfPaperWidth = labelPaperWidth,
         .pdfPaperHeight = labelPaperHeight, .prefix = "DeclaracaoConteudoIntegrado_",
         .prep = GerarDataMatrix, .labelSize = LabelSizeRule::PrinterWithFallback, .sizeCheck = SizeCheck::B},
        // Codes 20 and 47 print the same card drawn across a 15 x 10 label (148 mm wide): both
        // turn the label, and their PDF keeps the template's own landscape page, where the 28 x 42
        // request on "PDF_10x15" would give an upright 10 x 15 page that cuts the card. Code 47
        // keeps its thermal margins on the turned label.
        {.code = 20, .document = "AR compacto 10x15 (ATM)",
         .templates = {{Always, "ARCompacto10x15.lrf", ARCompacto}},
         .output = ThermalSingle, .pdfOnLaserSelection = true, .pdfPrinter = Pdf10x15,
         .prefix = "AR_Compacto", .pdfCaption = false, .labelSize = LabelSizeRule::PrinterOnly,
         .sizeCheck = SizeCheck::BPrime, .margins = MargemLaser, .dateObjects = AlwaysVisible,
         .printerSetup = AtmLandscape},
        {.code = 21, .document = "Etiqueta de pré-postagem Lumo térmica (ATM)",
         .templates = {{Always, "LumoATM.lrf", Lumo}},
         .output = ThermalSingle, .pdfPrinter = Pdf10x15, .pdfPaperWidth = labelPaperWidth,
         .pdfPaperHeight = labelPaperHeight, .prefix = "Zebra_", .pdfCaption = false,
         .labelSize = LabelSizeRule::PrinterOnly, .sizeCheck = SizeCheck::B, .orientation = true},
        // The ATM labels keep the thermal margins as they are: a left position on top of them
        // would push the right-hand fields off the label.
        {.code = 22, .document = "Etiqueta Correios ATM, modelo antigo",
         .templates = {{Always, "ZebraLogoATM.lrf", ZebraLogo}},
         .output = ThermalSingle, .pdfPrinter = Pdf10x15, .pdfPaperWidth = labelPaperWidth,
         .pdfPaperHeight = labelPaperHeight, .prefix = "Zebra_", .pdfCaption = false,
         .prep = GerarQRCode, .prepMoment = BeforeTemplate, .labelSize = LabelSizeRule::PrinterOnly,
         .sizeCheck = SizeCheck::B, .marginsBeforePdf = true, .orientation = true},
        {.code = 23, .document = "Etiqueta Correios ATM, modelo novo",
         .templates = {{Always, "ZebraLogoNovoModeloATM.lrf", ZebraLogo}},
         .output = ThermalSingle, .pdfPrinter = Pdf10x15, .pdfPaperWidth = labelPaperWidth,
         .pdfPaperHeight = labelPaperHeight, .prefix = "Zebra_", .pdfCaption = false,
         .prep = GerarQRCode, .prepMoment = BeforeTemplate, .labelSize = LabelSizeRule::PrinterOnly,
         .sizeCheck = SizeCheck::B, .marginsBeforePdf = true, .orientation = true},
        {.code = 24, .document = "Declaração de conteúdo integrada 4 por folha",
         .templates = {{Always, "DeclaracaoConteudoIntegrado4Folha.lrf", DiscConteudo}},
         .output = LaserBatches, .pdfPrinter = FirstInList,
         .prefix = "DeclaracaoConteudoIntegrado_", .prep = GerarDataMatrix,
         .margins = MargemLaser},
        {.code = 25, .document = "Mercado Envios integrada A4",
         .templates = {{Always, "DeclaracaoConteudoIntegradoMercadoLivre.lrf", DiscConteudo}},
         .output = LaserBatches, .pdfPrinter = PdfCarta,
         .prefix = "DeclaracaoConteudoIntegrado_", .prep = GerarDataMatrix,
         .margins = MargemLaser},
        {.code = 26, .document = "Mercado Envios integrada 10x15 térmica",
         .templates = {{Always, "ZebraMercadoEnviosConteudos.lrf", ZebraLogo}},
         .output = ThermalBatches, .pdfPrinter = PdfCarta, .pdfPaperWidth = labelPaperWidth,
         .pdfPaperHeight = labelPaperHeight, .prefix = "DeclaracaoConteudoZebra_",
         .prep = GerarDataMatrix, .prepMoment = FirstOfAll, .labelSize = LabelSizeRule::PdfOrPrinter,
         .sizeCheck = SizeCheck::C, .margins = MargemLaser},
        {.code = 27, .document = "Sem impressão"},
        {.code = 28, .document = "Etiqueta de endereçamento térmica",
         .templates = {{Always, "EnderecamentoZebra.lrf", Lumo}},
         .output = ThermalSingle, .pdfPrinter = Pdf10x15, .pdfPaperWidth = labelPaperWidth,
         .pdfPaperHeight = labelPaperHeight, .prefix = "Zebra_", .pdfCaption = false,
         .orientation = true},
        {.code = 29, .document = "Etiquetas de endereçamento 4 por folha",
         .templates = {{Always, "Enderecamento4Folha.lrf", Lumo4Folha}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "Enderecamento_4_Folha",
         .margins = MargemLaser},
        {.code = 30, .document = "Etiquetas de endereçamento 6 por folha",
         .templates = {{Always, "Enderecamento6Folha.lrf", Lumo6Folha}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "Enderecamento_6_Folha",
         .margins = MargemLaser},
        {.code = 31, .document = "Etiqueta entrega ao vizinho térmica",
         .templates = {{Always, "EntregaVizinhoZebraR2.lrf", Lumo}},
         .output = ThermalSingle, .pdfPrinter = Pdf10x15, .pdfPaperWidth = labelPaperWidth,
         .pdfPaperHeight = labelPaperHeight, .prefix = "Zebra_", .pdfCaption = false,
         .orientation = true},
        {.code = 32, .document = "Etiquetas entrega ao vizinho 4 por folha",
         .templates = {{Always, "EntregaVizinho4Folha.lrf", Lumo4Folha}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "Enderecamento_4_Folha",
         .margins = MargemLaser},
        {.code = 33, .document = "Etiquetas entrega ao vizinho 6 por folha",
         .templates = {{Always, "EntregaVizinho6Folha.lrf", Lumo6Folha}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "Enderecamento_6_Folha",
         .margins = MargemLaser},
        {.code = 34, .document = "Etiqueta Correios 10x15, modelo simples",
         .templates = {{Always, "Ect10x15.lrf", ZebraLogo}},
         .output = ThermalSingle, .pdfPrinter = PdfCarta, .pdfPaperWidth = labelPaperWidth,
         .pdfPaperHeight = labelPaperHeight, .prefix = "Zebra_", .pdfCaption = false,
         .prep = GerarDataMatrix, .labelSize = LabelSizeRule::PrinterWithFallback, .sizeCheck = SizeCheck::D},
        {.code = 35, .document = "Etiquetas Correios 4 por folha, modelo simples",
         .templates = {{Always, "Ect4xFolha.lrf", ECT4Folha}},
         .output = LaserBatches, .pdfPrinter = PdfCarta, .prefix = "ECT_4_Folha",
         .prep = GerarDataMatrix, .margins = MargemLaser},
        {.code = 36, .document = "Etiqueta de carta registrada térmica",
         .templates = {{Always, "CartaRegistradaEtiqueta.lrf", ZebraLogo}},
         .output = ThermalSingle, .pdfOnLaserSelection = true, .pdfPrinter = Pdf10x15,
         .prefix = "CartaZebra_"},
        {.code = 37, .document = "Cartas registradas 4 por folha",
         .templates = {{Always, "CartaRegistrada4xFolha.lrf", ZebraLogo}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "Carta4xFolha_",
         .margins = MargemLaser},
        {.code = 38, .document = "DANFE simplificada térmica",
         .templates = {{SmallLabel, "MiniDanfe10x10.lrf", Zebra},
                       {LargeLabel, "MiniDanfeItens10x15.lrf", ZebraLogo},
                       {LargeLabel | DanfeWithoutItems, "MiniDanfe10x15.lrf", ZebraLogo}},
         .output = ThermalSingle, .pdfPrinter = Pdf10x15, .prefix = "DANFE_",
         .labelSize = LabelSizeRule::PdfOrPrinter},
        {.code = 39, .document = "DANFE simplificada 4 por folha",
         .templates = {{Always, "MiniDanfeItens4xFolha.lrf", ECT4Folha},
                       {DanfeWithoutItems, "MiniDanfe4xFolha.lrf", ECT4Folha}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "DANFE4xFolha_",
         .margins = MargemLaser},
        {.code = 40, .document = "DANFE simplificada 6 por folha",
         .templates = {{Always, "MiniDanfe6xFolha.lrf", ECT6Folha}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "DANFE6xFolha_",
         .margins = MargemLaser},
        {.code = 41, .document = "Etiqueta com DANFE integrada térmica",
         .templates = {{SmallLabel, "MiniDanfeIntegrado10x10.lrf", Zebra},
                       {LargeLabel, "MiniDanfeIntegradoItens10x15.lrf", ZebraLogo},
                       {LargeLabel | DanfeWithoutItems, "MiniDanfeIntegrado10x15.lrf", ZebraLogo}},
         .output = ThermalSingle, .pdfPrinter = Pdf10x15, .prefix = "DANFE_",
         .prep = GerarDataMatrix, .labelSize = LabelSizeRule::PdfOrPrinter},
        {.code = 42, .document = "Etiqueta com DANFE integrada 4 por folha",
         .templates = {{Always, "MiniDanfeIntegradoItens4xFolha.lrf", ECT4Folha},
                       {DanfeWithoutItems, "MiniDanfeIntegrado4xFolha.lrf", ECT4Folha}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "DANFE4xFolha_",
         .prep = GerarDataMatrix, .margins = MargemLaser},
        {.code = 43, .document = "Etiqueta com DANFE integrada 6 por folha",
         .templates = {{Always, "MiniDanfeIntegrado6xFolha.lrf", ECT6Folha}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "DANFE6xFolha_",
         .prep = GerarDataMatrix, .margins = MargemLaser},
        {.code = 44, .document = "AR eletrônico integrado, folha",
         .templates = {{Always, "ARe3xFolhaIntegrado.lrf", ARDataMatrix}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "AR_Digital_",
         .prep = GerarDataMatrix, .margins = MargemLaser},
        {.code = 45, .document = "AR eletrônico modelo envelope, folha",
         .templates = {{Always, "ARe3xFolha.lrf", ARDataMatrix}},
         .output = LaserSingle, .pdfPrinter = PdfCarta, .prefix = "AR_Digital_",
         .prep = GerarDataMatrix, .margins = MargemLaser},
        {.code = 46, .document = "Declaração de conteúdo integrada A4 +5",
         .templates = {{Always, "EctCttCarta15.lrf", DiscConteudo}},
         .download = false, .output = LaserBatches, .pdfPrinter = PdfCarta,
         .prefix = "DeclaracaoConteudoMais5_", .margins = MargemLaser},
        {.code = 47, .document = "AR tradicional 10x15 térmico",
         .templates = {{Always, "ARCompacto10x15.lrf", ZebraLogo}},
         .bareNameInMessage = true, .output = ThermalBatches, .pdfPrinter = Pdf10x15,
         .prefix = "Zebra_", .pdfCaption = false, .prep = GerarDataMatrix,
         .labelSize = LabelSizeRule::PdfOrPrinter, .sizeCheck = SizeCheck::E, .marginsBeforePdf = true,
         .printerSetup = TurnedLabel},
        {.code = 48, .document = "AR eletrônico 10x15 térmico",
         .templates = {{Always, "AREletronico10x15.lrf", ARDataMatrix}},
         .output = ThermalSingle, .pdfPrinter = PdfCarta, .prefix = "AR_Digital_",
         .prep = GerarDataMatrix, .closeWaitAfterPrep = true, .labelSize = LabelSizeRule::PdfOrPrinter,
         .sizeCheck = SizeCheck::E, .margins = MargemLaser},
    };
    // clang-format on
}

} // namespace

// Item texts in cmbAR order with their layout code and auto-print count. The order is not code
// order: index 1, "AR Comum", prints with code 5 and puts 3 into SpinQtd. The 19 entries name 19
// different codes, so 29 of the 48 codes, 27 among them, are not reached through a print type.
// Counts follow the item text: 1 for the single thermal entries, 3 for the AR entries, 4 and 6 for
// those named 4xFolha and 6xFolha, 2 for the two A4 entries.
const std::vector<PrintType>& printTypes() {
    // A function-local static: built on the first call, with thread-safe initialisation from C++11
    // on, and kept for the rest of the program, so callers may hold the reference.
    static const std::vector<PrintType> types = {
        {"Etiqueta Correios (Zebra)", 1, 1},
        {"AR Comum", 5, 3},
        {"AR Comum Compacto", 7, 3},
        {"AR Comum Integrado", 3, 3},
        {"AR Digital", 2, 3},
        {"AR Digital Compacto", 6, 3},
        {"AR Digital Integrado", 8, 3},
        {"Etiqueta Correios 4xFolha", 9, 4},
        {"Etiqueta Correios 6xFolha", 10, 6},
        {"Etiqueta SiRK/Lumo (Zebra)", 4, 1},
        {"Etiqueta SiRK/Lumo 4xFolha", 11, 4},
        {"Etiqueta SiRK/Lumo 6xFolha", 12, 6},
        {"Etiqueta Correios+Declaração de Conteúdo (zebra)", 18, 1},
        {"Etiqueta Correios+Declaração de Conteudo A4", 15, 2},
        {"Etiqueta Correios+Mini DANFE (zebra)", 41, 1},
        {"Etiqueta Correios+Mini DANFE A4", 42, 2},
        {"Mini DANFE (zebra)", 38, 1},
        {"Mini Danfe (4xFolha)", 39, 4},
        {"Mini Danfe (6xFolha)", 40, 6},
    };
    return types;
}

// Rows without a .margins entry read MargemZebra: codes 1, 4, 19, 21, 22, 23, 28, 31, 34, 36, 38,
// 41 and 47, plus the empty 27; of these, 1, 22, 23 and 47 also set marginsBeforePdf. Every other
// row reads MargemLaser, the thermal rows 17, 18, 20, 26 and 48 included.
const std::vector<LayoutRow>& layoutTable() {
    // Some switches are set on one or a few codes only, worth checking before changing a default:
    // prepWhen only on code 10, so its DataMatrix step runs only under NewModels and before the
    // template; prepMoment FirstOfAll only on 26, BeforeTemplate on 10, 22 and 23; FirstInList
    // only on 24; printerSetup only on 20 and 47; download false only on 16, 17 and 46;
    // showWaitBeforePrep only on 15; closeWaitAfterPrep on 2, 6, 8 and 48.
    static const std::vector<LayoutRow> table = buildTable();
    // Prefixes are shared between rows: 15, 18, 19, 24 and 25 all use
    // "DeclaracaoConteudoIntegrado_", 7 and 20 use "AR_Compacto", and eight rows use "Zebra_", so
    // a PDF's name does not tell which code wrote it.
    return table;
}

// Code 27 lies inside the range and so yields a row, not nullptr: it sets only code and document,
// so its output is None and its templates are empty, and a caller that goes on to choose a
// template for it finds none.
const LayoutRow* layoutRow(int code) {
    // Codes of 0 and below and anything above the table size, 48, give nullptr. The size is read
    // from the table, so a row 49 added at the end widens the range by itself; today code 49 fails
    // 49 > 48 and returns nullptr.
    if (code < 1 || code > int(layoutTable().size()))
        return nullptr;
    // Correct only while rows stay in code order: code 1 is index 0, code 48 index 47. The pointer
    // refers into the static vector and must not be freed.
    return &layoutTable()[std::size_t(code - 1)];
}

// Maps a cmbAR item index to a code; 0 on failure, which layoutRow in turn rejects with nullptr,
// so the two calls together need only one null check.
int layoutCodeForPrintType(int printTypeIndex) {
    // Negative indexes such as -1 and any index of 19 or more return 0.
    if (printTypeIndex < 0 || printTypeIndex >= int(printTypes().size()))
        return 0;
    // Example: index 13, "Etiqueta Correios+Declaração de Conteudo A4", returns 15, whose row is
    // the integrated A4 label with declaration.
    return printTypes()[std::size_t(printTypeIndex)].layoutCode;
}

// True only for ThermalSingle and ThermalBatches; None (code 27), LaserSingle and LaserBatches
// give false. Codes 20 and 36, which write PDF by the laser selection, still count as thermal here
// because their output is ThermalSingle.
bool isThermal(OutputProcedure output) {
    return output == OutputProcedure::ThermalSingle || output == OutputProcedure::ThermalBatches;
}

} // namespace klb
