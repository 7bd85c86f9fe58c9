/*
 * Records each OS request as a Call and reports success. runAndWait answers through exitCodeOf,
 * given the program and its arguments joined by spaces, or else with exitCode. The scoped variant
 * installs itself for its own lifetime.
 */
#include "fakes/RecordingOsActions.h"

namespace klb {

bool RecordingOsActions::openDocument(const QString& path) {
    calls.append({QStringLiteral("openDocument"), path, {}});
    return true;
}

bool RecordingOsActions::openUrl(const QString& url) {
    calls.append({QStringLiteral("openUrl"), url, {}});
    return true;
}

bool RecordingOsActions::startDetached(const QString& program, const QStringList& arguments) {
    calls.append({QStringLiteral("startDetached"), program, arguments});
    return true;
}

int RecordingOsActions::runAndWait(const QString& program, const QStringList& arguments) {
    calls.append({QStringLiteral("runAndWait"), program, arguments});
    if (exitCodeOf)
        return exitCodeOf((QStringList{program} + arguments).join(QLatin1Char(' ')));
    return exitCode;
}

ScopedRecordingOsActions::ScopedRecordingOsActions() {
    setOsActions(this);
}

ScopedRecordingOsActions::~ScopedRecordingOsActions() {
    setOsActions(nullptr);
}

} // namespace klb
