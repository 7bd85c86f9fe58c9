#pragma once

#include <QString>

namespace klb {

class PrinterLayer;

// Before a job goes to a printer queue: a spooler that does not answer and a queue it does not
// have end the job with a PrinterError naming the printer; a queue that is stopped, refuses jobs
// or reports a printer fault (no media, cover open, offline...) asks the clerk "Deseja enviar
// mesmo assim?" ("Não" by default, also in the unattended run, where nobody answers) and, on
// "Não", throws PrintCancelled after noting it in the job log. A queue whose state is unknown
// (no spooler to ask) passes.
void checkQueueBeforeJob(const PrinterLayer& layer, const QString& printerName);

} // namespace klb
