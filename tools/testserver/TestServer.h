#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests and demos. It listens on a free port, answers
// every request with what the test scripted for its path (any status, any reason phrase bytes,
// any body) and records every request with its body.
//
//     klb::TestServer server;                  // listens at once; server.isListening()
//     server.answer("/sirk/remoto/LoginRemoto.php", {200, "OK", R"({"Status":1})"});
//     server.answer("/x.php", {404, "Registro N\xe3o Encontrado", ""}); // raw reason bytes
//     server.answerSequence("/y.php", {first, second});  // the last one repeats
//     server.setHandler([](const klb::RecordedRequest& r) { return klb::ScriptedAnswer{...}; });
//     QUrl url = server.url("/sirk/remoto/LoginRemoto.php");
//     ... run the code under test (its synchronous client spins an event loop, which serves
//         the server in the same thread) ...
//     server.requests()  // method, path, query, headers, body, in arrival order
//
// Paths are matched without the query string. An unscripted path gets "404 Not Found".
// The server lives in the calling thread; the code under test must run an event loop while it
// waits (the station's HttpClient does). Connections are closed after each answer.
//
// It can also misbehave the way real networks and servers do (ScriptedAnswer::delivery): cut
// an answer after its status line or head or in the middle of its body, close without
// answering, trickle one byte at a time, stall for good; send a body of any size made up as
// the client reads it (ScriptedAnswer::generatedBodySize), with or without Content-Length, or
// in chunks; redirect (ScriptedAnswer::redirect); send any bytes at all (ScriptedAnswer::raw).
// requestsTo(path).size() counts how often a request arrived, connectionCount() how many
// connections were opened (also those that never sent a readable request, such as a TLS handshake
// towards this plain server; a TLS server counts only connections whose handshake succeeded).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

class QSslConfiguration;
class QTcpServer;
class QTcpSocket;

namespace klb {

// How an answer leaves the server.
enum class Delivery {
    Whole,
    CloseWithoutAnswer, // reads the request, then closes cleanly without a byte
    CutAfterStatusLine, // the status line only, then a clean close
    CutAfterHead,       // status line and headers, then a clean close
    CutMidBody,         // the head and half the body, then a clean close
    Trickle,            // the whole answer, one byte every trickleIntervalMs
    Stall,              // reads the request and never answers, keeping the connection open
};

struct ScriptedAnswer {
    int status = 200;
    QByteArray reason = "OK"; // sent as is, so Latin-1 or UTF-8 bytes both work
    QByteArray body;
    QByteArray contentType = "text/html; charset=UTF-8";
    // Reset the connection without any answer (the client sees no response).
    bool dropConnection = false;
    Delivery delivery = Delivery::Whole;
    // Further header lines, e.g. {"Location", "https://..."}.
    QList<QPair<QByteArray, QByteArray>> headers = {};
    // Above 0: the body is this many filler bytes, written as the client takes them, so an
    // answer of gigabytes costs the server no memory. Used in place of body.
    qint64 generatedBodySize = 0;
    // False: no Content-Length; the close ends the body.
    bool announceLength = true;
    // True: the body goes out in chunks (Transfer-Encoding: chunked, no Content-Length).
    bool chunked = false;
    int trickleIntervalMs = 20;
    // Not empty: these bytes are the whole answer, head and all, sent as they are and followed
    // by a clean close; for heads no sound server would send (interim answers, bare line feeds,
    // folded lines, odd framing). Every other field is then unused.
    QByteArray raw = {};

    // A redirect to location with an empty body.
    static ScriptedAnswer redirect(int status, const QByteArray& location);
    // What a captive portal or a misconfigured server answers in place of a file: 200 and an
    // HTML page.
    static ScriptedAnswer htmlPage();
};

struct RecordedRequest {
    QByteArray method;
    QByteArray path;                       // without the query string
    QByteArray query;                      // after '?', empty when none
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

class TestServer : public QObject {
    Q_OBJECT
public:
    explicit TestServer(QObject* parent = nullptr);
    // Listens on the given port of 127.0.0.1 (0: any free port).
    explicit TestServer(quint16 port, QObject* parent = nullptr);
    // Speaks TLS with tls's certificate and key on any free port; baseUrl() starts with https.
    explicit TestServer(const QSslConfiguration& tls, QObject* parent = nullptr);
    ~TestServer() override;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>" ("https://..." for a TLS server)
    QString baseUrl() const;
    QUrl url(const QString& path) const;

    // The same answer for every request to path.
    void answer(const QString& path, const ScriptedAnswer& answer);
    // Answers in turn; the last one is repeated once the others are used up.
    void answerSequence(const QString& path, const QList<ScriptedAnswer>& answers);
    // Decides every answer not scripted by path (e.g. a stand-in for a whole remote system).
    void setHandler(std::function<ScriptedAnswer(const RecordedRequest&)> handler);

    QList<RecordedRequest> requests() const { return requests_; }
    int connectionCount() const { return connections_; }
    QList<RecordedRequest> requestsTo(const QString& path) const;
    void clearRequests() { requests_.clear(); }

private:
    void acceptConnections();
    void readFrom(QTcpSocket* socket);
    ScriptedAnswer answerFor(const RecordedRequest& request);
    void reply(QTcpSocket* socket, const ScriptedAnswer& answer);

    QTcpServer* server_;
    QHash<QByteArray, QList<ScriptedAnswer>> scripted_;
    std::function<ScriptedAnswer(const RecordedRequest&)> handler_;
    QList<RecordedRequest> requests_;
    QHash<QTcpSocket*, QByteArray> pending_;
    int connections_ = 0;
    bool tls_ = false;
};

} // namespace klb
