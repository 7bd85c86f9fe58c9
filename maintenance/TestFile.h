#pragma once

#include "settings/Settings.h"

#include <QByteArray>
#include <QString>

namespace klb {

// The sample data file every test print writes: program folder + "TesteKlb.xml".
QString testFilePath();

// The sample document for a layout code: one line of ISO-8859-1 text ending with a line break,
// six or eight records with a spread of service codes, additional services, invoice data and
// content lines, each authenticated for today with the text the data-file reader checks.
// The codes 101, 104, 109, 110, 111 and 112 are the "3ra Via" prints of the codes 1, 4, 9, 10,
// 11 and 12. neighbour = 1 adds the delivery-to-neighbour elements.
QByteArray testFileContent(int code, int neighbour,
                           const QString& authentication = Settings{}.security.authenticationText);

// `GeraArquivoTeste`: deletes the earlier TesteKlb.xml and ImpKlb.csv, then writes the sample
// document. The file is missing afterwards only when it could not be written.
void GeraArquivoTeste(int code, int neighbour,
                      const QString& authentication = Settings{}.security.authenticationText);

} // namespace klb
