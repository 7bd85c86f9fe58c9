/*
 * Hands out a set replacement clock, else one static SystemClock; setClock stores the pointer
 * unowned.
 */
#include "platform/Clock.h"

namespace klb {
namespace {
const Clock* current = nullptr;
}

const Clock& clock() {
    static const SystemClock system;
    return current ? *current : system;
}

void setClock(const Clock* replacement) {
    current = replacement;
}

} // namespace klb
