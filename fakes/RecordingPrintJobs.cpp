/*
 * Records each print handed over, with the file's bytes read at call time and the bulk-print flag
 * current during the call.
 */
#include "fakes/RecordingPrintJobs.h"

#include "platform/RunFlags.h"

#include <QFile>

namespace klb {

void RecordingPrintJobs::imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) {
    QFile file(arquivo);
    // A file that cannot be opened is recorded with empty content.
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    jobs.append({arquivo, tipoForcado, encerrarAoFinal, runFlags().bulkPrint, content});
    if (consumeFiles)
        QFile::remove(arquivo);
}

} // namespace klb
