// The client's edges against answers framed in every way a server may frame them: interim
// answers, sloppy heads, odd framings and sizes. Each row says whether the answer counts and,
// when it does, exactly what the caller gets.
#include "platform/HttpClient.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

using namespace klb;

namespace {

// maxBodyBytes is 64 KiB; both the over-long head and the over-cap body below are sized from it.
constexpr TransferLimits limits{64 * 1024, 5000};

// Sends the bytes exactly as given, so the server adds no framing of its own and each row controls
// every byte of the answer.
ScriptedAnswer raw(const QByteArray& bytes) {
    ScriptedAnswer answer;
    answer.raw = bytes;
    return answer;
}

// Adds filler headers of about 214 bytes each until the head alone passes maxBodyBytes (65536). A
// valid 3-byte body follows, so only the size of the head can make the answer fail, and the row
// expects Malformed, not TooLarge.
QByteArray longHead() {
    QByteArray head = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; head.size() <= limits.maxBodyBytes; ++i)
        head += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(200, 'h') + "\r\n";
    return head + "Content-Length: 3\r\n\r\nabc";
}

} // namespace

TEST(HttpAnswerEdges, EachFramingEitherArrivesWholeOrIsNoResponse) {
    const QByteArray overCap(limits.maxBodyBytes + 1, 'x');
    // Rules the rows fix: interim 1xx answers are skipped and the final answer counts. A HEAD
    // answer has no body whatever its length says. Chunked framing wins over Content-Length, and
    // an equal length given twice is accepted. Differing lengths, or a coding other than chunked
    // alone, are Malformed. A truncated chunk or head is Incomplete. The cap holds whether the
    // body is announced or read until the connection closes.
    const struct {
        const char* name;
        QByteArray method;
        ScriptedAnswer answer;
        TransferFailure failure; // None: a response with the status, reason and body below
        // Only the rows that succeed fill these; failure rows leave the defaults.
        int status = 0;
        QByteArray reason = {};
        QByteArray body = {};
    } cases[] = {
        {"100 Continue first", "POST",
         raw("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 7\r\nContent-Length: 3\r\n\r\nabc"),
         TransferFailure::None, 200, "7", "abc"},
        {"103 Early Hints first", "GET",
         raw("HTTP/1.1 103 Early Hints\r\nLink: </s.css>\r\n\r\n"
             "HTTP/1.1 404 Inexistente\r\nContent-Length: 3\r\n\r\nabc"),
         TransferFailure::None, 404, "Inexistente", "abc"},
        {"bare line feeds", "GET", raw("HTTP/1.1 200 OK\nContent-Length: 3\n\nabc"),
         TransferFailure::None, 200, "OK", "abc"},
        {"folded header line", "GET",
         raw("HTTP/1.1 200 OK\r\nX-Folded: a\r\n b\r\nContent-Length: 3\r\n\r\nabc"),
         TransferFailure::None, 200, "OK", "abc"},
        {"HEAD answer with a length", "HEAD", raw("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n"),
         TransferFailure::None, 200, "OK", ""},
        {"reason with trailing blanks", "POST",
         raw("HTTP/1.1 200 12  \r\nContent-Length: 3\r\n\r\nabc"), TransferFailure::None, 200,
         "12  ", "abc"},
        {"no reason at all", "GET", raw("HTTP/1.1 200\r\nContent-Length: 3\r\n\r\nabc"),
         TransferFailure::None, 200, "", "abc"},
        {"chunks with trailers", "GET",
         raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
             "3\r\nabc\r\n2;ext=1\r\nde\r\n0\r\nX-Checksum: 1\r\nX-More: 2\r\n\r\n"),
         TransferFailure::None, 200, "OK", "abcde"},
        {"a length and chunks: the chunks count", "GET",
         raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nTransfer-Encoding: chunked\r\n\r\n"
             "3\r\nabc\r\n0\r\n\r\n"),
         TransferFailure::None, 200, "OK", "abc"},
        {"the same length twice", "GET",
         raw("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\nabc"),
         TransferFailure::None, 200, "OK", "abc"},
        {"over-long head", "GET", raw(longHead()), TransferFailure::Malformed},
        {"a coding other than chunks", "GET",
         raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nabc"), TransferFailure::Malformed},
        {"a coding before the chunks", "GET",
         raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"),
         TransferFailure::Malformed},
        {"two different lengths", "GET",
         raw("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 6\r\n\r\nabcdef"),
         TransferFailure::Malformed},
        {"two lengths in one header", "POST",
         raw("HTTP/1.1 200 OK\r\nContent-Length: 3, 6\r\n\r\nabcdef"), TransferFailure::Malformed},
        {"chunk shorter than announced", "GET",
         raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab"),
         TransferFailure::Incomplete},
        {"head without its end", "GET", raw("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n"),
         TransferFailure::Incomplete},
        {"over the cap, announced", "GET",
         raw("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(overCap.size()) +
             "\r\n\r\n" + overCap),
         TransferFailure::TooLarge},
        {"over the cap, unannounced", "GET", raw("HTTP/1.1 200 OK\r\n\r\n" + overCap),
         TransferFailure::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server for each row, so the request count below belongs to that row only.
        TestServer server;
        server.answer("/e", c.answer);
        // POST rows send a 3-byte body typed text/plain; the other methods send no body and no
        // type.
        const HttpResponse response = HttpClient().send(
            c.method, server.url("/e"), c.method == "POST" ? QByteArray("a=1") : QByteArray(),
            c.method == "POST" ? QStringLiteral("text/plain") : QString(), limits);
        // Exactly one request per row: an interim answer does not make the client send again, and
        // a failed answer is not retried.
        EXPECT_EQ(server.requestsTo("/e").size(), 1);
        EXPECT_EQ(response.failure, c.failure) << response.transportError.toStdString();
        // A failed answer gives the caller nothing to use: not received, an empty body, and a
        // transport error that says why.
        if (c.failure != TransferFailure::None) {
            EXPECT_FALSE(response.received);
            EXPECT_TRUE(response.body.isEmpty());
            EXPECT_FALSE(response.transportError.isEmpty());
            continue;
        }
        EXPECT_TRUE(response.received);
        EXPECT_EQ(response.status, c.status);
        // The reason phrase is compared after Latin-1 decoding of the expected bytes, so trailing
        // blanks and numeric reasons pass through unchanged.
        EXPECT_EQ(response.reason, QString::fromLatin1(c.reason));
        EXPECT_EQ(response.body, c.body);
    }
}
