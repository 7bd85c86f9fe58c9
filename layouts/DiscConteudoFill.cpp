// The content declarations (DiscConteudo).

#include "layouts/FillHandlers.h"
#include "layouts/FillText.h"
#include "layouts/SharedFillRules.h"

#include "report/ReportObject.h"

namespace klb {

namespace {

using namespace fill;

// Length of the description of the item an object prints (txtCtd08 and txtCtt05 print items 8
// and 5).
int itemDescriptionLength(const FillCall& call) {
    const QByteArray field = "disc_cont_" + QByteArray::number(nameNumber(call.name()));
    return utf8Length(call.field(field.constData()));
}

// Long descriptions get a smaller font so they stay on their line.
void itemFont(FillCall& call) {
    call.object().setFontSize(itemDescriptionLength(call) > 85 ? 7 : 8);
}

// The compact declarations print nothing under 6 pt: a long description wraps to the second
// line of its row instead of shrinking.
void compactItemFont(FillCall& call) {
    call.object().setFontSize(6);
}

// The Mercado Livre fields, the invoice number / observation trio and the signature picture are
// not repeated here: the label rules that run after these apply them to every object.
RuleTable discConteudoRules() {
    return {
        {namedAnyOf({"txtDia", "txtMes", "txtAno", "txtCidade"}), imprimeDataVisibility},
        {numberedName("txtCtd", 1, 20), itemFont},
        {numberedName("txtCtt", 1, 5), compactItemFont},
    };
}

} // namespace

void DiscConteudoEnterRect(const FillContext& context, QStringList& lines, ReportObject& object) {
    static const RuleTable rules = discConteudoRules();
    applyRules(rules, context, lines, object);
    ECT4FolhaEnterRect(context, lines, object);
}

} // namespace klb
