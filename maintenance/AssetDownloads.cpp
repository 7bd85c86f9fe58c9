#include "maintenance/AssetDownloads.h"

#include "layouts/ImageNaming.h"
#include "maintenance/MaintenanceAddresses.h"
#include "platform/AtomicFile.h"
#include "platform/HttpClient.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace klb::assets {
namespace {

void makeFolder(const QString& relative) {
    // A folder that cannot be made shows later as a write that fails; nothing is reported.
    QDir().mkpath(programFolder() + relative);
}

// Writes the body only for an answer with status 200: first to a temporary file beside the
// target, then renamed over it, so the old file stays whole until the new one is complete.
void storeAnswer(const HttpResponse& response, const QString& target) {
    if (!response.ok())
        return;
    // A download that cannot be stored whole is not stored at all; the file stays missing
    // or as it was, and the caller sees that.
    writeFileAtomically(target, response.body);
}

// The logo name comes from a data file: encoded as one path segment ("/" included), it can add
// no query or fragment and cannot climb out of the logo folder.
QString logoAddressPath(const QString& name) {
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

} // namespace

const QStringList& startupImages() {
    static const QStringList names{
        QStringLiteral("Premium.png"),        QStringLiteral("Economico.png"),
        QStringLiteral("Expressa.png"),       QStringLiteral("Standard.png"),
        QStringLiteral("Carta.jpg"),          QStringLiteral("mdbasica.jpg"),
        QStringLiteral("mdespecial.jpg"),     QStringLiteral("mdurgente.jpg"),
        QStringLiteral("iurgente.jpg"),       QStringLiteral("inormal.jpg"),
        QStringLiteral("mddomiciliaria.jpg"), QStringLiteral("Standard3v.png"),
        QStringLiteral("Expressa3v.png")};
    return names;
}

QString withLowerCaseExtension(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return fileName;
    return fileName.left(dot) + fileName.mid(dot).toLower();
}

void BaixarRelatorio(const QString& name) {
    makeFolder(QStringLiteral("relatorios"));
    const HttpResponse response = HttpClient().get(QUrl(maintenance::templateAddress(name)));
    storeAnswer(response, imagePathFor(programFolder() + QStringLiteral("relatorios"), name));
}

void BaixarLogo(const QString& name, const QString& base, const QString& usrLogo) {
    makeFolder(QStringLiteral("img"));
    makeFolder(QStringLiteral("img/brin"));
    makeFolder(QStringLiteral("img/sirk"));
    QUrl address;
    if (!base.trimmed().isEmpty()) {
        address = QUrl(base + name);
    } else {
        address = QUrl(maintenance::userLogoFolderAddress() +
                       logoAddressPath(withLowerCaseExtension(usrLogo)));
    }
    const HttpResponse response = HttpClient().post(address, QByteArray(), QString());
    storeAnswer(response, imagePathFor(programFolder() + QStringLiteral("img"), name));
}

void fetchStartupImages() {
    makeFolder(QStringLiteral("img"));
    if (runFlags().offlineMode)
        return;
    const QString base = maintenance::startupImagesAddress();
    for (const QString& name : startupImages()) {
        if (!QFileInfo::exists(programFolder() + QStringLiteral("img/") + name))
            BaixarLogo(name, base);
    }
}

} // namespace klb::assets
