// The Lumo labels, one, four or six per sheet (Lumo, Lumo4Folha, Lumo6Folha).

#include "FillHandlers.h"
#include "FillText.h"
#include "SharedFillRules.h"

#include "report/ReportObject.h"

namespace klb {

namespace {

using namespace fill;

// Without a logo name the template's own picture stays.
void userLogo(FillCall& call) {
    if (!call.fieldBlank("usr_logo"))
        call.loadUserLogo(FillCall::LogoFetch::Always);
}

void recipient(FillCall& call) {
    call.setLines({
        call.field("des_nom"),
        lineIf(!call.fieldBlank("des_acd"), trimBlanks(call.field("des_acd").toUpper())),
        call.field("des_log"),
        call.field("des_cpl") + " - " + call.field("des_brr"),
        call.field("des_cid") + " - " + call.field("des_uf"),
        cepParts(call, " - "),
    });
}

RuleTable lumoRules() {
    return {
        {named("UsrLogo"), userLogo},
        {named("txtDestinatario"), recipient},
        {named("txtTerceiraVia"), thirdCopyMark},
    };
}

} // namespace

void LumoEnterRect(const FillContext& context, QStringList& lines, ReportObject& object) {
    static const RuleTable rules = lumoRules();
    applyRules(rules, context, lines, object);
}

} // namespace klb
