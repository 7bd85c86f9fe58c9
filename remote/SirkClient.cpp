/*
 * Posts form bodies through the held HTTP client, with limits chosen by the kind of answer, and
 * turns a login post into one of four answers.
 */
#include "remote/SirkClient.h"

#include "remote/SirkAddresses.h"
#include "remote/SirkForms.h"
#include "settings/TransferCaps.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace klb {

HttpResponse SirkClient::post(const QUrl& address, const QByteArray& body,
                              TransferKind kind) const {
    // The form MIME type is fixed; only the address, the body and the size and time limits vary
    // from call to call.
    return http_.post(address, body, QLatin1String(formMimeType), configuredTransferLimits(kind));
}

SirkClient::LoginCheck SirkClient::checkLogin(const QString& user, const QString& password) const {
    LoginCheck check;
    check.response =
        post(sirk::loginAddress(), sirk::loginBody(user, password), TransferKind::LoginAnswer);
    // Order matters: no response gives NoResponse, then a non-200 status gives ServerError, and
    // only a status-200 body is parsed.
    if (!check.response.received) {
        check.answer = LoginAnswer::NoResponse;
        return check;
    }
    if (!check.response.ok()) {
        check.answer = LoginAnswer::ServerError;
        return check;
    }
    QJsonParseError error;
    const QJsonDocument answer = QJsonDocument::fromJson(check.response.body, &error);
    // The parser's own text is English and says nothing to a clerk.
    if (error.error != QJsonParseError::NoError)
        throw RemoteError(QStringLiteral("O Servidor Sirk Respondeu Ao Login Com Um Texto Que Não "
                                         "Pôde Ser Lido. Tente Novamente Mais Tarde.")
                              .toStdString());
    const QJsonValue status = answer.object().value(QLatin1String("Status"));
    // Only a JSON number equal to 1 accepts; a string "1", a missing member or a document that is
    // not an object (read as an empty object) gives Refused.
    check.answer = status.isDouble() && status.toDouble() == 1.0 ? LoginAnswer::Accepted
                                                                 : LoginAnswer::Refused;
    return check;
}

bool SirkClient::ValidaLogin(const QString& user, const QString& password) const {
    return checkLogin(user, password).answer == LoginAnswer::Accepted;
}

} // namespace klb
