#pragma once

namespace klb {

// Process-wide copies of eight on/off settings, read by the print engine and the fill handlers
// during a job. They are set together with their controls whenever the configuration is loaded
// or saved.
struct OptionFlags {
    bool ImpZebra = false;
    bool ImpLaser = false;
    bool ImprimeData = false;
    bool ImprimePeso = false;
    bool NovosModelos = true;
    bool NovosModelos2 = false;
    bool chkDecContInt4Folha = false;
    bool chkNaoVerificarAtualizacoes = false;
};

// Flags of the whole run taken from the command line. The bulk-print flag is also raised and
// lowered by folder printing; while it is on, records are not authenticated.
struct RunFlags {
    bool offlineMode = false;
    bool bulkPrint = false;
    // Raised by requestTermination(): the program ends without running the close steps of the
    // main window (a one-shot print or the unattended run is over).
    bool terminateRequested = false;
};

OptionFlags& optionFlags();
RunFlags& runFlags();

// Ends the program: raises terminateRequested, which the program body checks before it enters
// the event loop, and leaves the event loop when it already runs.
void requestTermination();

} // namespace klb
