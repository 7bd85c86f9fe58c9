#include "intake/DataFileReader.h"

#include "intake/IntakeError.h"
#include "intake/PrintRecordBuilder.h"
#include "intake/PrintRecordRules.h"
#include "intake/RecordAuthentication.h"
#include "intake/ValueLengthCheck.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "platform/WaitWindow.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cerrno>
#include <new>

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
    QFile file;
    openDataFile(file, path);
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

// The reader holds each value whole: an over-long one is refused before it reads the file.
void checkLengths(const QString& path, QStringView encoding) {
    QFile file;
    openDataFile(file, path);
    checkValueLengths(file, encoding);
}

// Moves to the root element, refusing a document type declaration on the way. The encoding and
// the values' lengths are checked on the first walk through a file only.
void readProlog(QXmlStreamReader& xml, const QString& path, bool checkEncoding = true) {
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (checkEncoding && declaresUtf8(xml.documentEncoding()))
                checkUtf8(path);
            if (checkEncoding)
                checkLengths(path, xml.documentEncoding());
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

// Walks the whole document once without keeping anything: a broken or refused file fails
// here, before any record is converted, and the count paces the progress bar.
int countRecords(const QString& path) {
    QFile file;
    openDataFile(file, path);
    QXmlStreamReader xml(&file);
    readProlog(xml, path);
    int count = 0;
    while (xml.readNextStartElement()) {
        xml.skipCurrentElement();
        ++count;
    }
    if (xml.hasError())
        parseError(xml);
    readToEnd(xml);
    return count;
}

// Output lines are handed to the file in pieces of about this size, so memory does not grow
// with the number of records.
constexpr qsizetype OutputPieceBytes = 1 << 20;

ReadResult convert(const QString& path, bool bulkPrint, int forcedLayout, WaitWindow& wait,
                   const Settings& settings) {
    RecordContext context;
    context.forcedLayout = forcedLayout;
    context.position = 0; // counted up before each record
    context.indiciaOn = settings.labels.indicia;
    const int step = countRecords(path) / 100;
    wait.setMarquee(false);
    wait.setPosition(0);
    wait.setCaption(QStringLiteral("Aguarde, Verificando dados..."));
    context.numbering = settings.labels.numberRecords;
    Authentication authentication;
    authentication.today = clock().today();
    if (!bulkPrint)
        authentication.text = settings.security.authenticationText;
    context.today = authentication.today.toString(QStringLiteral("dd/MM/yyyy"));

    // Written beside ImpKlb.csv and renamed over it only when every record passed: a failure
    // on the way throws the new file away and leaves the earlier one as it was. It holds every
    // shipment's names and addresses: only the user may read it, also on a shared machine.
    AtomicFileWriter output(intermediateFilePath(),
                            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto check = [](const QString& failure) {
        if (!failure.isEmpty())
            throw IntakeError(failure);
    };
    check(output.open());
    QByteArray lines;
    lines.reserve(OutputPieceBytes + OutputPieceBytes / 4);
    bool anyLine = false;

    QFile file;
    openDataFile(file, path);
    QXmlStreamReader xml(&file);
    readProlog(xml, path, false);
    RecordShape shape;
    int progress = 0;
    PrintRecord printRecord;
    while (xml.readNextStartElement()) {
        const DataRecord record = readRecord(xml, shape);
        ++context.position;
        reportProgress(wait, progress, step);
        if (!bulkPrint && !isAuthentic(record, context.position, authentication))
            return {false, InvalidAuthenticationMessage};
        fillPrintRecord(record, context, printRecord);
        if (isDroppedRecord(printRecord))
            continue;
        appendPrintRecordLine(printRecord, lines);
        anyLine = true;
        if (lines.size() >= OutputPieceBytes) {
            check(output.write(lines));
            lines.resize(0);
        }
    }
    if (xml.hasError())
        parseError(xml);
    readToEnd(xml);
    if (!anyLine)
        return {false, NoValidRecordMessage};
    check(output.write(lines));
    check(output.commit());
    return {true, QStringLiteral("OK")};
}

} // namespace

void openDataFile(QFile& file, const QString& path) {
    RegularFileFailure failure;
    if (openRegularFile(file, path, failure))
        return;
    if (failure.error == ENOENT)
        throw IntakeError(QStringLiteral("Arquivo não encontrado: %1").arg(path));
    if (failure.error != 0)
        throw IntakeError(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                              .arg(path, systemErrorText(failure.error)));
    if (!failure.openError.isEmpty())
        throw IntakeError(
            QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, failure.openError));
    const QString kind = failure.kind == FileKind::Folder   ? QStringLiteral("uma pasta")
                         : failure.kind == FileKind::Pipe   ? QStringLiteral("um pipe")
                         : failure.kind == FileKind::Socket ? QStringLiteral("um socket")
                                                            : QStringLiteral("um dispositivo");
    throw IntakeError(QStringLiteral("O caminho %1 é %2, não um arquivo de dados.")
                          .arg(QDir::toNativeSeparators(path), kind));
}

