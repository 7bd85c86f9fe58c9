#include "remote/KeptAnswers.h"

#include "platform/Clock.h"
#include "platform/LogFile.h"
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

QString answerName(const QString& prefix, int type) {
    return downloadFolder() + QLatin1Char('/') + prefix + QString::number(type) +
           AutomaticPrint::extensionFor(type);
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

QString fetchedAnswerName(int type) {
    return answerName(QStringLiteral("TempImp_"), type);
}

QString pendingAnswerName(int type) {
    return answerName(QStringLiteral("Pendente_"), type);
}

QString refusedAnswerName(int type) {
    return answerName(QStringLiteral("Recusado_"), type);
}

void recordStationNotice(const QString& text) {
    const QJsonObject notice{
        {QStringLiteral("quando"), clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm"))},
        {QStringLiteral("texto"), text}};
    // Appended like a log: never through a link planted under its name.
    appendToLogFile(QFileInfo(downloadFolder()).fileName(), QFileInfo(noticesPath()).fileName(),
                    QJsonDocument(notice).toJson(QJsonDocument::Compact) + '\n');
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
