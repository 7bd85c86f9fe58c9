/*
 * Holds the table of symbols printed under their official size, each with the floor written down
 * and the reason the page needs the room, and finds the entry for a size finding. Several entries
 * share one reason string, one per page layout. `reducedSymbolFor` walks the table in order and
 * returns the first entry whose rule, template and object patterns each match the whole text, so
 * overlapping patterns must put the narrower entry first. `describe` turns a floor into the text
 * the report shows.
 */
#include "tools/audit/ReducedSymbols.h"

#include "tools/audit/WholeMatch.h"

namespace klb::audit {

namespace {

// The label and its content declaration on one 10x15 (tools/templates/make_labels.py).
constexpr const char* LabelWithDeclaration =
    "the label shares its 10x15 with the content declaration (parties, goods list, totals, "
    "declaration text and signature: 62 mm); the label keeps the 21.5 mm 2D symbol, the "
    "receiver's line, the addressee across the label (title, five lines of 6 pt, CEP and city "
    "line), the CEP bars and the 9.5 mm the neighbour shift needs: 80 x 18 mm tracking and "
    "40 x 18 mm CEP bars would need 7 mm more than the page has, so both keep the 0.50 mm "
    "module and give up height (14 and 15 mm)";

// The label over a DANFE strip (tools/templates_forms/make_forms.py).
constexpr const char* LabelWithDanfe =
    "the label shares its page with the simplified DANFE (title, 44-digit access key bars of "
    "10 mm, key digits, protocol, issuer, recipient and, on the item models, the items; "
    "captions never under 6 pt: 32.6 mm on the 10x10, 54 mm with eight items on the 4-up); "
    "4-dot tracking bars (78 mm) do not fit beside the 21.5 mm 2D symbol, so they take 3-dot "
    "modules (0.375 mm at 203 dpi, 0.38 mm at 600 dpi; read back at 203 and 300 dpi) and the "
    "height the label has left over the whole address and the 40 x 18 mm CEP bars";

// Shared by the three entries of the 6-up DANFE cell: its tracking bars, CEP bars and 2D symbol.
constexpr const char* LabelWithDanfeOn6Up =
    "the 84.67 mm cell of the 6-up sheet holds the label (52 mm) and the DANFE strip (32.6 mm: "
    "title beside the 10 mm access key bars, key digits, protocol, issuer, recipient; captions "
    "never under 6 pt); the 2D symbol takes 3-dot modules (16 mm), the tracking bars beside it "
    "3-dot modules and the 9.8 mm down to the contract and service rows, the CEP bars 33 mm "
    "wide and as tall as the five lines of the address beside them (15.2 mm) once the CEP and "
    "city line and the sender's rows have their room";

// The Correios labels of the 6-up sheet (tools/templates/make_labels.py).
constexpr const char* LabelOn6Up =
    "the 84.67 mm cell holds the 20 mm top row, the tracking code, the receiver's line, the "
    "addressee beside the 40 x 18 mm CEP bars (43 mm wide: a 50-character name, attention line "
    "or district needs eight to nine lines of the 8 pt minimum, 27.5-29.8 mm) and the sender; "
    "with 18 mm tracking bars the address would have 24-26 mm, so the bars keep the 0.51 mm "
    "module and give up height (15.9 mm beside the customer's logo, 13.3 mm under the 21.5 mm 2D "
    "symbol and its 3 mm clear zone, whose model also gives the name three lines)";

// Each floor is {width, height, module} in mm. Because matches are whole, "ECT6Folha" does not
// cover "ECT6FolhaM2R2", which keeps its own 13.3 mm height. The 2D entry gives only its side,
// 16.0, with height and module 0.
const std::vector<ReducedSymbol> symbols = {
    {"tracking-size", "ECT6Folha", "BarObjeto", {79.2, 15.9, 0.50}, LabelOn6Up},
    {"tracking-size", "ECT6FolhaM2R2", "BarObjeto", {79.2, 13.3, 0.50}, LabelOn6Up},
    {"tracking-size",
     "EctCtt10x15|ZebraMercadoEnviosConteudos",
     "BarObjeto",
     {78.1, 14.0, 0.50},
     LabelWithDeclaration},
    {"cep-size",
     "EctCtt10x15|ZebraMercadoEnviosConteudos",
     "BarDest",
     {39.5, 15.0, 0.50},
     LabelWithDeclaration},
    {"tracking-size",
     "MiniDanfeIntegrado10x10",
     "CodBarObjeto",
     {58.6, 14.9, 0.38},
     LabelWithDanfe},
    {"tracking-size",
     "MiniDanfeIntegradoItens4xFolha",
     "CodBarObjeto",
     {59.4, 17.2, 0.38},
     LabelWithDanfe},
    {"tracking-size",
     "MiniDanfeIntegrado6xFolha",
     "CodBarObjeto",
     {59.4, 9.8, 0.38},
     LabelWithDanfeOn6Up},
    {"cep-size", "MiniDanfeIntegrado6xFolha", "BarDest", {33.4, 15.2, 0.42}, LabelWithDanfeOn6Up},
    {"label-2d-size", "MiniDanfeIntegrado6xFolha", "DataMatrix", {16.0, 0, 0}, LabelWithDanfeOn6Up},
};

} // namespace

// The short form is taken only when height and module are both zero or less: {16.0, 0, 0} gives
// "16.0 mm", while {79.2, 15.9, 0.50} gives "79.2 x 15.9 mm, module 0.50 mm". Width and height get
// one decimal, the module two.
QString describe(const SymbolSize& size) {
    if (size.heightMm <= 0 && size.moduleMm <= 0)
        return QStringLiteral("%1 mm").arg(size.widthMm, 0, 'f', 1);
    return QStringLiteral("%1 x %2 mm, module %3 mm")
        .arg(size.widthMm, 0, 'f', 1)
        .arg(size.heightMm, 0, 'f', 1)
        .arg(size.moduleMm, 0, 'f', 2);
}

// The table is a namespace-scope constant, so the pointers `reducedSymbolFor` hands out stay valid
// for the whole program.
const std::vector<ReducedSymbol>& reducedSymbols() {
    return symbols;
}

// Returns nullptr when no entry matches all three texts.
const ReducedSymbol* reducedSymbolFor(const QString& ruleId, const QString& templateName,
                                      const QString& object) {
    for (const ReducedSymbol& symbol : symbols)
        if (matchesWhole(symbol.ruleId, ruleId) && matchesWhole(symbol.templates, templateName) &&
            matchesWhole(symbol.objects, object))
            return &symbol;
    return nullptr;
}

} // namespace klb::audit
