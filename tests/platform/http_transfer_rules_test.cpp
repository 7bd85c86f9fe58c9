// The HTTP client against a local server that misbehaves the way real networks and servers do:
// answers cut short, closed, trickled, stalled, oversized or redirected. Every broken answer must
// end as "no response" without a partial body, within the request's caps, and the request must
// have reached the server exactly once.
#include "platform/HttpClient.h"
#include "tools/testserver/TestServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <gtest/gtest.h>

using namespace klb;

namespace {

// Short caps keep the slow cases quick.
constexpr TransferLimits quick{64 * 1024, 400};

// Nine bytes of PDF header plus 3000 'p' bytes make 3009 bytes. This is the body of every
// well-formed answer here, and in the cap test it is also the cap, so a body one byte longer is
// over it.
const QByteArray fullBody = QByteArray("%PDF-1.4\n").append(QByteArray(3000, 'p'));

// Always a 200 with fullBody as application/pdf. Only the way it is sent and the chunked framing
// vary, so tests that need another status or body build a ScriptedAnswer themselves.
ScriptedAnswer delivered(Delivery delivery, bool chunked = false) {
    ScriptedAnswer answer{200, "OK", fullBody, "application/pdf"};
    answer.delivery = delivery;
    answer.chunked = chunked;
    return answer;
}

// A POST carries a fixed form body with the form content type. A GET sends an empty body and an
// empty content type. Each call uses a new HttpClient and, unless told otherwise, the short quick
// caps.
HttpResponse request(const QByteArray& method, const QUrl& url,
                     const TransferLimits& limits = quick) {
    const QByteArray body = method == "POST" ? QByteArray("Usr=loja&Pwd=segredo") : QByteArray();
    return HttpClient().send(method, url, body,
                             body.isEmpty() ? QString() : "application/x-www-form-urlencoded",
                             limits);
}

// The one shape every failed transfer must take: not received and not ok, the expected failure
// kind, no body at all (not even the part that arrived), and a non-empty transportError text.
void expectNoResponse(const HttpResponse& response, TransferFailure failure) {
    EXPECT_FALSE(response.received);
    EXPECT_FALSE(response.ok());
    EXPECT_EQ(response.failure, failure);
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_FALSE(response.transportError.isEmpty());
}

// An unreadable fixture gives an empty array here rather than a failure, so a missing certificate
// or key first shows up when the secure server is used.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(KLB_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A TLS server for 127.0.0.1 with the test certificate.
QSslConfiguration serverTls() {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(fixture("tls_test_cert.pem")));
    tls.setPrivateKey(QSslKey(fixture("tls_test_key.pem"), QSsl::Rsa));
    // The server asks nothing of the client. Only the client's checking of the server certificate
    // is under test.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

// While it lives, the client trusts the test certificate as it trusts a public one.
class TrustedTestCertificate {
public:
    // Saves the current authorities before replacing them, and the destructor puts them back. The
    // trust lasts only while the object lives, and later tests see the earlier setting.
    TrustedTestCertificate() : saved_(HttpClient::certificateAuthorities()) {
        HttpClient::setCertificateAuthorities(QStringLiteral(KLB_FIXTURES "/tls_test_cert.pem"));
    }
    ~TrustedTestCertificate() { HttpClient::setCertificateAuthorities(saved_); }

private:
    QString saved_;
};

} // namespace

TEST(HttpTransferRules, BrokenAnswersAreNoResponseAndNoRequestIsSentTwice) {
    // A refusal whose body is cut off still ends as Incomplete. A partly read 404 is not reported
    // as a received status.
    ScriptedAnswer refusedAndCut{404, "Registro N\xe3o Encontrado", QByteArray(500, 'n')};
    refusedAndCut.delivery = Delivery::CutMidBody;
    ScriptedAnswer reset;
    // A default answer that only drops the connection must fail like a plain close, as
    // NoConnection.
    reset.dropConnection = true;
    const struct {
        const char* name;
        ScriptedAnswer answer;
        TransferFailure failure;
    } cases[] = {
        {"closed without answer", delivered(Delivery::CloseWithoutAnswer),
         TransferFailure::NoConnection},
        {"reset without answer", reset, TransferFailure::NoConnection},
        {"cut after status line", delivered(Delivery::CutAfterStatusLine),
         TransferFailure::Incomplete},
        {"cut after head", delivered(Delivery::CutAfterHead), TransferFailure::Incomplete},
        {"cut mid body", delivered(Delivery::CutMidBody), TransferFailure::Incomplete},
        {"chunks cut mid body", delivered(Delivery::CutMidBody, true), TransferFailure::Incomplete},
        {"refused answer cut mid body", refusedAndCut, TransferFailure::Incomplete},
        {"stalls", delivered(Delivery::Stall), TransferFailure::TimedOut},
        {"trickles one byte at a time", delivered(Delivery::Trickle), TransferFailure::TimedOut},
    };
    for (const auto& c : cases) {
        // Each broken answer is tried with POST too, because re-sending a POST would repeat the
        // request.
        for (const QByteArray& method : {QByteArray("GET"), QByteArray("POST")}) {
            SCOPED_TRACE(std::string(c.name) + " " + method.toStdString());
            // A new server for each pair, so the request and connection counts start from zero.
            TestServer server;
            server.answer("/f", c.answer);
            expectNoResponse(request(method, server.url("/f")), c.failure);
            // Give a re-sent request the time to arrive before counting.
            HttpClient().get(server.url("/after"));
            // One request to /f proves nothing was re-sent. Two connections are the failed one
            // plus the one for /after; a retry would make three.
            EXPECT_EQ(server.requestsTo("/f").size(), 1);
            EXPECT_EQ(server.connectionCount(), 2);
        }
    }
}

