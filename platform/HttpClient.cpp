/*
 * Sends a request through transferOnce and follows permitted redirects, one hop at a time, until a
 * non-redirect answer, a refusal or the redirect cap ends it. One deadline, taken from the
 * per-call limits or else the client's own, covers every hop, and each hop gets only the time that
 * is left. The trusted-authorities file is one process-wide value that is read again on each hop.
 */
#include "platform/HttpClient.h"

#include "platform/HttpTransport.h"

#include <QDeadlineTimer>

namespace klb {
namespace {

// A function-local static that every HttpClient shares; send reads it on each hop, so a change
// reaches the next hop of any client.
QString& certificateAuthoritiesFile() {
    static QString file;
    return file;
}

bool isWebAddress(const QUrl& url) {
    return url.isValid() && !url.isRelative() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// A redirect could hand the request, and with a POST the user's credentials, to anyone. Only a
// read may move, and only onto an encrypted connection to the host it was sent to.
bool mayFollow(const QByteArray& method, const QByteArray& body) {
    // GET or HEAD may move only without a body, so a POST is never followed, not even with an
    // empty body.
    return body.isEmpty() && (method == "GET" || method == "HEAD");
}

// The host is compared case-insensitively and the port is not compared; the source scheme is not
// checked, so http to https passes.
bool isSafeRedirect(const QUrl& from, const QUrl& to) {
    return isWebAddress(to) && to.scheme() == QLatin1String("https") && to.userInfo().isEmpty() &&
           to.host().compare(from.host(), Qt::CaseInsensitive) == 0;
}

} // namespace

void HttpClient::setCertificateAuthorities(const QString& pemFile) {
    certificateAuthoritiesFile() = pemFile;
}

QString HttpClient::certificateAuthorities() {
    return certificateAuthoritiesFile();
}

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
    // Per-call limits replace the client's whole set rather than being merged with it.
    const TransferLimits applied = limits.value_or(limits_);
    // A non-positive QDeadlineTimer value would expire at once (zero) or never (negative), so the
    // cap is raised to at least 1 ms.
    const QDeadlineTimer deadline(qMax(1, applied.totalTimeoutMs));
    HttpRequest request{method, url, body, mimeType};
    for (int redirects = 0;; ++redirects) {
        // Each hop gets what is left of the single deadline; once it has passed, remainingTime is
        // 0 and transferOnce raises that to 1 ms.
        const HttpHop hop = transferOnce(request, applied, int(deadline.remainingTime()),
                                         certificateAuthoritiesFile());
        const HttpResponse& response = hop.response;
        // Transport failures and every status outside 300..399 end the loop as they are.
        if (!response.received || response.status < 300 || response.status > 399)
            return response;

        const QUrl& target = hop.redirectTarget;
        const QString refused = QStringLiteral("Redirecionamento recusado (%1) para %2")
                                    .arg(response.status)
                                    .arg(target.toDisplayString(QUrl::RemoveUserInfo));
        // Safety is judged against the current hop's address, not the first one, so each step must
        // stay on the host it came from.
        if (target.isEmpty() || !mayFollow(method, body) || !isSafeRedirect(request.url, target))
            return failed(TransferFailure::RedirectRefused, refused);
        // The count is the number of redirects already followed, so with maxRedirects 5 the sixth
        // 3xx answer fails.
        if (redirects == maxRedirects)
            return failed(TransferFailure::RedirectRefused,
                          QStringLiteral("Redirecionamentos demais a partir de %1")
                              .arg(url.toDisplayString(QUrl::RemoveUserInfo)));
        // Method and body stay as they are; only the address moves.
        request.url = target;
    }
}

} // namespace klb
