#pragma once

#include <QString>

#include <vector>

namespace klb::audit {

// A symbol's size as the audit measures it, in mm. A linear code has a width, a bar height and
// a module; the label 2D symbol only a side (width), its height and module are 0.
struct SymbolSize {
    double widthMm = 0;
    double heightMm = 0;
    double moduleMm = 0;
};

// "78.1 x 14.0 mm, module 0.50 mm" for a linear code, "16.0 mm" for the 2D symbol.
QString describe(const SymbolSize& size);

// A symbol a model prints below its official size, because its page cannot hold that size next
// to everything else it must print (on the combined models and the 6-up label cells the symbols
// give way, the text does not). `floor` is the size written down: the symbol may not shrink under
// it. Patterns are regular expressions matched against the whole rule id (a size rule:
// tracking-size, cep-size, label-2d-size), template name and object name. Unlike a known exception
// this is no waiver: the audit lists every reduced symbol it meets on every run.
struct ReducedSymbol {
    const char* ruleId;
    const char* templates;
    const char* objects;
    SymbolSize floor;
    const char* reason; // what takes the room the official size would need
};

const std::vector<ReducedSymbol>& reducedSymbols();

// The entry for a size finding of `ruleId` on `object` of `templateName`, or nullptr.
const ReducedSymbol* reducedSymbolFor(const QString& ruleId, const QString& templateName,
                                      const QString& object);

} // namespace klb::audit
