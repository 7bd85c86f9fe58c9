/*
 * Picks a layout row's template. conditionsHold reads each set bit of a mask as one test on the
 * facts and fails at the first test that does not hold. chosenTemplate checks every choice of the
 * row and keeps the last that holds, so a later choice overrides an earlier one.
 */
#include "print/TemplateConditions.h"

#include "settings/Settings.h"

namespace klb {

bool conditionsHold(unsigned when, const ConditionFacts& facts) {
    using namespace conditions;
    const LabelOptions& labels = facts.labels;
    const auto test = [when](Condition condition) { return (when & condition) != 0; };
    // The split is at 13 cm: a height of 12 passes SmallLabel and 13 passes LargeLabel. With both
    // bits set, no height passes.
    if (test(SmallLabel) && !(facts.labelHeight < 13))
        return false;
    if (test(LargeLabel) && !(facts.labelHeight >= 13))
        return false;
    if (test(NewModels) && !(labels.newModel || labels.newModel2))
        return false;
    // This holds only when newModel alone is set; with both models set it fails.
    if (test(OnlyNovosModelos) && !(labels.newModel && !labels.newModel2))
        return false;
    if (test(OnlyNovosModelos2) && !(labels.newModel2 && !labels.newModel))
        return false;
    if (test(MercadoLivre) && !facts.mercadoLivre)
        return false;
    if (test(TwoLetterSigla) && !facts.twoLetterSigla)
        return false;
    if (test(Declaration4Up) && !labels.declarationBesideLabel)
        return false;
    if (test(DanfeWithoutItems) && !labels.danfeWithoutItems)
        return false;
    return true;
}

const TemplateChoice* chosenTemplate(const LayoutRow& row, const ConditionFacts& facts) {
    const TemplateChoice* chosen = nullptr;
    for (const TemplateChoice& choice : row.templates) {
        // There is no break, so a later match replaces an earlier one. A choice whose mask is 0
        // always holds.
        if (conditionsHold(choice.when, facts))
            chosen = &choice;
    }
    return chosen;
}

} // namespace klb
