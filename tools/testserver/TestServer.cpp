/*
 * Serves scripted HTTP answers on the loopback interface. acceptConnections hooks each new socket
 * to readFrom, which gathers its bytes in pending_ until parseRequest sees a whole head and body.
 * The request is recorded, then answerFor takes the path's scripted answer, else the handler's,
 * else a 404, and reply writes it in the chosen delivery mode. Sockets are deleted on disconnect;
 * streamFiller and trickle go on writing after reply returns, driven by the socket's bytesWritten
 * signal or a timer.
 */
#include "tools/testserver/TestServer.h"

#include <QHostAddress>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace klb {
namespace {

constexpr QByteArrayView headerEnd = "\r\n\r\n";

// Parses a complete request out of buffer; false while more bytes are needed.
bool parseRequest(const QByteArray& buffer, RecordedRequest& request) {
    // Called with the whole buffer after every read, so parsing restarts from the start until the
    // blank line and the announced body have both arrived.
    const qsizetype end = buffer.indexOf(headerEnd);
    if (end < 0)
        return false;
    // Lines split on LF only; trimmed removes each line's CR.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // colon > 0 skips lines without a name; names are lowercased, and a repeated header keeps
        // only its last value.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    // No Content-Length, or one that is not a number, means an empty body; Transfer-Encoding is
    // not looked at.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    const qsizetype bodyStart = end + headerEnd.size();
    // Too few body bytes: wait for the next readyRead. Bytes past length are left in the buffer,
    // which readFrom then drops.
    if (buffer.size() - bodyStart < length)
        return false;
    request.body = buffer.mid(bodyStart, length);
    return true;
}

QByteArray headOf(const ScriptedAnswer& answer, qint64 bodySize) {
    // reason goes out byte for byte, so Latin-1 or UTF-8 phrases reach the client unchanged.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason +
                      "\r\nContent-Type: " + answer.contentType;
    for (const auto& [name, value] : answer.headers)
        head += "\r\n" + name + ": " + value;
    // chunked takes precedence over announceLength; with neither, the body ends at the close.
    if (answer.chunked)
        head += "\r\nTransfer-Encoding: chunked";
    else if (answer.announceLength)
        head += "\r\nContent-Length: " + QByteArray::number(bodySize);
    return head + "\r\nConnection: close\r\n\r\n";
}

// The body in chunks of a few bytes, so that chunk boundaries fall everywhere.
QByteArray inChunks(const QByteArray& body) {
    // With 7-byte chunks a 16-byte body goes out as chunks of 7, 7 and 2 bytes, then the
    // terminating zero chunk.
    constexpr qsizetype chunkSize = 7;
    QByteArray encoded;
    for (qsizetype at = 0; at < body.size(); at += chunkSize) {
        const QByteArray chunk = body.mid(at, chunkSize);
        encoded += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return encoded + "0\r\n\r\n";
}

// Writes size filler bytes as fast as the client reads them, holding little in memory.
void streamFiller(QTcpSocket* socket, qint64 size) {
    constexpr qint64 block = 64 * 1024;
    // left is shared so every copy of the lambda sees the same remaining count across calls.
    auto left = std::make_shared<qint64>(size);
    const auto topUp = [socket, left, block] {
        // At most four blocks, 256 KiB, wait in the socket buffer; each bytesWritten tops it up
        // again.
        while (*left > 0 && socket->bytesToWrite() < 4 * block) {
            const qint64 now = qMin(block, *left);
            socket->write(QByteArray(now, 'x'));
            *left -= now;
        }
        // The close comes only once the last filler byte has left the buffer.
        if (*left == 0 && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    topUp();
}

// Writes bytes one at a time, then closes.
void trickle(QTcpSocket* socket, const QByteArray& bytes, int intervalMs) {
    // The timer is a child of the socket and dies with it; each tick sends one byte, and the tick
    // after the last byte stops the timer and closes.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, bytes, sent] {
        if (*sent == bytes.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(bytes.mid((*sent)++, 1));
    });
    timer->start(intervalMs);
}

} // namespace

ScriptedAnswer ScriptedAnswer::redirect(int status, const QByteArray& location) {
    // Any status other than 301 gets the phrase "Found"; contentType keeps its default.
    ScriptedAnswer answer{status, status == 301 ? "Moved Permanently" : "Found", {}};
    answer.headers = {{"Location", location}};
    return answer;
}

ScriptedAnswer ScriptedAnswer::htmlPage() {
    return {200, "OK",
            "<!DOCTYPE html><html><head><title>Acesso à rede</title></head>"
            "<body><form>Entre para usar a rede</form></body></html>"};
}

TestServer::TestServer(QObject* parent) : TestServer(0, parent) {}

TestServer::TestServer(quint16 port, QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &TestServer::acceptConnections);
    // A failed listen is not reported here; isListening tells.
    server_->listen(QHostAddress::LocalHost, port);
}

TestServer::TestServer(const QSslConfiguration& tls, QObject* parent)
    : QObject(parent), server_(new QSslServer(this)), tls_(true) {
    // server_ was created as a QSslServer just above, so the downcast matches its type.
    auto* secure = static_cast<QSslServer*>(server_);
    secure->setSslConfiguration(tls);
    // A TLS connection is handed over only once its handshake is done.
    connect(secure, &QSslServer::pendingConnectionAvailable, this, &TestServer::acceptConnections);
    server_->listen(QHostAddress::LocalHost, 0);
}

TestServer::~TestServer() = default;

bool TestServer::isListening() const {
    return server_->isListening();
}

quint16 TestServer::port() const {
    return server_->serverPort();
}

QString TestServer::baseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port());
}

