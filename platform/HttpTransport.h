#pragma once

#include "platform/HttpClient.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace klb {

struct HttpRequest {
    QByteArray method;
    QUrl url; // http or https, absolute
    QByteArray body;
    QString mimeType; // empty: no Content-Type
};

// What one request brought back.
struct HttpHop {
    HttpResponse response;
    // For a 3xx answer: its Location, resolved against the request's address; empty when the
    // answer named none.
    QUrl redirectTarget;
};

// A response that brought nothing, for the reason given in the clerk's language.
HttpResponse failed(TransferFailure failure, const QString& reason);

// One request through libcurl on a new connection that is closed afterwards, sent exactly once
// and never followed anywhere: whether a request may be repeated or moved is the caller's
// decision, never the transport's. The answer is read until it is whole, broken, larger than
// limits.maxBodyBytes or out of the timeoutMs left to it; limits.totalTimeoutMs only names the
// cap in the message. TLS peers are verified against caFile, or the system's authorities when
// it is empty.
//
// The transfer runs on a worker thread while the calling thread spins a local event loop that
// keeps windows painted (and local test servers served) but holds back user input.
HttpHop transferOnce(const HttpRequest& request, const TransferLimits& limits, int timeoutMs,
                     const QString& caFile);

} // namespace klb
