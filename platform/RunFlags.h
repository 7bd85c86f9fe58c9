#pragma once

namespace klb {

// Flags of the whole run taken from the command line. The bulk-print flag is also raised and
// lowered by folder printing; while it is on, records are not authenticated. They are not
// settings: nothing of them is stored.
struct RunFlags {
    bool offlineMode = false;
    bool bulkPrint = false;
    // Raised by requestTermination(): the program ends without running the close steps of the
    // main window (a one-shot print or the unattended run is over).
    bool terminateRequested = false;
};

RunFlags& runFlags();

// Ends the program: raises terminateRequested, which the program body checks before it enters
// the event loop, and leaves the event loop when it already runs.
void requestTermination();

} // namespace klb