QUrl TestServer::url(const QString& path) const {
    return QUrl(baseUrl() + path);
}

void TestServer::answer(const QString& path, const ScriptedAnswer& answer) {
    scripted_.insert(path.toUtf8(), {answer});
}

void TestServer::answerSequence(const QString& path, const QList<ScriptedAnswer>& answers) {
    scripted_.insert(path.toUtf8(), answers);
}

void TestServer::setHandler(std::function<ScriptedAnswer(const RecordedRequest&)> handler) {
    handler_ = std::move(handler);
}

QList<RecordedRequest> TestServer::requestsTo(const QString& path) const {
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : requests_)
        if (request.path == path.toUtf8())
            matching.append(request);
    return matching;
}

void TestServer::acceptConnections() {
    // connections_ counts every accepted socket before any byte is read.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        ++connections_;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Dropping the buffer keeps a half-sent request from lingering after the client
            // leaves.
            pending_.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestServer::readFrom(QTcpSocket* socket) {
    // operator[] creates an empty buffer on a socket's first read.
    QByteArray& buffer = pending_[socket];
    buffer += socket->readAll();
    RecordedRequest request;
    if (!parseRequest(buffer, request))
        return;
    pending_.remove(socket);
    // Recorded before answering, so dropped or stalled requests still show in requests().
    requests_.append(request);
    const ScriptedAnswer answer = answerFor(request);
    if (answer.dropConnection) {
        socket->abort();
        return;
    }
    reply(socket, answer);
}

ScriptedAnswer TestServer::answerFor(const RecordedRequest& request) {
    auto scripted = scripted_.find(request.path);
    // A one-entry list is never emptied, so it repeats; a longer one loses its head per request
    // until one is left, e.g. {a, b, c} answers a, b, c, c.
    if (scripted != scripted_.end() && !scripted->isEmpty())
        return scripted->size() > 1 ? scripted->takeFirst() : scripted->first();
    if (handler_)
        return handler_(request);
    return ScriptedAnswer{404, "Not Found", "Not Found", "text/plain"};
}

void TestServer::reply(QTcpSocket* socket, const ScriptedAnswer& answer) {
    // raw comes first, then generatedBodySize, then delivery; the first two ignore every later
    // option.
    if (!answer.raw.isEmpty()) {
        socket->write(answer.raw);
        socket->disconnectFromHost();
        return;
    }
    if (answer.generatedBodySize > 0) {
        socket->write(headOf(answer, answer.generatedBodySize));
        streamFiller(socket, answer.generatedBodySize);
        return;
    }
    const QByteArray head = headOf(answer, answer.body.size());
    // For a chunked answer the head is built from the unencoded size, but headOf then writes no
    // Content-Length.
    const QByteArray body = answer.chunked ? inChunks(answer.body) : answer.body;
    switch (answer.delivery) {
    case Delivery::Whole:
        socket->write(head + body);
        break;
    case Delivery::CloseWithoutAnswer:
        break;
    case Delivery::CutAfterStatusLine:
        // Keeps the status line with its CRLF.
        socket->write(head.left(head.indexOf("\r\n") + 2));
        break;
    case Delivery::CutAfterHead:
        socket->write(head);
        break;
    case Delivery::CutMidBody:
        // Half the encoded body, rounded down; for a chunked answer the cut can fall inside a
        // chunk.
        socket->write(head + body.left(body.size() / 2));
        break;
    case Delivery::Trickle:
        // trickle closes the socket itself once every byte is out, so reply must not close it now.
        trickle(socket, head + body, answer.trickleIntervalMs);
        return;
    case Delivery::Stall:
        // No close: the connection stays open until the client gives up.
        return;
    }
    socket->disconnectFromHost();
}

} // namespace klb
