// The thermal label (Zebra, ECT6Folha).

#include "layouts/FillHandlers.h"
#include "layouts/FillText.h"
#include "layouts/ImageNaming.h"
#include "layouts/SharedFillRules.h"

#include "report/ReportObject.h"
#include "settings/Settings.h"

namespace klb {

namespace {

using namespace fill;

// A "3v.png" symbol means the customer's own logo goes where the symbol would be.
bool logoInsteadOfSymbol(const FillCall& call) {
    return call.field("SimboloRemessa").contains(QStringLiteral("3v.png"));
}

void dataMatrix(FillCall& call) {
    // The picture is cleared first, so when neither branch below loads anything the object prints
    // empty.
    call.clearPicture();
    // With a "3v.png" symbol this object shows the user logo instead, and the code image is not
    // loaded even when ect_reg is set.
    if (logoInsteadOfSymbol(call))
        call.showUserLogo(FillCall::LogoFetch::NotOffline);
    else if (!call.fieldBlank("ect_reg"))
        call.load(barcodeImagePathForRecord(call.field("ect_reg"), call.recordIndex()));
}

void symbolPicture(FillCall& call) {
    const QString symbol = call.field("SimboloRemessa");
    // An empty symbol name clears the picture instead of loading a path that points at the image
    // folder itself.
    if (symbol.isEmpty())
        call.clearPicture();
    else
        call.load(imgFolderImage(symbol));
    // This runs after the load because it may clear the picture again when the template prints no
    // indicia texts.
    clearIndiciaWithoutTexts(call);
}

void invoiceLines(FillCall& call) {
    // Each optional line depends on its own field, but the volume line always prints: vol_pos 2
    // and vol_qtd 3 give "Volume: 2/3".
    call.setLines({
        lineIf(!call.fieldBlank("not_num"), "NF: " + call.field("not_num")),
        lineIf(!call.fieldBlank("plp_num"), "PLP: " + call.field("plp_num")),
        lineIf(!call.fieldBlank("nro_pedido"), "Ped: " + call.field("nro_pedido")),
        "Volume: " + call.field("vol_pos") + "/" + call.field("vol_qtd"),
        lineIf(call.labels().printWeight, "Peso (g): " + call.field("vol_pes")),
    });
}

void recipient(FillCall& call) {
    const bool blankAcd = call.fieldBlank("des_acd");
    // The new model joins street, complement and district on one line and cuts the des_acd line at
    // 40 characters instead of 50.
    if (call.labels().newModel) {
        call.setLines({
            utf8Left(call.field("des_nom"), 50),
            lineIf(!blankAcd, trimBlanks(utf8Left(call.field("des_acd"), 40).toUpper())),
            streetComplementDistrict(call),
        });
        return;
    }
    // Without a complement, the district stands alone with no " - " joiner.
    const bool withComplement = !call.fieldEmpty("des_cpl");
    call.setLines({
        utf8Left(call.field("des_nom"), 50),
        lineIf(!blankAcd, trimBlanks(utf8Left(call.field("des_acd"), 50).toUpper())),
        call.field("des_log"),
        withComplement ? call.field("des_cpl") + " - " + call.field("des_brr")
                       : call.field("des_brr"),
    });
}

// Only the reverse-logistics reports (1 and 10) carry the short address block.
void shortAddress(FillCall& call) {
    // A non-number gives 0 from toInt, so the object keeps the template's text.
    const int report = trimBlanks(call.field("tip_rel")).toInt();
    if (report != 1 && report != 10)
        return;
    call.setLines({
        lineIf(!call.fieldEmpty("des_acd"), utf8Left(call.field("des_acd"), 30)),
        trimBlanks(call.field("des_log") + " " + call.field("des_cpl") + " " +
                   call.field("des_brr")),
    });
}

RuleTable zebraRules() {
    // Picture1 hides exactly when dataMatrix shows the user logo, and lblservico puts the code
    // line of a record without a contract in size 9.
    return {
        {named("rfx_idx"), [](FillCall& c) { c.visibleIff(!c.fieldEmpty("rfxidx")); }},
        {named("DataMatrix"), dataMatrix},
        {named("Picture1"), [](FillCall& c) { c.visibleIff(!logoInsteadOfSymbol(c)); }},
        {named("SimboloRemessa"), symbolPicture},
        {lowerCasedName("economico"), visibleWhenSymbolIs("Economico.png")},
        {lowerCasedName("expressa"), visibleWhenSymbolIs("Expressa.png")},
        {lowerCasedName("standard"), visibleWhenSymbolIs("Standard.png")},
        {lowerCasedName("premium"), visibleWhenSymbolIs("Premium.png")},
        {named("UsrLogo"), [](FillCall& c) { c.showUserLogo(FillCall::LogoFetch::NotOffline); }},
        {named("lblservico"), serviceLabel([](ReportObject& label) { label.setFontSize(9); })},
        {named("lblServicoItalico"), serviceItalic},
        {named("txtData"), imprimeDataVisibility},
        {named("txtPeso"), imprimePesoVisibility},
        {named("txtEtqSigla"), etqSiglaVisibility},
        {named("txtNF"), invoiceLines},
        {named("txtDestinatario"), recipient},
        {lowerCasedName("txtendereco"), shortAddress},
        {lowerCasedName("chancelacontrato"), chancelaContratoVisibility},
        {namedAnyOf(indiciaTexts()), indiciaTextVisibility},
        {named("Fechamento"), fechamento},
        {named("CodRast"), codRastVisibility},
        {nameContains("NroEtq"), numberingVisibility},
    };
}

} // namespace

void ZebraEnterRect(const FillContext& context, QStringList& lines, ReportObject& object) {
    // The table is built once, on the first call, and then reused for every later record.
    static const RuleTable rules = zebraRules();
    applyRules(rules, context, lines, object);
}

} // namespace klb