std::vector<DataRecord> readDataFile(const QString& path) {
    QFile file;
    openDataFile(file, path);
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

namespace {

bool isPrinted(int line, const std::vector<std::pair<int, int>>& printed) {
    for (const auto& [first, end] : printed)
        if (line >= first && line < end)
            return true;
    return false;
}

// The file as text in the encoding it declares, with the reader's view of it.
QString decodedDataFile(const QString& path, bool& latin1) {
    QFile file;
    openDataFile(file, path);
    const QByteArray bytes = file.readAll();
    QXmlStreamReader probe(bytes);
    readProlog(probe, path, false);
    latin1 = !declaresUtf8(probe.documentEncoding());
    return latin1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

} // namespace

QString keepUnprintedRecords(const QString& path, const std::vector<std::pair<int, int>>& printed,
                             int TipoForcado) {
    try {
        bool latin1 = false;
        const QString text = decodedDataFile(path, latin1);
        QXmlStreamReader xml(text);
        readProlog(xml, path, false);
        // Each record is copied with the blanks before it, exactly as the file has them.
        qint64 copiedUpTo = xml.characterOffset();
        QString kept = text.left(copiedUpTo);
        RecordContext context;
        context.forcedLayout = TipoForcado;
        context.position = 0;
        RecordShape shape;
        PrintRecord printRecord;
        int line = 0;
        while (xml.readNextStartElement()) {
            const DataRecord record = readRecord(xml, shape);
            ++context.position;
            fillPrintRecord(record, context, printRecord);
            const bool wasPrinted = !isDroppedRecord(printRecord) && isPrinted(line++, printed);
            const qint64 end = xml.characterOffset();
            if (!wasPrinted)
                kept += QStringView(text).mid(copiedUpTo, end - copiedUpTo);
            copiedUpTo = end;
        }
        if (xml.hasError())
            parseError(xml);
        kept += QStringView(text).mid(copiedUpTo);
        return writeFileAtomically(path, latin1 ? kept.toLatin1() : kept.toUtf8());
    } catch (const IntakeError& error) {
        return error.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Não há memória suficiente para ler o arquivo %1.")
            .arg(QDir::toNativeSeparators(path));
    }
}

ReadResult LerArquivo(const QString& path, bool bulkPrint, int TipoForcado, WaitWindow& wait,
                      const Settings& settings) {
    try {
        return convert(path, bulkPrint, TipoForcado, wait, settings);
    } catch (const IntakeError& error) {
        wait.closeWindow();
        return {false, error.message()};
    } catch (const std::bad_alloc&) {
        // A file too big for the memory left ends this job, never the station.
        wait.closeWindow();
        return {false, QStringLiteral("Não há memória suficiente para ler o arquivo %1.")
                           .arg(QDir::toNativeSeparators(path))};
    }
}

} // namespace klb