TEST(HttpTransferRules, WholeAnswersArriveHoweverTheyAreFramed) {
    ScriptedAnswer untilClose = delivered(Delivery::Whole);
    // Without a length or chunks, the body ends when the server closes the connection.
    untilClose.announceLength = false;
    // A 204 with no body must arrive as received, with status 204 and an empty body.
    ScriptedAnswer empty{204, "No Content", {}};
    const struct {
        const char* name;
        ScriptedAnswer answer;
    } cases[] = {
        {"Content-Length", delivered(Delivery::Whole)},
        {"chunks", delivered(Delivery::Whole, true)},
        {"until the close", untilClose},
        {"no content", empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server;
        server.answer("/f", c.answer);
        const HttpResponse response = request("GET", server.url("/f"));
        // An assert, so a failed transfer stops the case and prints why, instead of comparing
        // status and body that never arrived.
        ASSERT_TRUE(response.received) << response.transportError.toStdString();
        EXPECT_EQ(response.status, c.answer.status);
        EXPECT_EQ(response.body, c.answer.body);
        EXPECT_EQ(response.failure, TransferFailure::None);
    }
}

TEST(HttpTransferRules, AnswersLargerThanTheCapFailWithoutBeingRead) {
    const qint64 cap = fullBody.size();
    ScriptedAnswer huge{200, "OK", {}, "application/pdf"};
    // 3 × 1024³ = 3,221,225,472 bytes, past the range of a 32-bit int. The LL makes the product
    // long long, so the multiplication itself does not overflow int.
    huge.generatedBodySize = 3LL * 1024 * 1024 * 1024; // announced: refused before reading
    ScriptedAnswer endless = huge;                     // unannounced: stopped at the cap
    endless.announceLength = false;
    // 3010 bytes, one over the cap of 3009.
    ScriptedAnswer oneTooMany{200, "OK", fullBody + 'x', "application/pdf"};
    ScriptedAnswer oneTooManyUnannounced = oneTooMany;
    oneTooManyUnannounced.announceLength = false;
    ScriptedAnswer oneTooManyInChunks = oneTooMany;
    oneTooManyInChunks.chunked = true;
    const struct {
        const char* name;
        ScriptedAnswer answer;
    } cases[] = {
        {"3 GB announced", huge},
        {"3 GB unannounced", endless},
        {"one byte too many", oneTooMany},
        {"one byte too many, unannounced", oneTooManyUnannounced},
        {"one byte too many, in chunks", oneTooManyInChunks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server;
        server.answer("/f", c.answer);
        // The second limit is raised to 60000 so that only the size can end these transfers, as
        // TooLarge rather than TimedOut.
        expectNoResponse(request("GET", server.url("/f"), {cap, 60000}), TransferFailure::TooLarge);
    }

    TestServer server;
    server.answer("/f", delivered(Delivery::Whole));
    // A body of exactly 3009 bytes against a cap of 3009 passes, so the cap is inclusive.
    EXPECT_EQ(request("GET", server.url("/f"), {cap, 60000}).body, fullBody) << "exactly the cap";
}

TEST(HttpTransferRules, OnlyReadsFollowRedirectsAndOnlyToHttpsOnTheSameHost) {
    TestServer origin;
    // The target of every redirect. If its connection count stays the same, the client did not
    // even connect to it.
    TestServer elsewhere; // the same machine under another name, or another port
    elsewhere.answer("/t", delivered(Delivery::Whole));
    const QByteArray port = QByteArray::number(elsewhere.port());
    const struct {
        const char* name;
        QByteArray method;
        ScriptedAnswer answer;
    } cases[] = {
        {"POST 307 to https, same host", "POST",
         ScriptedAnswer::redirect(307, "https://127.0.0.1:" + port + "/t")},
        {"POST 302 to the same server", "POST",
         ScriptedAnswer::redirect(302, origin.url("/t").toEncoded())},
        {"GET to another host", "GET",
         ScriptedAnswer::redirect(302, "http://localhost:" + port + "/t")},
        {"GET to https on another host", "GET",
         ScriptedAnswer::redirect(301, "https://localhost:" + port + "/t")},
        {"GET to plain http on the same host", "GET",
         ScriptedAnswer::redirect(302, "http://127.0.0.1:" + port + "/t")},
        {"GET to a relative address over http", "GET", ScriptedAnswer::redirect(302, "/t")},
        {"GET with no Location", "GET", ScriptedAnswer{302, "Found", {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        origin.answer("/r", c.answer);
        // origin is shared across cases, so its earlier requests are cleared before counting.
        origin.clearRequests();
        const int connectionsBefore = elsewhere.connectionCount();
        expectNoResponse(request(c.method, origin.url("/r")), TransferFailure::RedirectRefused);
        EXPECT_EQ(origin.requestsTo("/r").size(), 1);
        // Covers the same-server and relative cases, whose target would be origin's own /t.
        EXPECT_TRUE(origin.requestsTo("/t").isEmpty());
        EXPECT_EQ(elsewhere.connectionCount(), connectionsBefore);
    }
}

TEST(HttpTransferRules, AReadMovesFromHttpToHttpsOnTheSameHostAndAStalledHandshakeEndsAtTheCap) {
    TestServer origin;
    // A TestServer without a TLS configuration, so the client's TLS handshake gets no usable
    // reply.
    TestServer silentTls; // takes the TLS handshake's first bytes and never answers
    origin.answer("/r",
                  ScriptedAnswer::redirect(
                      301, "https://127.0.0.1:" + QByteArray::number(silentTls.port()) + "/t"));
    // Ending as TimedOut under the quick caps shows that a stalled handshake counts against the
    // request's time cap.
    expectNoResponse(request("GET", origin.url("/r")), TransferFailure::TimedOut);
    // Exactly one connection shows that the redirect from http to https on the same host was
    // followed.
    EXPECT_EQ(silentTls.connectionCount(), 1);
}

TEST(HttpTransferRules, RedirectsOverHttpsStayOnTheHostAndAreFewAndUntrustedCertificatesFail) {
    TestServer plain;
    plain.answer("/t", delivered(Delivery::Whole));
    TestServer secure(serverTls());
    ASSERT_TRUE(secure.isListening());
    secure.answer("/t", delivered(Delivery::Whole));
    secure.answer("/down", ScriptedAnswer::redirect(302, plain.url("/t").toEncoded()));
    secure.answer("/loop", ScriptedAnswer::redirect(302, "/loop"));
    plain.answer("/up", ScriptedAnswer::redirect(
                            301, "https://127.0.0.1:" + QByteArray::number(secure.port()) + "/t"));

    // Before the test certificate is trusted, the connection fails as NoConnection, and the server
    // must see no request at all.
    expectNoResponse(request("GET", secure.url("/t")), TransferFailure::NoConnection);
    EXPECT_TRUE(secure.requests().isEmpty()) << "no request over an untrusted connection";

    // Trusted from here to the end of the test.
    const TrustedTestCertificate trusted;
    const HttpResponse moved = request("GET", plain.url("/up"));
    ASSERT_TRUE(moved.ok()) << moved.transportError.toStdString();
    EXPECT_EQ(moved.body, fullBody);
    EXPECT_EQ(secure.requestsTo("/t").size(), 1);

    // A redirect from https down to plain http is refused even when the certificate is trusted.
    expectNoResponse(request("GET", secure.url("/down")), TransferFailure::RedirectRefused);
    EXPECT_TRUE(plain.requestsTo("/t").isEmpty());

    expectNoResponse(request("GET", secure.url("/loop")), TransferFailure::RedirectRefused);
    // /loop redirects to itself. The server sees the first request plus one per followed redirect,
    // so the client stops after maxRedirects hops.
    EXPECT_EQ(secure.requestsTo("/loop").size(), HttpClient::maxRedirects + 1);
}

// A file of authorities that cannot be read is this station's fault, not the server's.
TEST(HttpTransferRules, UnreadableAuthoritiesAreToldApartFromARefusedCertificate) {
    TestServer secure(serverTls());
    ASSERT_TRUE(secure.isListening());
    secure.answer("/t", delivered(Delivery::Whole));
    const QString saved = HttpClient::certificateAuthorities();
    HttpClient::setCertificateAuthorities(QStringLiteral("/nonexistent/authorities.pem"));
    const HttpResponse response = request("GET", secure.url("/t"));
    // Restored right after the request and before any check, so a failing expectation cannot leave
    // the missing path set for later tests.
    HttpClient::setCertificateAuthorities(saved);
    EXPECT_EQ(response.failure, TransferFailure::NoConnection);
    // This prefix marks the station's own unreadable file, as opposed to a certificate the server
    // sent that was refused. Both cases end as NoConnection.
    EXPECT_TRUE(response.transportError.startsWith(
        QString::fromUtf8("As autoridades certificadoras desta estação não puderam ser lidas")))
        << response.transportError.toStdString();
    // The request must not be sent when the connection cannot be verified.
    EXPECT_TRUE(secure.requests().isEmpty());
}
