#include "intake/DataFileReader.h"

#include "app/config/ConfigStore.h"
#include "intake/IntakeError.h"
#include "intake/PrintRecordBuilder.h"
#include "intake/RecordAuthentication.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitWindow.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace klb {

namespace {

[[noreturn]] void parseError(const QXmlStreamReader& xml) {
    const QString what = xml.error() == QXmlStreamReader::PrematureEndOfDocumentError
                             ? QStringLiteral("o arquivo termina antes do fim do documento")
                             : QStringLiteral("XML mal formado");
    throw IntakeError(QStringLiteral("Arquivo de dados inválido: %1 na linha %2, coluna %3 (%4).")
                          .arg(what)
                          .arg(xml.lineNumber())
                          .arg(xml.columnNumber())
                          .arg(xml.errorString()));
}

[[noreturn]] void refuseDocumentType(const QXmlStreamReader& xml) {
    throw IntakeError(QStringLiteral("Arquivo de dados inválido: declaração DOCTYPE na linha %1, "
                                     "coluna %2. Arquivos de dados não podem conter DTD nem "
                                     "entidades declaradas.")
                          .arg(xml.lineNumber())
                          .arg(xml.columnNumber()));
}

// The stream reader replaces bytes that are not UTF-8 silently; a file that claims UTF-8 but is
// written in another encoding would print garbled names, so it is refused.
void checkUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString scratch(64 * 1024, Qt::Uninitialized);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        decoder.appendToBuffer(scratch.data(), chunk);
        if (decoder.hasError())
            throw IntakeError(QStringLiteral("Arquivo de dados inválido: o conteúdo não está na "
                                             "codificação UTF-8 declarada."));
    }
}

bool declaresUtf8(QStringView encoding) {
    return encoding.isEmpty() || encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0 ||
           encoding.compare(u"UTF8", Qt::CaseInsensitive) == 0;
}

// Reads the element the reader stands on (a field of a record), with the text of its
// descendants, into the record; the first occurrence of a name counts, the rest is skipped.
void readField(QXmlStreamReader& xml, DataRecord& record) {
    const int element = dataElementIndex(xml.name());
    if (element < 0 || record.has(element)) {
        xml.skipCurrentElement();
        return;
    }
    record.beginElement(element);
    int depth = 1;
    while (depth > 0) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            record.appendText(xml.text());
            break;
        case QXmlStreamReader::Invalid:
            parseError(xml);
        default:
            break;
        }
    }
    record.endElement(element);
}

DataRecord readRecord(QXmlStreamReader& xml) {
    DataRecord record;
    while (xml.readNextStartElement())
        readField(xml, record);
    if (xml.hasError())
        parseError(xml);
    record.squeeze();
    return record;
}

void readToEnd(QXmlStreamReader& xml) {
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::DTD)
            refuseDocumentType(xml);
    }
    if (xml.hasError())
        parseError(xml);
}

// Moves to the root element, refusing a document type declaration on the way.
void readProlog(QXmlStreamReader& xml, const QString& path) {
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (declaresUtf8(xml.documentEncoding()))
                checkUtf8(path);
            break;
        case QXmlStreamReader::DTD:
            refuseDocumentType(xml);
        case QXmlStreamReader::StartElement:
            return;
        default:
            break;
        }
    }
    parseError(xml);
}

void reportProgress(WaitWindow& wait, int& counter, int step) {
    if (++counter >= step) {
        counter = 0;
        wait.advance();
    }
}

void writeIntermediateFile(const QByteArray& lines) {
    const QString path = programFolder() + QStringLiteral("ImpKlb.csv");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size() || !file.commit())
        throw IntakeError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                              .arg(path, file.errorString()));
}

struct JobSettings {
    bool indiciaOn = false;
    bool numbering = false;
};

ReadResult convert(const QString& path, bool bulkPrint, int forcedLayout, WaitWindow& wait) {
    JobSettings settings;
    settings.indiciaOn = config::readValue("Impressao", "Chancela", "0") == u"1";
    const std::vector<DataRecord> records = readDataFile(path);
    const int step = int(records.size() / 100);
    wait.setMarquee(false);
    wait.setPosition(0);
    wait.setCaption(QStringLiteral("Aguarde, Verificando dados..."));
    settings.numbering = config::readInt("Impressao", "chkNumerarImpressao", 0) == 1;
    const QString authentication = bulkPrint ? QString() : authenticationText();
    const QDate today = clock().today();

    QByteArray lines;
    int progress = 0;
    RecordContext context{forcedLayout, settings.indiciaOn, settings.numbering, 0};
    for (const DataRecord& record : records) {
        ++context.position;
        reportProgress(wait, progress, step);
        if (!bulkPrint) {
            if (!record.has(el::ect_reg))
                throw IntakeError(
                    QStringLiteral("Elemento obrigatório \"ect_reg\" ausente no registro %1.")
                        .arg(context.position));
            if (!record.has(el::aut_key) ||
                !recordKeyMatches(record.raw(el::aut_key), record.raw(el::ect_reg), today,
                                  authentication))
                return {false, InvalidAuthenticationMessage};
        }
        const PrintRecord printRecord = buildPrintRecord(record, context);
        if (!isDroppedRecord(printRecord))
            appendPrintRecordLine(printRecord, lines);
    }
    if (lines.isEmpty())
        return {false, NoValidRecordMessage};
    writeIntermediateFile(lines);
    return {true, QStringLiteral("OK")};
}

} // namespace

std::vector<DataRecord> readDataFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw IntakeError(QStringLiteral("Arquivo não encontrado: %1").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw IntakeError(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                              .arg(path, file.errorString()));
    QXmlStreamReader xml(&file);
    readProlog(xml, path);
    std::vector<DataRecord> records;
    while (xml.readNextStartElement())
        records.push_back(readRecord(xml));
    if (xml.hasError())
        parseError(xml);
    readToEnd(xml);
    return records;
}

ReadResult LerArquivo(const QString& path, bool bulkPrint, int TipoForcado, WaitWindow& wait) {
    try {
        return convert(path, bulkPrint, TipoForcado, wait);
    } catch (const IntakeError& error) {
        wait.closeWindow();
        return {false, error.message()};
    } catch (const config::ConfigError& error) {
        wait.closeWindow();
        return {false, QString::fromUtf8(error.what())};
    }
}

} // namespace klb
