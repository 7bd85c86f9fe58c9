#pragma once

#include <QString>

namespace klb::audit {

// Whether a regular expression matches the whole of a text (rule ids, template and object
// names in the audit's tables).
bool matchesWhole(const char* pattern, const QString& text);

} // namespace klb::audit
