#include "remote/AnswerContent.h"

#include <QXmlStreamReader>

namespace klb {

bool isDataFile(const QByteArray& body) {
    QXmlStreamReader xml(body);
    bool root = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || root)
            continue;
        root = true;
        // A web page written as XHTML is well-formed too, but it is no data file.
        if (xml.name().compare(QLatin1String("html"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return root && !xml.hasError();
}

bool isPdf(const QByteArray& body) {
    // Readers look for the end marker in the last 1024 bytes; a body cut short has none there.
    return body.startsWith("%PDF-") && body.right(1024).contains("%%EOF");
}

QString notADataFileText() {
    return QStringLiteral("A Resposta Do Sirk Não É Um Arquivo De Dados Válido. "
                          "Nada Foi Gravado Nem Impresso.");
}

QString notAPdfText() {
    return QStringLiteral("A Resposta Do Sirk Não É Um Arquivo PDF Válido. "
                          "Nada Foi Gravado Nem Aberto.");
}

} // namespace klb
