/*
 * Records each shown message and answers with the next scripted answer, or with the message's
 * default button once the script is used up.
 */
#include "fakes/RecordingDialogs.h"

namespace klb {

int RecordingDialogs::show(const Message& message) {
    shown.append(message);
    if (!answers.isEmpty())
        return answers.takeFirst();
    return message.defaultButton;
}

QStringList RecordingDialogs::texts() const {
    QStringList result;
    for (const Message& message : shown)
        result.append(message.text);
    return result;
}

} // namespace klb
