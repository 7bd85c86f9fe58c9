#include "platform/HttpClient.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace klb {
namespace {

HttpResponse collect(QNetworkReply& reply) {
    HttpResponse response;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        response.transportError = reply.errorString();
        return response;
    }
    response.received = true;
    response.status = status.toInt();
    // Qt already hands the phrase over decoded as Latin-1 text; older versions gave bytes.
    const QVariant reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute);
    response.reason = reason.typeId() == QMetaType::QByteArray
                          ? QString::fromLatin1(reason.toByteArray())
                          : reason.toString();
    response.body = reply.readAll();
    return response;
}

} // namespace

HttpResponse HttpClient::get(const QUrl& url) const {
    return send(QByteArrayLiteral("GET"), url);
}

HttpResponse HttpClient::post(const QUrl& url, const QByteArray& body,
                              const QString& mimeType) const {
    return send(QByteArrayLiteral("POST"), url, body, mimeType);
}

HttpResponse HttpClient::send(const QByteArray& method, const QUrl& url, const QByteArray& body,
                              const QString& mimeType) const {
    if (!url.isValid() || url.isRelative()) {
        HttpResponse nothing;
        nothing.transportError = QStringLiteral("Endereço inválido");
        return nothing;
    }
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);

    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs_);
    if (!mimeType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, mimeType);

    QBuffer payload;
    payload.setData(body);
    payload.open(QIODevice::ReadOnly);

    QNetworkReply* reply = body.isEmpty() && method == "GET"
                               ? manager.get(request)
                               : manager.sendCustomRequest(request, method, &payload);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    HttpResponse response = collect(*reply);
    delete reply;
    return response;
}

} // namespace klb
