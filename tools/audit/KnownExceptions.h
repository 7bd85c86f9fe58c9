#pragma once

#include "tools/audit/AuditRules.h"

#include <vector>

namespace klb::audit {

// A failure the audit knows of and accepts for now, with the reason. Patterns are regular
// expressions matched against the whole rule id, template name and object (or pair) name.
struct KnownException {
    const char* ruleId;
    const char* templates;
    const char* objects;
    const char* reason;
};

const std::vector<KnownException>& knownExceptions();

// The exception that covers a finding, or nullptr.
const KnownException* exceptionFor(const Finding& finding);

} // namespace klb::audit
