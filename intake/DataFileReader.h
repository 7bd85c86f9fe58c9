#pragma once

#include "intake/DataRecord.h"
#include "settings/Settings.h"

#include <QFile>
#include <QString>
#include <utility>
#include <vector>

namespace klb {

class WaitWindow;

struct ReadResult {
    bool success = false;
    QString message;
};

// The messages the reader answers with besides the errors of a broken file.
inline const QString InvalidAuthenticationMessage = QStringLiteral("Autenticação Inválida");
inline const QString NoValidRecordMessage = QStringLiteral(
    "Nenhum Registro Válido Localizado. Algumas Impressões Possuem Campos Obrigatórios, Como Por "
    "Exemplo Registro Dos Correios, Chave de NFE, Protocolo de Autorização, Etc.");

// Opens a data file for reading. Only a regular file is accepted: a folder, a device or a pipe
// (which would never end, or never start) is refused at once. Raises IntakeError with the
// message for the clerk (file not found, not a regular file, no permission).
void openDataFile(QFile& file, const QString& path);

// Reads every record of a data file into memory. The XML is read as declared (UTF-8 or
// ISO-8859-1); a file with a document type declaration is refused, so no DTD and no entity of
// one is ever loaded or expanded. Raises IntakeError with a Portuguese text naming what is wrong
// (file not found, position of a parse error).
std::vector<DataRecord> readDataFile(const QString& path);

// Converts a data file into program folder + "ImpKlb.csv": authenticates every record unless
// bulkPrint is set, flattens each one and writes the lines as they come to a new file that
// replaces the earlier one only when all went well. Memory stays the same whatever the number
// of records: the file is walked twice (checked and counted, then converted) and no record is
// kept after its line is made. Running out of memory fails the file, not the station. TipoForcado
// of 1 or more replaces every record's layout code. The job's settings give the indicia option
// (Chancela), the numbering (chkNumerarImpressao) and the authentication text. On any failure
// nothing is written and the result carries the message for the user; the wait window is
// closed when the file itself is at fault.
ReadResult LerArquivo(const QString& path, bool bulkPrint, int TipoForcado, WaitWindow& wait,
                      const Settings& settings = Settings{});

// Rewrites a data file so that it holds only the records that did not print: `printed` lists
// the records that did, by their position among the lines the conversion made of the file
// (from 0, [first, end) ranges), TipoForcado as the job had it. Everything else of the file
// (its declaration, its root, the records' own text) stays as it was, so the file prints again
// like the original. The file is replaced as a whole or not at all. Returns an empty text on
// success, else the message naming the file.
QString keepUnprintedRecords(const QString& path, const std::vector<std::pair<int, int>>& printed,
                             int TipoForcado);

} // namespace klb
