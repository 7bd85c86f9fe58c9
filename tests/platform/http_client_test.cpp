// The HTTP seam against a real local server: status, reason phrase and body as sent, bodies
// and MIME type as received, and "no response" told apart from a refused answer.
#include "platform/HttpClient.h"
#include "tools/testserver/TestServer.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using namespace klb;

TEST(HttpClient, PostDeliversBodyAndTypeAndReturnsStatusReasonAndBody) {
    TestServer server;
    ASSERT_TRUE(server.isListening());
    // The length is given explicitly so the embedded NUL byte does not cut the array short: 10
    // bytes of header line, 3 raw bytes and " end" make 17.
    const QByteArray binary("%PDF-1.4\r\n\x00\xff\x80 end", 17);
    // Status, reason, body and MIME type; the numeric reason "3" must reach the caller verbatim.
    server.answer("/a.php", {200, "3", binary, "application/pdf"});

    const QByteArray sent("Usr=x&Pwd=a%26b+c");
    // The query string is recorded apart from the path, and the percent-escapes and plus in the
    // body are sent without re-encoding.
    const HttpResponse response =
        HttpClient().post(server.url("/a.php?q=1"), sent, "application/x-www-form-urlencoded");

    ASSERT_TRUE(response.received);
    EXPECT_TRUE(response.ok());
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.reason, "3");
    EXPECT_EQ(response.body, binary);
    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/a.php");
    EXPECT_EQ(request.query, "q=1");
    EXPECT_EQ(request.body, sent);
    EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded");
}

TEST(HttpClient, RequestsCarryOnlyProtocolHeadersAndNeverWaitToSendTheirBody) {
    TestServer server;
    server.answer("/h", {200, "OK", "ok"});
    // Large enough for a client to ask for permission before sending it.
    const QByteArray large(2 * 1024 * 1024, 'b');
    HttpClient client;
    ASSERT_TRUE(client.post(server.url("/h"), large, "application/octet-stream").ok());
    // A POST with no body still states a length of zero (checked at index 1) but carries no
    // content type.
    ASSERT_TRUE(client.send("POST", server.url("/h")).ok());
    ASSERT_TRUE(client.get(server.url("/h")).ok());

    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[0].body, large);
    EXPECT_EQ(server.requests()[0].headers.value("content-type"), "application/octet-stream");
    EXPECT_EQ(server.requests()[1].headers.value("content-length"), "0");
    // Header names are looked up in lower case, as the server records them. Every request may
    // carry only these five names.
    for (const RecordedRequest& request : server.requests()) {
        SCOPED_TRACE(request.method.toStdString() + " " + request.body.left(10).toStdString());
        const QList<QByteArray> names = request.headers.keys();
        for (const QByteArray& name : names)
            EXPECT_TRUE(QByteArrayList(
                            {"host", "user-agent", "content-type", "content-length", "connection"})
                            .contains(name))
                << name.toStdString();
        EXPECT_EQ(request.headers.value("user-agent"), "Mozilla/5.0");
        EXPECT_EQ(request.headers.value("connection"), "close");
    }
    EXPECT_FALSE(server.requests()[1].headers.contains("content-type"));
    // A GET sends no Content-Length at all.
    EXPECT_FALSE(server.requests()[2].headers.contains("content-length"));
}

TEST(HttpClient, RefusedAnswerIsAResponseWithItsLatin1ReasonPhrase) {
    TestServer server;
    // The reason is raw Latin-1 (byte E3), and the client decodes it as Latin-1. The body is not
    // checked.
    server.answer("/r.php", {404, "Registro N\xe3o Encontrado", "ignored"});
    const HttpResponse response = HttpClient().get(server.url("/r.php"));
    EXPECT_TRUE(response.received);
    EXPECT_FALSE(response.ok());
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.reason, QString::fromUtf8("Registro Não Encontrado"));
    EXPECT_EQ(server.requests().first().method, "GET");
}

TEST(HttpClient, ClosedPortAndDroppedConnectionAreNoResponse) {
    quint16 closedPort = 0;
    {
        // Listening on port 0 picks a free port. The probe closes when it leaves scope, so a later
        // connection to that port is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const HttpResponse refused =
        HttpClient().get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort)));
    EXPECT_FALSE(refused.received);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.transportError.isEmpty());

    TestServer server;
    ScriptedAnswer drop;
    // The server closes the connection without sending any answer.
    drop.dropConnection = true;
    server.answer("/drop", drop);
    EXPECT_FALSE(HttpClient().post(server.url("/drop"), "a=1", "text/plain").received);
}

TEST(HttpClient, GivesUpAfterTheTimeout) {
    QTcpServer silent; // accepts the connection but never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    HttpClient client;
    // The silent server never answers, so only this limit ends the request, with nothing received.
    client.setTimeout(300);
    const HttpResponse response =
        client.get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort())));
    EXPECT_FALSE(response.received);
}

TEST(TestServer, SequencesRepeatTheirLastAnswerAndUnscriptedPathsAre404) {
    TestServer server;
    // The first request gets the 500; every later one repeats the last answer in the sequence.
    server.answerSequence("/s", {{500, "Busy", "a"}, {200, "OK", "b"}});
    HttpClient client;
    EXPECT_EQ(client.get(server.url("/s")).status, 500);
    EXPECT_EQ(client.get(server.url("/s")).body, "b");
    EXPECT_EQ(client.get(server.url("/s")).body, "b");
    EXPECT_EQ(client.get(server.url("/other")).status, 404);
    // Only requests to "/s" are counted; the 404 for "/other" is recorded apart.
    EXPECT_EQ(server.requestsTo("/s").size(), 3);
}
