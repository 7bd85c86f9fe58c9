#include "settings/ConfigStore.h"

#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace klb {
namespace {

QString sectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return {};
}

bool isSectionLine(const QString& line) {
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

// The key of a "key=value" line, or an empty string for any other line.
QString keyOf(const QString& line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0 || isSectionLine(line) || line.trimmed().startsWith(QLatin1Char(';')))
        return {};
    return line.left(equals).trimmed();
}

QString valueOf(const QString& line) {
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void ensureIniFolder() {
    QDir().mkpath(programFolder() + QStringLiteral("ini"));
}

// Where the file stood when it was last parsed: a read finds the same lines again without
// parsing the file anew until the file changes (by our own write or by a hand edit).
struct FileState {
    bool exists = false;
    qint64 size = -1;
    qint64 modified = -1; // nanoseconds
    qint64 changed = -1;
    quint64 inode = 0;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {true, qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec,
            quint64(status.st_ino)};
}

struct ParsedFile {
    QString path;
    FileState state;
    QByteArray bytes;
    QStringList lines;
    QString failure; // why the file that is there cannot be read
};

ParsedFile& parsedFile() {
    static ParsedFile parsed;
    return parsed;
}

// The last failure shown to the clerk: the same one again is marked as repeated, so one
// unreadable file makes one message however many settings are written at start-up.
QString& lastReportedFailure() {
    static QString failure;
    return failure;
}

[[noreturn]] void raise(const QString& message) {
    const bool repeated = message == lastReportedFailure();
    lastReportedFailure() = message;
    throw ConfigError(message.toStdString(), repeated);
}

// As the Windows INI routines read it: UTF-8 when the bytes are UTF-8, else Latin-1 (the
// station's older files and hand edits in Notepad), and CR LF, LF or CR alone end a line.
QStringList splitLines(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) // a byte-order mark left by a Windows editor
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

const ParsedFile& parse() {
    ensureIniFolder();
    ParsedFile& parsed = parsedFile();
    const QString path = iniFilePath();
    const FileState state = stateOf(path);
    // A file changed within the clock's resolution can look unchanged; while its time is that
    // recent its bytes are compared as well (a cheap read, no parse).
    const bool recent = QDateTime::currentMSecsSinceEpoch() - state.modified / 1000000 < 2000;
    if (parsed.path == path && parsed.state == state && state.exists && parsed.failure.isEmpty()) {
        if (!recent)
            return parsed;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll() == parsed.bytes)
            return parsed;
    }
    parsed = ParsedFile{path, state, {}, {}, {}};
    if (!state.exists)
        return parsed;
    // A link is not the station's own file: reading through it would show another file's
    // lines as settings, and writing would replace it.
    if (QFileInfo(path).isSymLink()) {
        parsed.failure = QStringLiteral("o arquivo é um link simbólico");
        return parsed;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        parsed.failure =
            QFileInfo(path).isDir() ? systemErrorText(EISDIR) : systemErrorText(EACCES);
        return parsed;
    }
    parsed.bytes = file.readAll();
    parsed.lines = splitLines(parsed.bytes);
    return parsed;
}

// The lines of the file; a missing file has none. A file that is there but cannot be read
// gives nothing when only reading (its defaults apply) and raises ConfigError when a write is
// about to replace it, so one new key never wipes every other setting.
QStringList readLines(bool forWriting = false) {
    const ParsedFile& parsed = parse();
    if (!parsed.failure.isEmpty() && forWriting)
        raise(QStringLiteral("Não foi possível ler o arquivo de configurações %1 (%2); as "
                             "opções não foram gravadas para não apagar as que ele guarda.")
                  .arg(QDir::toNativeSeparators(parsed.path), parsed.failure));
    return parsed.lines;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString iniFilePath() {
    return programFolder() + QStringLiteral("ini/KLB.ini");
}

QString readValue(const QString& section, const QString& key, const QString& defaultValue) {
    bool inSection = false;
    for (const QString& line : readLines()) {
        if (isSectionLine(line)) {
            inSection = sameName(sectionName(line), section);
            continue;
        }
        if (inSection && sameName(keyOf(line), key))
            return valueOf(line);
    }
    return defaultValue;
}

int readInt(const QString& section, const QString& key, int defaultValue) {
    const QString text = readValue(section, key, QString::number(defaultValue));
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConfigError(QStringLiteral("\"%1\" não é um número inteiro válido ([%2] %3)")
                              .arg(text, section, key)
                              .toStdString());
    return value;
}

bool readFlag(const QString& section, const QString& key, bool defaultValue) {
    return readValue(section, key, defaultValue ? QStringLiteral("1") : QStringLiteral("0")) ==
           QLatin1String("1");
}

void writeValue(const QString& section, const QString& key, const QString& value) {
    for (const QChar c : value) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0))
            throw ConfigError(QStringLiteral("O valor da opção \"%1\" da seção [%2] contém uma "
                                             "quebra de linha ou um caractere nulo e não foi "
                                             "gravado em %3.")
                                  .arg(key, section, iniFilePath())
                                  .toStdString());
    }
    if (const QString refused = checkWorkingPaths(); !refused.isEmpty())
        raise(refused);
    QStringList lines = readLines(true);
    const QString newLine = key + QLatin1Char('=') + value;

    qsizetype sectionStart = -1;
    qsizetype insertAt = -1; // after the last setting line of the section
    bool written = false;
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        if (isSectionLine(lines[i])) {
            if (sectionStart >= 0)
                break;
            if (sameName(sectionName(lines[i]), section)) {
                sectionStart = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (sameName(keyOf(lines[i]), key)) {
            lines[i] = newLine;
            written = true;
        } else if (!lines[i].trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (!written) {
        if (sectionStart < 0) {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            lines.append(newLine);
        } else {
            lines.insert(insertAt, newLine);
        }
    }

    const QByteArray bytes = lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    const QString failure = writeFileAtomically(iniFilePath(), bytes);
    if (!failure.isEmpty())
        raise(failure);
    lastReportedFailure().clear();
    ParsedFile& parsed = parsedFile();
    parsed = ParsedFile{iniFilePath(), stateOf(iniFilePath()), bytes, lines, {}};
}

void writeFlag(const QString& section, const QString& key, bool on) {
    writeValue(section, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace klb
