#include "remote/KeptAnswers.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "remote/AutomaticPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace klb {
namespace {

QString noticesPath() {
    return downloadFolder() + QStringLiteral("/AvisosBuscaAutomatica.json");
}

QString answerPath(const QString& prefix, int type) {
    return nextFreeName(downloadFolder() + QLatin1Char('/') + prefix + QString::number(type) +
                        AutomaticPrint::extensionFor(type));
}

QStringList readNotices(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList notices;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject notice = QJsonDocument::fromJson(line).object();
        const QString text = notice.value(QStringLiteral("texto")).toString();
        if (!text.isEmpty())
            notices << notice.value(QStringLiteral("quando")).toString() + QStringLiteral(": ") +
                           text;
    }
    return notices;
}

} // namespace

QString nextFreeName(const QString& path) {
    const QFileInfo info(path);
    // A link left where the name is counts as taken, whether or not it points anywhere.
    const auto taken = [](const QString& candidate) {
        return QFileInfo(candidate).exists() || QFileInfo(candidate).isSymLink();
    };
    if (!taken(path))
        return path;
    const QString suffix =
        info.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + info.completeSuffix();
    const QString stem = info.dir().filePath(info.baseName());
    for (int copy = 2;; ++copy) {
        const QString candidate = stem + QLatin1Char('_') + QString::number(copy) + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

QString pendingAnswerPath(int type) {
    return answerPath(QStringLiteral("Pendente_"), type);
}

QString refusedAnswerPath(int type) {
    return answerPath(QStringLiteral("Recusado_"), type);
}

bool moveWithoutReplacing(const QString& path, const QString& target) {
    // QFile::rename refuses an existing target.
    return QFile::rename(path, target);
}

void recordStationNotice(const QString& text) {
    QDir().mkpath(downloadFolder());
    QFile file(noticesPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QJsonObject notice{
        {QStringLiteral("quando"), clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm"))},
        {QStringLiteral("texto"), text}};
    file.write(QJsonDocument(notice).toJson(QJsonDocument::Compact) + '\n');
}

QStringList takeStationNotices() {
    // Taken under another name first, so a run that writes a notice meanwhile starts a new file
    // instead of losing it. A taken file left by a window that ended while reading it comes
    // first.
    const QString taken = noticesPath() + QStringLiteral(".lendo");
    QStringList notices;
    for (int pass = 0; pass < 2; ++pass) {
        if (!QFile::exists(taken) && !QFile::rename(noticesPath(), taken))
            break;
        notices << readNotices(taken);
        QFile::remove(taken);
    }
    return notices;
}

} // namespace klb
