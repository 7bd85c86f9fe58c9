#pragma once

#include "print/LayoutTable.h"

namespace klb {

struct LabelOptions;

// What the conditions of the layout table are tested against: the job's label options, the
// measured label height and two fields of the first record.
struct ConditionFacts {
    const LabelOptions& labels;
    int labelHeight = 15;        // whole centimetres
    bool mercadoLivre = false;   // mlivre is "1"
    bool twoLetterSigla = false; // sigla_AD has exactly 2 characters
};

// Whether every condition bit of `when` holds.
bool conditionsHold(unsigned when, const ConditionFacts& facts);

// Of a row's templates the last one whose conditions hold; nullptr when none does.
const TemplateChoice* chosenTemplate(const LayoutRow& row, const ConditionFacts& facts);

} // namespace klb
