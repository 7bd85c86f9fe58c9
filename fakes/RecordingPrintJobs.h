#pragma once

#include "print/PrintJobs.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace klb {

// A dispatcher that prints nothing: it records every job with the file's bytes as they were
// when handed over and the bulk-print flag during the call. With consumeFiles it deletes the
// file afterwards, as the real dispatcher does with a file it has read.
class RecordingPrintJobs : public PrintJobs {
public:
    struct Job {
        QString file;
        int type = 0;
        bool end = false;
        bool bulkPrint = false;
        QByteArray content;
    };

    void imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) override;

    QList<Job> jobs;
    bool consumeFiles = false;
};

} // namespace klb
