#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace klb {

// What came back from one HTTP request.
struct HttpResponse {
    // True when a status line arrived. False means no response at all: no network, host not
    // found, connection refused, time-out. A refused answer (404, 500...) is a response.
    bool received = false;
    int status = 0;
    // The reason phrase of the status line, read as Latin-1 text. The remote shipping system
    // uses it to say what it found, so it is kept exactly as sent.
    QString reason;
    QByteArray body;
    // Why nothing arrived, for the caller's own message; empty when a response arrived.
    QString transportError;

    bool ok() const { return received && status == 200; }
};

// Synchronous HTTP for the station's callers: the call returns when the answer or the
// transport failure is there. Each request uses a new QNetworkAccessManager that is freed
// afterwards, goes out directly (no proxy) and adds no header of our own besides the body's
// MIME type. While waiting, a local event loop keeps the windows painted but holds back user
// input, so a clerk cannot start a second request on top of the first.
class HttpClient {
public:
    static constexpr int defaultTimeoutMs = 60000;

    // The request is given up (no response) when nothing moves for this long.
    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    int timeout() const { return timeoutMs_; }

    HttpResponse get(const QUrl& url) const;
    HttpResponse post(const QUrl& url, const QByteArray& body, const QString& mimeType) const;
    // Any method with an optional body; an empty MIME type sends no Content-Type header.
    HttpResponse send(const QByteArray& method, const QUrl& url, const QByteArray& body = {},
                      const QString& mimeType = {}) const;

private:
    int timeoutMs_ = defaultTimeoutMs;
};

} // namespace klb
