#include "platform/PageBuffers.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace klb {

// call_once applies the two glibc thresholds once per process, so later calls change nothing.
void keepPageBuffersInHeap() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}

} // namespace klb
