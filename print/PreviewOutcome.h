#pragma once

#include <QString>

namespace klb {

class Report;

// What became of a preview: only pages the clerk printed from it are output. Closing it with
// "Sair" prints nothing, and the records must then stay with the clerk.
enum class PreviewOutcome {
    // Nothing could be prepared (see the report's errorString()); no preview was shown.
    NotPrepared,
    ClosedWithoutPrinting,
    // At least one print job of the preview reached the spooler.
    Printed,
};

// Prepares the report and shows its modal preview, watching what the preview hands to the
// report's printers.
PreviewOutcome showPreview(Report& report);

} // namespace klb
