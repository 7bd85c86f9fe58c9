#pragma once

namespace klb {

// Qt's PDF writer, which is also what a printer is handed on Linux (the spooler takes PDF),
// takes two buffers of 16 MB for every page it compresses. With glibc's defaults each one is
// mapped and unmapped again, and the kernel hands out fresh zeroed pages for it on every page:
// about a tenth of a label job. Buffers that size are served from the heap instead, and freed
// heap memory is kept up to 64 MB, so a page's buffers are the last page's. The allocator is the
// whole process's, so the program decides it: main() calls this once, before the first output
// (the benchmarks too, to measure what the station does); without glibc it does nothing.
void keepPageBuffersInHeap();

} // namespace klb
