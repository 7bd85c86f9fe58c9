/*
 * Fetches the update page and reads it. BaixarPagina turns the response body into lines ended by
 * '\n', UpdatePage drops the trailing breaks and splits the rest on '|', and firstArchive and
 * archiveBuildNumber pick out an archive name and its number.
 */
#include "maintenance/UpdatePage.h"

#include "platform/HttpClient.h"
#include "settings/TransferCaps.h"

#include <QRegularExpression>
#include <QUrl>

namespace klb::maintenance {

QString BaixarPagina(const QString& address) {
    const HttpResponse response =
        HttpClient().get(QUrl(address), configuredTransferLimits(TransferKind::UpdatePage));
    if (!response.received)
        return QStringLiteral("B|Aparentemente Sem Internet");
    QString text;
    const QStringList lines = QString::fromUtf8(response.body).split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another one.
    const qsizetype count = response.body.endsWith('\n') ? lines.size() - 1 : lines.size();
    for (qsizetype i = 0; i < count && !response.body.isEmpty(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        text += line + QLatin1Char('\n');
    }
    return text;
}

// The line breaks that end the page belong to no field.
UpdatePage::UpdatePage(const QString& text) {
    QString page = text;
    while (page.endsWith(QLatin1Char('\n')) || page.endsWith(QLatin1Char('\r')))
        page.chop(1);
    fields_ = page.split(QLatin1Char('|'));
}

std::optional<QString> UpdatePage::firstArchive(const QString& prefix) const {
    for (const QString& field : fields_) {
        if (field.startsWith(prefix))
            return field.section(QLatin1Char(';'), 0, 0).trimmed();
    }
    return std::nullopt;
}

std::optional<qulonglong> archiveBuildNumber(const QString& archiveName) {
    static const QRegularExpression pattern(QStringLiteral("klb64_(\\d+)\\.zip"));
    const QRegularExpressionMatch match = pattern.match(archiveName);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern is not anchored, so it may match inside a longer name. Digits too many for
    // qulonglong make ok false and give nothing.
    const qulonglong number = match.captured(1).toULongLong(&ok, 10);
    return ok ? std::optional<qulonglong>(number) : std::nullopt;
}

} // namespace klb::maintenance
