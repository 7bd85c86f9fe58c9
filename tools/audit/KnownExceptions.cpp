#include "KnownExceptions.h"

#include <QRegularExpression>

namespace klb::audit {

namespace {

// What the templates cannot reach yet, each with its reason. Keep it short: an entry here is a
// document that is not post-office ready.
const std::vector<KnownException> exceptions = {
};

bool matchesWhole(const char* pattern, const QString& text) {
    const QRegularExpression expression(
        QRegularExpression::anchoredPattern(QString::fromUtf8(pattern)));
    return expression.match(text).hasMatch();
}

} // namespace

const std::vector<KnownException>& knownExceptions() {
    return exceptions;
}

const KnownException* exceptionFor(const Finding& finding) {
    for (const KnownException& exception : exceptions)
        if (finding.ruleId == QLatin1String(exception.ruleId) &&
            matchesWhole(exception.templates, finding.templateName) &&
            matchesWhole(exception.objects, finding.object))
            return &exception;
    return nullptr;
}

} // namespace klb::audit
