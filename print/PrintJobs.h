#pragma once

#include <QString>

namespace klb {

// The single entry point that turns one data file into printed documents. Callers outside
// print/ (the print queue, the unattended run, folder printing, test prints) hold this
// interface; the dispatcher implements it.
class PrintJobs {
public:
    virtual ~PrintJobs() = default;
    // Arquivo: the data file (consumed once converted); TipoForcado: layout code chosen by the
    // caller, 0 or less for the file's own; EncerrarAoFinal: end the program after the job.
    virtual void imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) = 0;
};

} // namespace klb
