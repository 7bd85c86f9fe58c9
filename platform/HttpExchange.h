#pragma once

#include "platform/HttpResponseParser.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QUrl>

namespace klb {

// One request on one new connection (plain or TLS), sent exactly once, and the answer read
// until it is whole, broken, too large or out of time. The connection is never reused and
// nothing is ever sent again on another one: whether a request may be repeated is the
// caller's decision, never the transport's. A local event loop runs while waiting; it keeps
// windows painted but holds back user input.
class HttpExchange {
public:
    enum class Outcome {
        Answered,     // a whole answer arrived
        NotConnected, // no connection, TLS failed, or closed before a byte of an answer
        Incomplete,   // cut before its announced end
        Malformed,    // not a readable HTTP answer
        TooLarge,     // more than the cap
        TimedOut,     // the deadline passed first
    };

    struct Request {
        QByteArray method;
        QUrl url; // http or https, absolute
        QByteArray body;
        QString mimeType; // empty: no Content-Type
    };

    struct Result {
        Outcome outcome = Outcome::NotConnected;
        QString socketError; // the socket's own text, for NotConnected
        int status = 0;
        QByteArray reason;
        QByteArray location; // the Location header, for redirects
        QByteArray body;
    };

    static Result run(const Request& request, qint64 maxBodyBytes, QDeadlineTimer deadline);
};

} // namespace klb
