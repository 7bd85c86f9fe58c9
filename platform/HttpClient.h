#pragma once

#include "platform/TransferLimits.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace klb {

// Why a request brought no usable answer.
enum class TransferFailure {
    None,
    InvalidAddress,  // not an absolute http or https address
    NoConnection,    // host not found, refused, TLS failed, closed without answering
    Incomplete,      // the answer was cut short of its announced end
    Malformed,       // what came back is not a readable HTTP answer
    TooLarge,        // the answer is larger than the request's cap
    TimedOut,        // the request's total time ran out
    RedirectRefused, // a redirect the station does not follow (see HttpClient)
};

// What came back from one HTTP request.
struct HttpResponse {
    // True when a whole answer arrived. False means no usable response at all: no network, host
    // not found, connection refused or closed, an answer cut short, too large or too slow, or a
    // redirect that is not followed. A refused answer (404, 500...) is a response.
    bool received = false;
    int status = 0;
    // The reason phrase of the status line, read as Latin-1 text. The remote shipping system
    // uses it to say what it found, so it is kept exactly as sent.
    QString reason;
    // Only ever a whole body; empty whenever nothing was received.
    QByteArray body;
    // Why nothing arrived, for the caller's own message; empty when a response arrived.
    QString transportError;
    TransferFailure failure = TransferFailure::None;

    bool ok() const { return received && status == 200; }
};

// Synchronous HTTP for the station's callers, on libcurl: the call returns when the answer or
// the transport failure is there. Each request uses a new connection that is closed afterwards,
// speaks HTTP/1.1, goes out directly (no proxy), verifies TLS peers and adds no header of our
// own besides the body's MIME type. While waiting, a local event loop keeps the windows painted
// but holds back user input, so a clerk cannot start a second request on top of the first.
//
// What every request is held to:
// - Whole or nothing: an answer counts only when it ended cleanly at its announced length (or,
//   without one, at the server's close); anything cut short is no response and its partial body
//   is dropped.
// - Bounded: a body larger than the cap fails as soon as that is known (an announced length, or
//   the first byte too many), and the whole request, redirects included, ends at its time cap.
// - Sent once: a request goes out exactly once; a dropped connection is reported, never retried.
// - No surprises in transit: only GET and HEAD follow redirects, and only to https on the same
//   host (http to https included); every other 3xx answer is no response, nothing is re-sent.
class HttpClient {
public:
    static constexpr int maxRedirects = 5;

    HttpClient() = default;
    explicit HttpClient(const TransferLimits& limits) : limits_(limits) {}

    // The authorities TLS peers are checked against, for every client of the process: a file of
    // PEM certificates trusted in place of the system's, or empty for the system's own.
    static void setCertificateAuthorities(const QString& pemFile);
    static QString certificateAuthorities();

    // The limits of requests that bring none of their own; the general defaults unless set.
    void setLimits(const TransferLimits& limits) { limits_ = limits; }
    const TransferLimits& limits() const { return limits_; }
    // The total time cap of those requests.
    void setTimeout(int milliseconds) { limits_.totalTimeoutMs = milliseconds; }
    int timeout() const { return limits_.totalTimeoutMs; }

    // Every request may bring its own limits, e.g. defaultTransferLimits(TransferKind::Pdf).
    HttpResponse get(const QUrl& url, std::optional<TransferLimits> limits = std::nullopt) const;
    HttpResponse post(const QUrl& url, const QByteArray& body, const QString& mimeType,
                      std::optional<TransferLimits> limits = std::nullopt) const;
    // Any method with an optional body; an empty MIME type sends no Content-Type header.
    HttpResponse send(const QByteArray& method, const QUrl& url, const QByteArray& body = {},
                      const QString& mimeType = {},
                      std::optional<TransferLimits> limits = std::nullopt) const;

private:
    TransferLimits limits_ = transfer_limits::general;
};

} // namespace klb
