// The logo labels and the four-per-sheet labels (ZebraLogo, ECT4Folha); also the second half of
// every content declaration call.

#include "layouts/FillHandlers.h"
#include "layouts/FillText.h"
#include "layouts/ImageNaming.h"
#include "layouts/SharedFillRules.h"

#include "report/ReportObject.h"
#include "settings/Settings.h"

#include <QFileInfo>

namespace klb {

namespace {

using namespace fill;

// R of the rules: the label belongs to a reverse-logistics request.
bool reverseLogistics(const FillCall& call) {
    // Any text in rfxidx counts, spaces included, because fieldEmpty tests for empty text and does
    // not trim.
    return !call.fieldEmpty("rfxidx");
}

// This is a substring test, so a SimboloRemessa that holds "3v.png" after a folder name also
// counts. Such labels show the symbol in the DataMatrix slot and hide SimboloRemessa's own picture
// and ImgDest.
bool symbolIs3v(const FillCall& call) {
    return call.field("SimboloRemessa").contains(QStringLiteral("3v.png"));
}

bool compactContract(const FillCall& call) {
    // ctt_cbo is trimmed first, so " 3 " also selects the compact layout that shifts lblcorreios,
    // lblcontrato and LogoPequeno.
    return call.trimmedField("ctt_cbo") == QStringLiteral("3");
}

bool newModels(const FillCall& call) {
    // Either new-model option selects the 100-byte recipient layout and enables the neighbour
    // block.
    return call.labels().newModel || call.labels().newModel2;
}

// The neighbour's block is printed when the shipment may be left with a neighbour.
bool neighbourDelivery(const FillCall& call) {
    // A reverse-logistics label never gets the neighbour block, even when nro_viz is filled.
    return !call.fieldEmpty("nro_viz") && !reverseLogistics(call);
}

void correiosLabel(FillCall& call) {
    // Only on compact contracts does the label go 6 units down and 4 left, with a
    // default-constructed QColor as its fill.
    if (!compactContract(call))
        return;
    call.moveDown(6);
    call.moveLeft(4);
    call.object().setFillColor(QColor()); // transparent
}

void contractLabel(FillCall& call) {
    // The same 6 units down as lblcorreios, without the left shift.
    if (compactContract(call))
        call.moveDown(6);
}

void smallLogo(FillCall& call) {
    // One unit less down than lblcorreios, with the same 4 units left.
    if (!compactContract(call))
        return;
    call.moveDown(5);
    call.moveLeft(4);
}

void dataMatrix(FillCall& call) {
    // The picture is cleared first, so with neither a 3v symbol nor an ect_reg the object prints
    // empty. The 3v symbol wins over the bar code. For the bar code, barcodeImagePathForRecord
    // prefers the record's own TempDM file (ect_reg%#index.bmp) over the shared ect_reg.bmp.
    call.clearPicture();
    if (symbolIs3v(call))
        call.load(imgFolderImage(call.field("SimboloRemessa")));
    else if (!call.fieldBlank("ect_reg"))
        call.load(barcodeImagePathForRecord(call.field("ect_reg"), call.recordIndex()));
}

void symbolPicture(FillCall& call) {
    // An empty symbol or the 3v one clears the picture and skips the indicia rule.
    if (call.fieldEmpty("SimboloRemessa") || symbolIs3v(call)) {
        call.clearPicture();
        return;
    }
    const QString path = imgFolderImage(call.field("SimboloRemessa"));
    // A missing file leaves the object's visibility as the template had it;
    // clearIndiciaWithoutTexts runs in both cases.
    if (QFileInfo(path).isFile()) {
        call.load(path);
        call.object().setVisible(true);
    }
    clearIndiciaWithoutTexts(call);
}

// The code line of lblservico wraps in a taller box.
void wrappedServiceCode(ReportObject& label) {
    label.setFontSize(8);
    label.setWordWrap(true);
    label.setHeight(50);
}

void invoiceLines(FillCall& call) {
    // not_num and plp_num are left out when blank, but nro_pedido only when empty, so a pedido of
    // spaces still prints "Ped: ". Missing lines leave no gap: a label with only a PLP has a
    // single line.
    call.setLines({
        lineIf(!call.fieldBlank("not_num"), "NF: " + call.field("not_num")),
        lineIf(!call.fieldBlank("plp_num"), "PLP: " + call.field("plp_num")),
        lineIf(!call.fieldEmpty("nro_pedido"), "Ped: " + call.field("nro_pedido")),
    });
}

void volumeAndWeight(FillCall& call) {
    // The volume line always prints: vol_pos 2 and vol_qtd 3 give "Volume: 2/3". The weight line
    // prints only with printWeight.
    call.setLines({
        "Volume: " + call.field("vol_pos") + "/" + call.field("vol_qtd"),
        lineIf(call.labels().printWeight, "Peso (g): " + call.field("vol_pes")),
    });
}

// Both layouts cut by UTF-8 bytes, so an accented name keeps fewer letters, and des_acd is
// upper-cased after the cut. The new models allow 100 bytes and use 8 pt when des_acd prints, 9 pt
// otherwise. The old ones cut at 50 and 48 bytes and keep the template font.
void recipient(FillCall& call) {
    const bool blankAcd = call.fieldBlank("des_acd");
    if (newModels(call)) {
        call.object().setFontSize(blankAcd ? 9 : 8);
        call.setLines({
            trimBlanks(utf8Left(call.field("des_nom"), 100)),
            lineIf(!blankAcd, trimBlanks(utf8Left(call.field("des_acd"), 100)).toUpper()),
            streetComplementDistrict(call),
        });
        return;
    }
    // An empty complement gives just the district; otherwise the line is "complement - district",
    // for example "Apto 12 - Centro".
    const bool withComplement = !call.fieldEmpty("des_cpl");
    call.setLines({
        trimBlanks(utf8Left(call.field("des_nom"), 50)),
        lineIf(!blankAcd, trimBlanks(utf8Left(call.field("des_acd"), 48)).toUpper()),
        call.field("des_log"),
        withComplement ? call.field("des_cpl") + " - " + call.field("des_brr")
                       : call.field("des_brr"),
    });
}

void recipientNotes(FillCall& call) {
    // Each of the three notes is left out when empty, and the posting company and today's date
    // follow them, each behind its own option.
    call.setLines({
        lineIf(!call.fieldEmpty("vol_obs1"), call.field("vol_obs1")),
        lineIf(!call.fieldEmpty("vol_obs2"), call.field("vol_obs2")),
        lineIf(!call.fieldEmpty("vol_obs3"), call.field("vol_obs3")),
        lineIf(call.labels().printPostingCompany, call.field("nom_acf")),
        lineIf(call.labels().printDate, todayDateLine()),
    });
}

void postingAgency(FillCall& call) {
    // Only new-model-2 labels lose the NomAcf text when printPostingCompany is off; every other
    // case keeps the template's lines.
    if (call.labels().newModel2 && !call.labels().printPostingCompany)
        call.clearLines();
}

void neighbourBlock(FillCall& call) {
    // On older models TitViz and EndViz keep the visibility the template gave them.
    if (newModels(call))
        call.visibleIff(neighbourDelivery(call));
}

// Room for the neighbour's block: everything below it moves down.
void makeRoomForNeighbour(FillCall& call) {
    // Each object in neighbourMovedObjects moves the same 36 units, so their layout relative to
    // one another is kept.
    if (newModels(call) && neighbourDelivery(call))
        call.moveDown(36);
}

void recipientSymbol(FillCall& call) {
    // Hidden exactly when the symbol is the 3v one, which DataMatrix prints instead.
    call.visibleIff(!symbolIs3v(call));
}

// Reverse-logistics labels keep their numbering as the template has it.
void numbering(FillCall& call) {
    if (!reverseLogistics(call))
        numberingVisibility(call);
}

const QStringList& neighbourMovedObjects() {
    static const QStringList names = {"DivDest",   "TitDest",    "ImgDest",   "txtDestinatario",
                                      "CepDest",   "txtCepDest", "BarDest",   "ObsDest",
                                      "txtEndRem", "TitRem",     "txtNomRem", "Fechamento"};
    return names;
}

// applyRules runs every matching row in this order, so an object named by several rows gets all of
// them. txtDestinatario is filled by recipient and then moved by makeRoomForNeighbour, while
// ImgDest is moved first and then has its visibility set by recipientSymbol.
RuleTable ect4FolhaRules() {
    return {
        {named("rfx_idx"), [](FillCall& c) { c.visibleIff(reverseLogistics(c)); }},
        {named("lblcorreios"), correiosLabel},
        {named("lblcontrato"), contractLabel},
        {named("LogoPequeno"), smallLogo},
        {named("txtEtqSigla"), etqSiglaVisibility},
        {named("DataMatrix"), dataMatrix},
        {lowerCasedName("economico"), visibleWhenSymbolIs("Economico.png")},
        {lowerCasedName("expressa"), visibleWhenSymbolIs("Expressa.png")},
        {lowerCasedName("standard"), visibleWhenSymbolIs("Standard.png")},
        {lowerCasedName("premium"), visibleWhenSymbolIs("Premium.png")},
        {named("SimboloRemessa"), symbolPicture},
        {lowerCasedName("chancelacontrato"), chancelaContratoVisibility},
        {namedAnyOf(indiciaTexts()), indiciaTextVisibility},
        {named("UsrLogo"), [](FillCall& c) { c.showUserLogo(FillCall::LogoFetch::Always); }},
        {named("txtPLP"),
         [](FillCall& c) {
             // Only the PLP line; a blank plp_num leaves the box with no lines.
             c.setLines({lineIf(!c.fieldBlank("plp_num"), "PLP: " + c.field("plp_num"))});
         }},
        {named("lblservico"), serviceLabel(wrappedServiceCode)},
        {named("lblServicoItalico"), serviceItalic},
        {named("txtNF"), invoiceLines},
        {named("txtVolumePeso"), volumeAndWeight},
        {namedAnyOf({"txtDestinatario", "txtDestinatario1"}), recipient},
        {named("txtData"), imprimeDataVisibility},
        {named("txtPeso"), imprimePesoVisibility},
        {namedAnyOf(mercadoLivreFields()), visibleWhenFieldOfSameName},
        {named("ObsDest"), recipientNotes},
        {named("NomAcf"), postingAgency},
        {namedAnyOf({"TitViz", "EndViz"}), neighbourBlock},
        {namedAnyOf(neighbourMovedObjects()), makeRoomForNeighbour},
        {named("ImgDest"), recipientSymbol},
        {named("CodRast"), codRastVisibility},
        {named("Fechamento"), fechamento},
        {nameContains("NroEtq"), numbering},
        {named("txtNroNfeObs"), nroNfeObs},
        {named("txtNroNfeObsPequeno"), nroNfeObsPequeno},
        {named("TxtObs"), txtObsVisibility},
        {named("CodBarDecCont"), codBarDecCont},
        {named("PicAssinatura"), signaturePicture},
        // The 10x15 label with its declaration prints through this handler as well (the
        // Mercado Envios model of the logo component).
        {named("txtCttItens"), contentItemList},
    };
}

} // namespace

void ECT4FolhaEnterRect(const FillContext& context, QStringList& lines, ReportObject& object) {
    // The table is built on the first call and then shared by every later call, including the ones
    // DiscConteudoEnterRect makes; C++ makes this static initialisation thread-safe.
    static const RuleTable rules = ect4FolhaRules();
    applyRules(rules, context, lines, object);
}

} // namespace klb
