/*
 * Lists every template the audit prints, with its layout code, the model settings that reach it
 * and the flags that set it apart. Alongside are the option-set variants each template is printed
 * under and the layout codes that have a third-copy print. `templateJobs` builds a new vector on
 * each call, while `variants` keeps one static list. Several templates share a layout code, such
 * as 38 or 41, and the boolean flags tell them apart.
 */
#include "tools/audit/TemplateJobs.h"

namespace klb::audit {

// The switch covers all four settings; the trailing empty string is reached only by a value
// outside them.
QString modelsName(Models models) {
    switch (models) {
    case Models::None:
        return QStringLiteral("old models");
    case Models::Novos:
        return QStringLiteral("NovosModelos");
    case Models::Novos2:
        return QStringLiteral("NovosModelos2");
    case Models::Both:
        return QStringLiteral("NovosModelos+NovosModelos2");
    }
    return {};
}

namespace {

// Each list's first setting is the one the options-off print runs under, so both lists put Novos
// first.
const std::vector<Models> stationDefault = {Models::Novos};
const std::vector<Models> anyModels = {Models::Novos, Models::None};

} // namespace

// Every template with the layout code and settings that reach it.
std::vector<TemplateJob> templateJobs() {
    using enum Models;
    // Fields are positional: file, code, models, smallLabel, mercadoLivre, twoLetterSigla,
    // declarationBeside, danfeWithoutItems. {"MiniDanfe10x15", 38, anyModels, false, false, false,
    // false, true} sets only danfeWithoutItems, which is what sets it apart from
    // MiniDanfeItens10x15 on the same code. A trailing false may be left out, as in {"Zebra", 1,
    // {None}, true}.
    return {
        {"Zebra", 1, {None}, true},
        {"Ect10x10R2", 1, {Novos, Novos2, Both}, true},
        {"ZebraMercadoLivre", 1, {Novos}, true, true},
        {"ZebraLogo", 1, {Both, None}},
        {"Ect10x15R2", 1, {Novos}},
        {"Ect10x15M2R2", 1, {Novos2}},
        {"ZebraMercadoEnvios", 1, stationDefault, false, true},
        {"ARDigital3Digitos", 2, anyModels},
        {"ARDigital2Digitos", 2, anyModels, false, false, true},
        {"ARIntegrado", 3, anyModels},
        {"Lumo", 4, anyModels},
        {"AR", 5, anyModels},
        {"ARDigitalCompacto3Digitos", 6, anyModels},
        {"ARDigitalCompacto2Digitos", 6, anyModels, false, false, true},
        {"ARCompacto", 7, anyModels},
        {"ARDigitalIntegrado3Digitos", 8, anyModels},
        {"ARDigitalIntegrado2Digitos", 8, anyModels, false, false, true},
        {"ECT4Folha", 9, {Both, None}},
        {"Ect4xFolhaR2", 9, {Novos}},
        {"ECT4xFolhaM2R2", 9, {Novos2}},
        {"ECT4FolhaMercadoLivre", 9, stationDefault, false, true},
        {"ECT6Folha", 10, {None}},
        {"ECT6FolhaM2R2", 10, {Novos, Novos2, Both}},
        {"Lumo4Folha", 11, anyModels},
        {"Lumo6Folha", 12, anyModels},
        {"CartaRegistrada6xFolha", 13, anyModels},
        {"DeclaracaoConteudo_v2", 14, anyModels},
        {"EctCttCarta", 15, anyModels},
        {"EctCtd4xFolha", 15, anyModels, false, false, false, true},
        {"DeclaracaoConteudo15", 16, anyModels},
        {"DeclaracaoConteudoZebra", 17, anyModels},
        {"EctCtt10x15", 18, anyModels},
        {"ZebraMercadoEnviosConteudos", 18, anyModels, false, true},
        {"ARCompacto10x15", 20, anyModels},
        {"LumoATM", 21, anyModels},
        {"ZebraLogoATM", 22, anyModels},
        {"ZebraLogoNovoModeloATM", 23, anyModels},
        {"DeclaracaoConteudoIntegrado4Folha", 24, anyModels},
        {"DeclaracaoConteudoIntegradoMercadoLivre", 25, anyModels},
        {"EnderecamentoZebra", 28, anyModels},
        {"Enderecamento4Folha", 29, anyModels},
        {"Enderecamento6Folha", 30, anyModels},
        {"EntregaVizinhoZebraR2", 31, anyModels},
        {"EntregaVizinho4Folha", 32, anyModels},
        {"EntregaVizinho6Folha", 33, anyModels},
        {"Ect10x15", 34, anyModels},
        {"Ect4xFolha", 35, anyModels},
        {"CartaRegistradaEtiqueta", 36, anyModels},
        {"CartaRegistrada4xFolha", 37, anyModels},
        {"MiniDanfe10x10", 38, anyModels, true},
        {"MiniDanfeItens10x15", 38, anyModels},
        {"MiniDanfe10x15", 38, anyModels, false, false, false, false, true},
        {"MiniDanfeItens4xFolha", 39, anyModels},
        {"MiniDanfe4xFolha", 39, anyModels, false, false, false, false, true},
        {"MiniDanfe6xFolha", 40, anyModels},
        {"MiniDanfeIntegrado10x10", 41, anyModels, true},
        {"MiniDanfeIntegradoItens10x15", 41, anyModels},
        {"MiniDanfeIntegrado10x15", 41, anyModels, false, false, false, false, true},
        {"MiniDanfeIntegradoItens4xFolha", 42, anyModels},
        {"MiniDanfeIntegrado4xFolha", 42, anyModels, false, false, false, false, true},
        {"MiniDanfeIntegrado6xFolha", 43, anyModels},
        {"ARe3xFolhaIntegrado", 44, anyModels},
        {"ARe3xFolha", 45, anyModels},
        {"EctCttCarta15", 46, anyModels},
        {"ARCompacto10x15", 47, anyModels},
        {"AREletronico10x15", 48, anyModels},
    };
}

// Fields are name, contract, neighbour, thirdCopy and optionsOn. Only the third variant asks for
// the third copy. Only the last turns the options off, and it also drops neighbour delivery. The
// static list is built once and the reference stays valid.
const std::vector<Variant>& variants() {
    static const std::vector<Variant> list = {
        {"contract, neighbour, all options on", true, true, false, true},
        {"no contract, neighbour, all options on", false, true, false, true},
        {"3rd copy, all options on", true, true, true, true},
        {"options off, no logo", true, false, false, false},
    };
    return list;
}

// Layout codes 1, 4, 9, 10, 11 and 12 have the extra print, numbered code + 100: code 9 gives 109.
bool hasThirdCopy(int code) {
    return code == 1 || code == 4 || code == 9 || code == 10 || code == 11 || code == 12;
}
} // namespace klb::audit
