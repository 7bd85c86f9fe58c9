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

void makeFolder(const QString& folder) {
    // A folder that cannot be made shows later as a write that fails; nothing is reported.
    QDir().mkpath(folder);
}

// Writes the body only for an answer with status 200, as a whole: the old file stays until the
// new one is complete. A write that fails leaves the picture or template missing, and the
// label or job that needs it says so.
void storeAnswer(const HttpResponse& response, const QString& target) {
    if (response.ok())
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
    makeFolder(templateFolder());
    const HttpResponse response = HttpClient().get(QUrl(maintenance::templateAddress(name)));
    storeAnswer(response, imagePathFor(templateFolder(), name));
}

void BaixarLogo(const QString& name, const QString& base, const QString& usrLogo) {
    makeFolder(imageFolder());
    makeFolder(imageFolder() + QStringLiteral("/brin"));
    makeFolder(imageFolder() + QStringLiteral("/sirk"));
    QUrl address;
    if (!base.trimmed().isEmpty()) {
        address = QUrl(base + name);
    } else {
        address = QUrl(maintenance::userLogoFolderAddress() +
                       logoAddressPath(withLowerCaseExtension(usrLogo)));
    }
    const HttpResponse response = HttpClient().post(address, QByteArray(), QString());
    storeAnswer(response, imagePathFor(imageFolder(), name));
}

void fetchStartupImages() {
    makeFolder(imageFolder());
    if (runFlags().offlineMode)
        return;
    const QString base = maintenance::startupImagesAddress();
    for (const QString& name : startupImages()) {
        if (!QFileInfo::exists(imageFolder() + QLatin1Char('/') + name))
            BaixarLogo(name, base);
    }
}

} // namespace klb::assets
