#include "maintenance/AssetDownloads.h"

#include "layouts/ImageNaming.h"
#include "maintenance/MaintenanceAddresses.h"
#include "platform/AtomicFile.h"
#include "platform/HttpClient.h"
#include "platform/LogFile.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "platform/UnattendedRun.h"
#include "report/ReportTemplate.h"
#include "settings/TransferCaps.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <optional>

namespace klb::assets {
namespace {

void makeFolder(const QString& folder) {
    // A folder that cannot be made shows later as a write that fails; nothing is reported.
    QDir().mkpath(folder);
}

// Templates must load in the report engine; an HTML page or an empty body never becomes one.
bool isTemplate(const QByteArray& body, const QString& name) {
    try {
        return ReportTemplate::parse(body, name) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

bool isPicture(const QByteArray& body) {
    return !QImage::fromData(body).isNull();
}

// Nobody is told at the desk (the caller finds the file missing and says so); the scheduled
// run keeps a line of it in its log.
void noteRefused(const QUrl& address, const QString& why) {
    const QString text = QStringLiteral("Download recusado (") + why + QStringLiteral("): ") +
                         logValue(address.toDisplayString());
    if (isUnattendedRun())
        appendToUnattendedLog(text);
    else
        qWarning("%s", qUtf8Printable(text));
}

// Writes the body only for a whole answer with status 200 that is what was asked for, as a
// whole: the old file stays until the new one is complete. A write that fails leaves the
// picture or template missing, and the label or job that needs it says so.
void storeAnswer(const HttpResponse& response, const QUrl& address, bool whatWasAsked,
                 const QString& target) {
    if (!response.ok())
        return;
    if (!whatWasAsked) {
        noteRefused(address, QStringLiteral("conteúdo inesperado"));
        return;
    }
    makeFolder(QFileInfo(target).absolutePath());
    writeFileAtomically(target, response.body);
}

// The logo name comes from a data file. Its folders are kept ("sirk/logo.png" is asked for as
// logo_usr/sirk/logo.png), each segment encoded on its own, so it can add no query or fragment;
// a name with an empty, "." or ".." segment could leave the logo folder and is not asked for.
std::optional<QString> logoAddressPath(const QString& name) {
    QStringList segments;
    for (const QString& segment : name.split(QLatin1Char('/'))) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return std::nullopt;
        segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    }
    return segments.join(QLatin1Char('/'));
}

// One picture, with the short cap of pictures; the failure tells whether the server is there.
TransferFailure fetchPicture(const QUrl& address, const QString& name) {
    const HttpResponse response = HttpClient().post(
        address, QByteArray(), QString(), configuredTransferLimits(TransferKind::Picture));
    storeAnswer(response, address, response.ok() && isPicture(response.body),
                imagePathKeepingFolders(imageFolder(), name));
    return response.failure;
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
    const QUrl address(maintenance::templateAddress(name));
    const HttpResponse response =
        HttpClient().get(address, configuredTransferLimits(TransferKind::Template));
    storeAnswer(response, address, response.ok() && isTemplate(response.body, name),
                imagePathFor(templateFolder(), name));
}

void BaixarLogo(const QString& name, const QString& base, const QString& usrLogo) {
    makeFolder(imageFolder());
    makeFolder(imageFolder() + QStringLiteral("/brin"));
    makeFolder(imageFolder() + QStringLiteral("/sirk"));
    if (!base.trimmed().isEmpty()) {
        fetchPicture(QUrl(base + name), name);
        return;
    }
    const std::optional<QString> path = logoAddressPath(withLowerCaseExtension(usrLogo));
    if (path)
        fetchPicture(QUrl(maintenance::userLogoFolderAddress() + *path), name);
}

void fetchStartupImages() {
    makeFolder(imageFolder());
    if (runFlags().offlineMode)
        return;
    const QString base = maintenance::startupImagesAddress();
    for (const QString& name : startupImages()) {
        if (QFileInfo::exists(imageFolder() + QLatin1Char('/') + name))
            continue;
        makeFolder(imageFolder() + QStringLiteral("/brin"));
        makeFolder(imageFolder() + QStringLiteral("/sirk"));
        const TransferFailure failure = fetchPicture(QUrl(base + name), name);
        // A server that cannot be reached or does not answer would cost the whole cap again
        // for every picture still missing; the next start tries them again.
        if (failure == TransferFailure::NoConnection || failure == TransferFailure::TimedOut)
            return;
    }
}

void JobLogoFetches::fetchOnce(const QString& usrLogo) {
    if (tried_.contains(usrLogo))
        return;
    tried_.insert(usrLogo);
    fetchUserLogo(usrLogo);
}

} // namespace klb::assets
