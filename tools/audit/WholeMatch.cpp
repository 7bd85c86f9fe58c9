/*
 * Anchors the pattern at both ends of the text and reports whether the whole text matches it.
 */
#include "tools/audit/WholeMatch.h"

#include <QRegularExpression>

namespace klb::audit {

bool matchesWhole(const char* pattern, const QString& text) {
    // With the anchoring, pattern "ab" does not match text "abc", though an unanchored search
    // would find it.
    const QRegularExpression expression(
        QRegularExpression::anchoredPattern(QString::fromUtf8(pattern)));
    return expression.match(text).hasMatch();
}

} // namespace klb::audit
