#include "platform/HttpClient.h"

#include "platform/HttpExchange.h"

#include <QDeadlineTimer>

namespace klb {
namespace {

bool isWebAddress(const QUrl& url) {
    return url.isValid() && !url.isRelative() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

HttpResponse failed(TransferFailure failure, const QString& reason) {
    HttpResponse response;
    response.failure = failure;
    response.transportError = reason;
    return response;
}

HttpResponse failedExchange(const HttpExchange::Result& result, const TransferLimits& limits) {
    switch (result.outcome) {
    case HttpExchange::Outcome::Answered:
        break;
    case HttpExchange::Outcome::NotConnected:
        return failed(TransferFailure::NoConnection, result.socketError);
    case HttpExchange::Outcome::Incomplete:
        return failed(TransferFailure::Incomplete,
                      QStringLiteral("A resposta do servidor chegou incompleta"));
    case HttpExchange::Outcome::Malformed:
        return failed(TransferFailure::Malformed,
                      QStringLiteral("O servidor enviou uma resposta inválida"));
    case HttpExchange::Outcome::TooLarge:
        return failed(TransferFailure::TooLarge,
                      QStringLiteral("A resposta do servidor passa do limite de %1 bytes")
                          .arg(limits.maxBodyBytes));
    case HttpExchange::Outcome::TimedOut:
        return failed(TransferFailure::TimedOut,
                      QStringLiteral("O servidor não respondeu em %1 segundos")
                          .arg(limits.totalTimeoutMs / 1000.0));
    }
    return {};
}

HttpResponse answered(const HttpExchange::Result& result) {
    HttpResponse response;
    response.received = true;
    response.status = result.status;
    response.reason = QString::fromLatin1(result.reason);
    response.body = result.body;
    return response;
}

// A redirect could hand the request, and with a POST the user's credentials, to anyone. Only a
// read may move, and only onto an encrypted connection to the host it was sent to.
bool mayFollow(const QByteArray& method, const QByteArray& body) {
    return body.isEmpty() && (method == "GET" || method == "HEAD");
}

bool isSafeRedirect(const QUrl& from, const QUrl& to) {
    return isWebAddress(to) && to.scheme() == QLatin1String("https") && to.userInfo().isEmpty() &&
           to.host().compare(from.host(), Qt::CaseInsensitive) == 0;
}

} // namespace

HttpResponse HttpClient::get(const QUrl& url, std::optional<TransferLimits> limits) const {
    return send(QByteArrayLiteral("GET"), url, {}, {}, limits);
}

HttpResponse HttpClient::post(const QUrl& url, const QByteArray& body, const QString& mimeType,
                              std::optional<TransferLimits> limits) const {
    return send(QByteArrayLiteral("POST"), url, body, mimeType, limits);
}

HttpResponse HttpClient::send(const QByteArray& method, const QUrl& url, const QByteArray& body,
                              const QString& mimeType, std::optional<TransferLimits> limits) const {
    if (!isWebAddress(url))
        return failed(TransferFailure::InvalidAddress, QStringLiteral("Endereço inválido"));
    const TransferLimits applied = limits.value_or(limits_);
    const QDeadlineTimer deadline(qMax(1, applied.totalTimeoutMs));
    HttpExchange::Request request{method, url, body, mimeType};
    for (int redirects = 0;; ++redirects) {
        const HttpExchange::Result result =
            HttpExchange::run(request, applied.maxBodyBytes, deadline);
        if (result.outcome != HttpExchange::Outcome::Answered)
            return failedExchange(result, applied);
        if (result.status < 300 || result.status > 399)
            return answered(result);

        const QUrl target = request.url.resolved(QUrl::fromEncoded(result.location));
        const QString refused = QStringLiteral("Redirecionamento recusado (%1) para %2")
                                    .arg(result.status)
                                    .arg(target.toDisplayString(QUrl::RemoveUserInfo));
        if (result.location.isEmpty() || !mayFollow(method, body) ||
            !isSafeRedirect(request.url, target))
            return failed(TransferFailure::RedirectRefused, refused);
        if (redirects == maxRedirects)
            return failed(TransferFailure::RedirectRefused,
                          QStringLiteral("Redirecionamentos demais a partir de %1")
                              .arg(url.toDisplayString(QUrl::RemoveUserInfo)));
        request.url = target;
    }
}

} // namespace klb
