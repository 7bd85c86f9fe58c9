#include "app/config/ProcessFlags.h"

namespace klb {

OptionFlags& optionFlags() {
    static OptionFlags flags;
    return flags;
}

RunFlags& runFlags() {
    static RunFlags flags;
    return flags;
}

} // namespace klb
