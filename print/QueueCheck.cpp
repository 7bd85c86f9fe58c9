/*
 * Reads the queue's state from the printer layer just before a job and either lets the job
 * through, ends it with an error, or lets the clerk decide, logging the answer.
 */
#include "print/QueueCheck.h"

#include "platform/Dialogs.h"
#include "platform/JobLog.h"
#include "platform/LogFile.h"
#include "print/PrinterLayer.h"
#include "print/PrinterState.h"

namespace klb {

void checkQueueBeforeJob(const PrinterLayer& layer, const QString& printerName) {
    const PrinterState state = layer.printerState(printerName);
    // Unknown falls through to the problem text, which is empty for it, so a queue with no spooler
    // to ask is never held.
    switch (state.reach) {
    case PrinterState::Reach::SpoolerDown:
        throw PrinterError(spoolerDownText(printerName));
    case PrinterState::Reach::NoSuchQueue:
        throw PrinterError(printerNotFoundText(printerName, layer.printers()));
    case PrinterState::Reach::Unknown:
    case PrinterState::Reach::Known:
        break;
    }
    const QString problem = printerProblemText(printerName, state);
    if (problem.isEmpty())
        return;
    const Message question{QStringLiteral("Atenção:"),
                           problem + QStringLiteral("\n\nDeseja enviar mesmo assim?"),
                           MessageIcon::Warning,
                           {QStringLiteral("Sim"), QStringLiteral("Não")},
                           1,
                           1};
    // Index 0 is the first button, "Sim": the job goes on and the decision is logged with the
    // problem.
    if (dialogs().show(question) == 0) {
        logJob(QStringLiteral("Enviado mesmo assim: ") + logValue(problem));
        return;
    }
    logJob(QStringLiteral("Trabalho não enviado à impressora: ") + logValue(problem));
    throw PrintCancelled(problem);
}

} // namespace klb
