#include "settings/ConfigStore.h"

#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace klb::config {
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

// The lines of the file; a missing file has none. A file that is there but cannot be read
// gives nothing when only reading (its defaults apply) and raises ConfigError when a write is
// about to replace it, so one new key never wipes every other setting.
QStringList readLines(bool forWriting = false) {
    ensureIniFolder();
    QFile file(iniFilePath());
    // A link that leads nowhere readable is not a missing file: writing would replace it.
    if (!file.exists() && !QFileInfo(file).isSymLink())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        if (forWriting)
            throw ConfigError(file.errorString().toStdString());
        return {};
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) // a byte-order mark left by a Windows editor
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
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

    const QString failure =
        writeFileAtomically(iniFilePath(), lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    if (!failure.isEmpty())
        throw ConfigError(failure.toStdString());
}

void writeFlag(const QString& section, const QString& key, bool on) {
    writeValue(section, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace klb::config
