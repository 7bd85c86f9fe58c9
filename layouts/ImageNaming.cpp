#include "layouts/ImageNaming.h"

#include "platform/ProgramFolder.h"

#include <QStringList>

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

} // namespace

QString safeImageFileName(const QString& fileName) {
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
    return out;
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

} // namespace klb
