#include "layouts/ImageNaming.h"

#include "platform/ProgramFolder.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace klb {

namespace {

bool isRefusedCharacter(QChar c) {
    static const QString refused = QStringLiteral("/\\:*?\"<>|%");
    return c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c);
}

// Device names that Windows opens instead of a file, whatever the extension.
bool isDeviceName(const QString& fileName) {
    static const QStringList devices = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};
    const QString stem = fileName.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    if (devices.contains(stem))
        return true;
    return stem.size() == 4 &&
           (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           stem.at(3) >= QLatin1Char('0') && stem.at(3) <= QLatin1Char('9');
}

QString escaped(QChar c) {
    QString out;
    for (unsigned char byte : QString(c).toUtf8())
        out += QLatin1Char('%') + QString::number(byte, 16).toUpper().rightJustified(2, '0');
    return out;
}

// File systems refuse names longer than 255 bytes; an image name stays well below that so the
// suffixes of ownBarcodeImagePath still fit.
constexpr qsizetype maxNameBytes = 200;

// A name too long for the file system keeps its first characters and its extension, with a
// digest of the whole value between them ("%~" never comes out of the escaping, so a shortened
// name never equals a plain one, and two long values differ by their digests).
QString shortened(const QString& safeName, const QString& original) {
    static const QRegularExpression extension(QStringLiteral("\\.[A-Za-z0-9]{1,4}$"));
    const QRegularExpressionMatch match = extension.match(safeName);
    const QString suffix = match.hasMatch() ? match.captured() : QString();
    const QString digest =
        QStringLiteral("%~") +
        QString::fromLatin1(
            QCryptographicHash::hash(original.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const qsizetype room = maxNameBytes - digest.size() - suffix.size();
    QString head;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < safeName.size(); ++i) {
        const qsizetype width =
            safeName.at(i).isHighSurrogate() ? 4 : QString(safeName.at(i)).toUtf8().size();
        if (bytes + width > room)
            break;
        head += safeName.at(i);
        if (safeName.at(i).isHighSurrogate() && i + 1 < safeName.size())
            head += safeName.at(++i);
        bytes += width;
    }
    return head + digest + suffix;
}

} // namespace

QString safeImageFileName(const QString& fileName) {
    // Nearly every name (a tracking code) is plain already: it is kept as it is, unchanged and
    // not copied.
    const bool plain = !fileName.isEmpty() && fileName.at(0) != QLatin1Char('.') &&
                       std::none_of(fileName.cbegin(), fileName.cend(), isRefusedCharacter) &&
                       !isDeviceName(fileName);
    if (plain && fileName.size() * 3 <= maxNameBytes)
        return fileName;
    QString out;
    out.reserve(fileName.size());
    for (qsizetype i = 0; i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        // A leading dot would make "." or ".." of the name, or a hidden file that the folder
        // cleaning does not see; a leading device name would not be a file at all.
        const bool escapeHere = isRefusedCharacter(c) || (i == 0 && c == QLatin1Char('.')) ||
                                (i == 0 && isDeviceName(fileName));
        out += escapeHere ? escaped(c) : QString(c);
    }
    return out.toUtf8().size() > maxNameBytes ? shortened(out, fileName) : out;
}

QString imagePathFor(const QString& folder, const QString& fileName) {
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path + safeImageFileName(fileName);
}

QString imagePathKeepingFolders(const QString& folder, const QString& fileName) {
    QStringList segments;
    for (const QString& segment : fileName.split(QLatin1Char('/')))
        segments << safeImageFileName(segment);
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path + segments.join(QLatin1Char('/'));
}

QString barcodeImageFolder() {
    return programFolder() + QStringLiteral("TempDM");
}

QString barcodeImagePath(const QString& ectReg) {
    return imagePathFor(barcodeImageFolder(), ectReg + QStringLiteral(".bmp"));
}

QString ownBarcodeImagePath(const QString& ectReg, int recordIndex) {
    return imagePathFor(barcodeImageFolder(), ectReg) + QStringLiteral("%#") +
           QString::number(recordIndex) + QStringLiteral(".bmp");
}

QString barcodeImagePathForRecord(const QString& ectReg, int recordIndex) {
    const QString own = ownBarcodeImagePath(ectReg, recordIndex);
    return QFileInfo::exists(own) ? own : barcodeImagePath(ectReg);
}

} // namespace klb
