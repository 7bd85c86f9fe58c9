#include "remote/SirkClient.h"

#include "remote/SirkAddresses.h"
#include "remote/SirkForms.h"
#include "settings/TransferCaps.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace klb {

HttpResponse SirkClient::post(const QUrl& address, const QByteArray& body,
                              TransferKind kind) const {
    return http_.post(address, body, QLatin1String(formMimeType), configuredTransferLimits(kind));
}

bool SirkClient::ValidaLogin(const QString& user, const QString& password) const {
    const HttpResponse response =
        post(sirk::loginAddress(), sirk::loginBody(user, password), TransferKind::LoginAnswer);
    if (!response.ok())
        return false;
    QJsonParseError error;
    const QJsonDocument answer = QJsonDocument::fromJson(response.body, &error);
    if (error.error != QJsonParseError::NoError)
        throw RemoteError(error.errorString().toStdString());
    const QJsonValue status = answer.object().value(QLatin1String("Status"));
    return status.isDouble() && status.toDouble() == 1.0;
}

} // namespace klb
