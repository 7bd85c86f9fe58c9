// The return-receipt cards: the common AR and the digital/electronic ARs (ARDataMatrix).

#include "layouts/FillHandlers.h"
#include "layouts/FillText.h"
#include "layouts/ImageNaming.h"
#include "layouts/SharedFillRules.h"

#include "report/ReportObject.h"
#include "settings/Settings.h"

namespace klb {

namespace {

using namespace fill;

// The AR card's address block has four lines: the name cut to 60, the des_acd line, the street
// line, and the CEP, city and state line. The des_acd line depends on that field not being blank
// and is upper-cased after its cut to 100.
void arRecipient(FillCall& call) {
    call.setLines({
        utf8Left(call.field("des_nom"), 60),
        lineIf(!call.fieldBlank("des_acd"), utf8Left(call.field("des_acd"), 100).toUpper()),
        call.field("des_log") + " " + call.field("des_cpl") + " " + call.field("des_brr"),
        cepParts(call, "-") + "  -  " + call.field("des_cid") + " - " + call.field("des_uf"),
    });
}

// Two-character service codes print the Box instead of the symbol.
bool shortAdditionalCode(const FillCall& call) {
    // A blank or empty sigla_AD has length 0, so it counts as short too.
    return utf8Length(call.trimmedField("sigla_AD")) <= 2;
}

// The electronic AR layouts 44 and 45 always carry the symbol.
void dataMatrix(FillCall& call) {
    call.clearPicture();
    // The record index goes along with the code because a repeated or empty tracking code gets an
    // image of its own.
    call.load(barcodeImagePathForRecord(call.field("ect_reg"), call.recordIndex()));
    const QString report = call.trimmedField("tip_rel");
    // For example, sigla_AD "AR" on tip_rel 44 keeps the symbol, while the same code on any other
    // layout hides it.
    call.visibleIff(!shortAdditionalCode(call) || report == QStringLiteral("44") ||
                    report == QStringLiteral("45"));
}

void additionalServices(FillCall& call) {
    QString services = call.field("ect_adc");
    // Every e-AR is removed, in any letter case, and the spaces around it stay: "AR e-AR MP"
    // becomes "AR  MP".
    services.remove(QStringLiteral("e-AR"), Qt::CaseInsensitive);
    call.setText(services);
}

void recipient(FillCall& call) {
    // Only for txtDestinatario1 is this true, and it is the lineIf condition for the CEP, city and
    // state line.
    const bool withCep = call.name() == QStringLiteral("txtDestinatario1");
    call.setLines({
        utf8Left(call.field("des_nom"), 50),
        lineIf(!call.fieldBlank("des_acd"), utf8Left(call.field("des_acd"), 50).toUpper()),
        streetComplementDistrict(call),
        lineIf(withCep,
               cepParts(call, "-") + " - " + call.field("des_cid") + "/" + call.field("des_uf")),
    });
}

void postingAgency(FillCall& call) {
    // When printPostingCompany is off, this rule sets no text at all.
    if (call.labels().printPostingCompany)
        call.setText(utf8Left(call.field("nom_acf"), 20) + " - " + call.field("sto_mcu"));
}

RuleTable arRules() {
    return {
        {named("txtDestinatarioAR"), arRecipient},
    };
}

RuleTable arDataMatrixRules() {
    // For a short code, Box shows and DataMatrix hides, except on layouts 44 and 45, where both
    // show.
    return {
        {named("DataMatrix"), dataMatrix},
        {named("Box"), [](FillCall& c) { c.visibleIff(shortAdditionalCode(c)); }},
        {namedAnyOf({"txtAdicionais", "txtAdicionais2"}), additionalServices},
        {namedAnyOf({"txtDestinatario", "txtDestinatario1"}), recipient},
        {named("AgeStoMcu"), postingAgency},
    };
}

} // namespace

void AREnterRect(const FillContext& context, QStringList& lines, ReportObject& object) {
    // This is a function-local static, so the table is built on the first call and reused by every
    // later call.
    static const RuleTable rules = arRules();
    applyRules(rules, context, lines, object);
}

void ARDataMatrixEnterRect(const FillContext& context, QStringList& lines, ReportObject& object) {
    // Built once on the first call, like the AR table.
    static const RuleTable rules = arDataMatrixRules();
    applyRules(rules, context, lines, object);
}

} // namespace klb
