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
    // Readers accept a header after some leading bytes (a byte-order mark, a line of a gateway)
    // as long as it lies within the first KiB.
    const qsizetype header = body.left(1024).indexOf("%PDF-");
    if (header < 0)
        return false;
    // A body cut short does not end with the end marker; line ends and padding after it are
    // what writers commonly add.
    static const QByteArray padding(" \t\r\n\f\0", 6);
    qsizetype end = body.size();
    while (end > 0 && padding.contains(body.at(end - 1)))
        --end;
    return end >= header + 5 + 5 && QByteArrayView(body).first(end).endsWith("%%EOF");
}

QString notADataFileText() {
    return QStringLiteral("A Resposta Do Sirk Não É Um Arquivo De Dados Válido. "
                          "Nada Foi Gravado Nem Impresso.");
}

QString refusedAnswerKeptText(bool pdf, const QString& keptPath) {
    return (pdf ? QStringLiteral("A Resposta Do Sirk Não É Um Arquivo PDF Válido.")
                : QStringLiteral("A Resposta Do Sirk Não É Um Arquivo De Dados Válido.")) +
           QStringLiteral(" Nada Foi Impresso; Os Registros Podem Já Constar Como Buscados No "
                          "Sirk. A Resposta Foi Guardada Em ") +
           keptPath;
}

QString notAPdfText() {
    return QStringLiteral("A Resposta Do Sirk Não É Um Arquivo PDF Válido. "
                          "Nada Foi Gravado Nem Aberto.");
}

} // namespace klb
