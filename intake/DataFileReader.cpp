#include "intake/DataFileReader.h"

#include "intake/IntakeError.h"
#include "intake/PrintRecordBuilder.h"
#include "intake/PrintRecordRules.h"
#include "intake/RecordAuthentication.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitWindow.h"

#include <QFile>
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
    // A UTF-16 byte-order mark without a declaration is the reader's business, not ours.
    const QByteArray start = file.peek(2);
    if (start == "\xFF\xFE" || start == "\xFE\xFF")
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

// Records of one file look alike: the element at each position is usually the one seen there in
// the record before (one comparison instead of a hash lookup), and the text is about as long.
class RecordShape {
public:
    qsizetype expectedTextSize() const { return lastTextSize_ + lastTextSize_ / 8 + 64; }
    void setLastTextSize(qsizetype size) { lastTextSize_ = size; }

    int indexAt(int position, QStringView name) {
        if (position < int(seen_.size()) && seen_[position].first == name)
            return seen_[position].second;
        const int element = dataElementIndex(name);
        if (position >= int(seen_.size()))
            seen_.resize(position + 1);
        seen_[position] = {name.toString(), element};
        return element;
    }

private:
    std::vector<std::pair<QString, int>> seen_;
    qsizetype lastTextSize_ = 1024;
};

// Reads the element the reader stands on (a field of a record), with the text of its
// descendants, into the record; the first occurrence of a name counts, the rest is skipped.
void readField(QXmlStreamReader& xml, int element, DataRecord& record) {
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

DataRecord readRecord(QXmlStreamReader& xml, RecordShape& shape) {
    DataRecord record;
    record.reserve(shape.expectedTextSize());
    int position = 0;
    while (xml.readNextStartElement())
        readField(xml, shape.indexAt(position++, xml.name()), record);
    if (xml.hasError())
        parseError(xml);
    shape.setLastTextSize(record.textSize());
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
    const QString failure = writeFileAtomically(intermediateFilePath(), lines);
    if (!failure.isEmpty())
        throw IntakeError(failure);
}

// The file's settings and the day the keys must have been made on, read once per file.
struct Authentication {
    QString text;
    QDate today;
};

bool isAuthentic(const DataRecord& record, int position, const Authentication& authentication) {
    requireElement(record, el::ect_reg, position);
    return record.has(el::aut_key) &&
           recordKeyMatches(record.raw(el::aut_key), record.raw(el::ect_reg), authentication.today,
                            authentication.text);
}

ReadResult convert(const QString& path, bool bulkPrint, int forcedLayout, WaitWindow& wait,
                   const Settings& settings) {
    RecordContext context;
    context.forcedLayout = forcedLayout;
    context.position = 0; // counted up before each record
    context.indiciaOn = settings.labels.indicia;
    const std::vector<DataRecord> records = readDataFile(path);
    const int step = int(records.size() / 100);
    wait.setMarquee(false);
    wait.setPosition(0);
    wait.setCaption(QStringLiteral("Aguarde, Verificando dados..."));
    context.numbering = settings.labels.numberRecords;
    Authentication authentication;
    authentication.today = clock().today();
    if (!bulkPrint)
        authentication.text = settings.security.authenticationText;
    context.today = authentication.today.toString(QStringLiteral("dd/MM/yyyy"));

    QByteArray lines;
    // About the size of a typical line, so the output grows only a few times.
    lines.reserve(qsizetype(records.size()) * 1536);
    int progress = 0;
    PrintRecord printRecord;
    for (const DataRecord& record : records) {
        ++context.position;
        reportProgress(wait, progress, step);
        if (!bulkPrint && !isAuthentic(record, context.position, authentication))
            return {false, InvalidAuthenticationMessage};
        fillPrintRecord(record, context, printRecord);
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
    RecordShape shape;
    while (xml.readNextStartElement())
        records.push_back(readRecord(xml, shape));
    if (xml.hasError())
        parseError(xml);
    readToEnd(xml);
    return records;
}

ReadResult LerArquivo(const QString& path, bool bulkPrint, int TipoForcado, WaitWindow& wait,
                      const Settings& settings) {
    try {
        return convert(path, bulkPrint, TipoForcado, wait, settings);
    } catch (const IntakeError& error) {
        wait.closeWindow();
        return {false, error.message()};
    }
}

} // namespace klb
