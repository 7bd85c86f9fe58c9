// The Lumo labels, one, four or six per sheet (Lumo, Lumo4Folha, Lumo6Folha).

#include "layouts/FillHandlers.h"
#include "layouts/FillText.h"
#include "layouts/SharedFillRules.h"

#include "report/ReportObject.h"

namespace klb {

namespace {

using namespace fill;

// Without a logo name the template's own picture stays.
void userLogo(FillCall& call) {
    if (!call.fieldBlank("usr_logo"))
        call.loadUserLogo(FillCall::LogoFetch::Always);
}

// The addressing-only and neighbour-delivery labels (layout codes 28 to 33) follow the post
// office's hand-addressing layout, which writes the CEP as "00000-000".
bool handAddressingLabel(const FillCall& call) {
    const int code = call.trimmedField("tip_rel").toInt();
    return code >= 28 && code <= 33;
}

void recipient(FillCall& call) {
    call.setLines({
        call.field("des_nom"),
        lineIf(!call.fieldBlank("des_acd"), trimBlanks(call.field("des_acd").toUpper())),
        call.field("des_log"),
        call.field("des_cpl") + " - " + call.field("des_brr"),
        call.field("des_cid") + " - " + call.field("des_uf"),
        cepParts(call, handAddressingLabel(call) ? QStringLiteral("-") : QStringLiteral(" - ")),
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
