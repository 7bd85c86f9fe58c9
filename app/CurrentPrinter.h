#pragma once

#include <QString>

namespace klb {

// The creation handler's printer step: makes the saved selection the current printer of the
// printer layer, with raw mode off. A name the layer does not list (a printer removed since the
// selection was saved, or the PDF entry "SALVAR EM ARQUIVO PDF", which is no printer) is skipped,
// and so is a printer the layer fails to select: start-up goes on either way.
void selectCurrentPrinter(const QString& name);

} // namespace klb
