/*
 * Runs one HTTP/1.1 exchange directly on a Qt socket. It builds the request bytes, connects (with
 * TLS for https) and writes them once the connection is up or encrypted. Every read is fed to an
 * HttpResponseParser until the parser settles, the socket ends, or a timer set to the deadline
 * fires. A local event loop that holds back user input does the waiting, and finish is the single
 * exit that records the first outcome. Status, reason, Location and body are copied out of the
 * parser only for an Answered outcome.
 */
#include "platform/HttpExchange.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace klb {
namespace {

// What the socket may hold unread; the answer itself is bounded by the caller's cap.
constexpr qint64 socketBufferBytes = 64 * 1024;

bool isSecure(const QUrl& url) {
    return url.scheme() == QLatin1String("https");
}

// An IPv6 host such as ::1 becomes "[::1]"; a default port is left out, so https on port 8443
// gives "host:8443" and https on 443 gives "host".
QByteArray hostHeader(const QUrl& url) {
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    const int defaultPort = isSecure(url) ? 443 : 80;
    if (url.port() != -1 && url.port() != defaultPort)
        host += ':' + QByteArray::number(url.port());
    return host;
}

QByteArray requestTarget(const QUrl& url) {
    QByteArray target =
        url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    return target;
}

// Only protocol headers: the agent text is the one the station's earlier Qt stack sent, so
// servers and filters that accepted it see no change. No compressed coding is offered, so the
// body arrives as it is stored, and the connection is closed after the one answer.
QByteArray requestBytes(const HttpExchange::Request& request) {
    QByteArray bytes = request.method + ' ' + requestTarget(request.url) + " HTTP/1.1\r\n";
    bytes += "Host: " + hostHeader(request.url) + "\r\n";
    bytes += "User-Agent: Mozilla/5.0\r\n";
    if (!request.mimeType.isEmpty())
        bytes += "Content-Type: " + request.mimeType.toLatin1() + "\r\n";
    // A POST with an empty body still announces "Content-Length: 0"; a GET or HEAD without a body
    // announces nothing.
    if (!request.body.isEmpty() || (request.method != "GET" && request.method != "HEAD"))
        bytes += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    bytes += "Connection: close\r\n\r\n";
    return bytes + request.body;
}

// Reading cannot arrive here from run: readAvailable calls this only once the parser has settled,
// and finishAtClose never returns Reading.
HttpExchange::Outcome outcomeOf(HttpResponseParser::State state) {
    switch (state) {
    case HttpResponseParser::State::Complete:
        return HttpExchange::Outcome::Answered;
    case HttpResponseParser::State::TooLarge:
        return HttpExchange::Outcome::TooLarge;
    case HttpResponseParser::State::Malformed:
        return HttpExchange::Outcome::Malformed;
    case HttpResponseParser::State::Reading:
    case HttpResponseParser::State::Incomplete:
        break;
    }
    return HttpExchange::Outcome::Incomplete;
}

} // namespace

HttpExchange::Result HttpExchange::run(const Request& request, qint64 maxBodyBytes,
                                       QDeadlineTimer deadline) {
    Result result;
    const bool secure = isSecure(request.url);
    // QSslSocket derives from QTcpSocket, so one owner holds either kind and the casts below are
    // valid only when secure is true.
    std::unique_ptr<QTcpSocket> socket(secure ? new QSslSocket : new QTcpSocket);
    socket->setProxy(QNetworkProxy::NoProxy);
    socket->setReadBufferSize(socketBufferBytes);
    HttpResponseParser parser(maxBodyBytes, request.method == "HEAD");
    qint64 received = 0;

    QEventLoop loop;
    bool done = false;
    // Only the first outcome counts; later signals, such as errorOccurred arriving after
    // disconnected or after a timeout, change nothing.
    const auto finish = [&](Outcome outcome) {
        if (done)
            return;
        done = true;
        result.outcome = outcome;
        loop.quit();
    };
    const auto readAvailable = [&] {
        // Stops as soon as the answer has settled, so bytes after a whole answer are never fed.
        while (!done && socket->bytesAvailable() > 0) {
            const QByteArray bytes = socket->read(socketBufferBytes);
            received += bytes.size();
            if (parser.feed(bytes) != HttpResponseParser::State::Reading)
                finish(outcomeOf(parser.state()));
        }
    };
    // A close or a socket error ends the answer: whole only if its framing says so.
    const auto ended = [&] {
        readAvailable();
        if (done)
            return;
        // No byte of an answer arrived, so this counts as no connection: a remote close or an
        // unknown error gets a fixed text, and any other error uses the socket's own text.
        if (received == 0) {
            result.socketError = socket->error() == QAbstractSocket::RemoteHostClosedError ||
                                         socket->error() == QAbstractSocket::UnknownSocketError
                                     ? QStringLiteral("O servidor fechou a conexão sem responder")
                                     : socket->errorString();
            finish(Outcome::NotConnected);
            return;
        }
        // Some bytes came, so only a body framed by the close ends whole; anything else is
        // Incomplete unless the parser had already settled.
        finish(outcomeOf(parser.finishAtClose()));
    };

    const QByteArray bytes = requestBytes(request);
    // The request is written once, from the connected or encrypted signal; nothing in run writes
    // it again.
    const auto send = [&] { socket->write(bytes); };
    if (secure)
        QObject::connect(static_cast<QSslSocket*>(socket.get()), &QSslSocket::encrypted, &loop,
                         send);
    else
        QObject::connect(socket.get(), &QTcpSocket::connected, &loop, send);
    QObject::connect(socket.get(), &QTcpSocket::readyRead, &loop, readAvailable);
    QObject::connect(socket.get(), &QTcpSocket::disconnected, &loop, ended);
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, &loop, ended);

    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { finish(Outcome::TimedOut); });
    // A deadline that has already passed gives a 0 ms timer, which fires on the loop's first pass.
    timer.start(std::chrono::milliseconds(qMax<qint64>(0, deadline.remainingTime())));

    // port(default) returns the default when the URL names no port.
    const quint16 port = quint16(request.url.port(secure ? 443 : 80));
    if (secure)
        static_cast<QSslSocket*>(socket.get())->connectToHostEncrypted(request.url.host(), port);
    else
        socket->connectToHost(request.url.host(), port);
    // A signal emitted synchronously during the connect call can already have finished the
    // exchange; exec would then wait until the timer fired.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    // Disconnecting first keeps abort's own signals from reaching lambdas that hold references to
    // this frame.
    socket->disconnect();
    socket->abort();
    // Any other outcome leaves status 0 and the body empty.
    if (result.outcome == Outcome::Answered) {
        result.status = parser.status();
        result.reason = parser.reason();
        result.location = parser.header("Location");
        result.body = parser.body();
    }
    return result;
}

} // namespace klb
