#include "platform/HttpTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <curl/curl.h>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace klb {
namespace {

// Heads of sound servers are far smaller; anything longer is not an answer worth reading on.
constexpr qint64 maxHeadBytes = 64 * 1024;

// What curl's callbacks collect while one answer arrives. Only the last head counts: an
// interim 1xx answer is followed by the real one on the same connection.
struct Reading {
    qint64 maxBodyBytes = 0;
    bool headOnly = false;
    qint64 headBytes = 0;
    bool anyHeadLine = false;
    bool headEnded = false;
    QByteArray statusLine;
    QList<QByteArray> contentLengths;
    bool transferCoded = false;
    bool tooLarge = false;
    bool malformed = false;
    // A callback could not keep what arrived (memory ran out); nothing may unwind through curl.
    bool notKept = false;
    QByteArray body;
};

QByteArray withoutLineBreak(QByteArrayView line) {
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line.toByteArray();
}

// The text after "HTTP/1.1 200 ", kept exactly as sent, trailing blanks included: the remote
// shipping system says what it found there.
QByteArray reasonOf(const QByteArray& statusLine) {
    const qsizetype codeStart = statusLine.indexOf(' ');
    if (codeStart < 0)
        return {};
    const qsizetype reasonStart = statusLine.indexOf(' ', codeStart + 1);
    return reasonStart < 0 ? QByteArray() : statusLine.mid(reasonStart + 1);
}

int statusOf(const QByteArray& statusLine) {
    const qsizetype codeStart = statusLine.indexOf(' ');
    return codeStart < 0 ? 0 : statusLine.mid(codeStart + 1, 3).toInt();
}

// curl keeps the last of several Content-Length headers and the first of a comma list, so it
// would take a body of either length; an answer that announces two lengths has no trustworthy
// end.
bool hasConflictingLengths(const QList<QByteArray>& values) {
    std::optional<QByteArray> first;
    for (const QByteArray& value : values) {
        for (const QByteArray& part : value.split(',')) {
            const QByteArray length = part.trimmed();
            if (!first)
                first = length;
            else if (length != *first)
                return true;
        }
    }
    return false;
}

bool framingIsSound(const Reading& reading) {
    const int status = statusOf(reading.statusLine);
    if (reading.headOnly || status < 200 || status == 204 || status == 304)
        return true;
    return reading.transferCoded || !hasConflictingLengths(reading.contentLengths);
}

bool isHeader(QByteArrayView line, QByteArrayView name) {
    return line.size() > name.size() && line.at(name.size()) == ':' &&
           line.first(name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

size_t readHeaderLine(char* data, size_t size, size_t count, Reading& reading) {
    const size_t bytes = size * count;
    const QByteArrayView line(data, qsizetype(bytes));
    reading.anyHeadLine = true;
    reading.headBytes += qint64(bytes);
    if (reading.headBytes > maxHeadBytes) {
        reading.malformed = true;
        return 0;
    }
    if (line.startsWith("HTTP/")) {
        reading.statusLine = withoutLineBreak(line);
        reading.headEnded = false;
        reading.contentLengths.clear();
        reading.transferCoded = false;
    } else if (line == "\r\n" || line == "\n") {
        reading.headEnded = true;
        if (!framingIsSound(reading)) {
            reading.malformed = true;
            return 0;
        }
    } else if (isHeader(line, "Content-Length")) {
        reading.contentLengths.append(withoutLineBreak(line.sliced(15)));
    } else if (isHeader(line, "Transfer-Encoding")) {
        reading.transferCoded = true;
    }
    return bytes;
}

// Returning short ends the transfer: curl's own size cap does not stop a body without an
// announced length.
size_t readBodyBytes(char* data, size_t size, size_t count, Reading& reading) {
    const size_t bytes = size * count;
    if (qint64(bytes) > reading.maxBodyBytes - reading.body.size()) {
        reading.tooLarge = true;
        return 0;
    }
    reading.body.append(data, qsizetype(bytes));
    return bytes;
}

template <size_t (*read)(char*, size_t, size_t, Reading&)>
size_t callback(char* data, size_t size, size_t count, void* user) {
    auto& reading = *static_cast<Reading*>(user);
    try {
        return read(data, size, count, reading);
    } catch (...) {
        reading.notKept = true;
        return 0;
    }
}

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// Only protocol headers go out, as they did before: the agent text servers and filters already
// know, no Accept and no offer of compressed codings (a body arrives as it is stored), no
// Expect (the body goes out at once, never held back for a 100 answer), and the connection is
// closed after the one answer.
HeaderList requestHeaders(const HttpRequest& request) {
    curl_slist* list = nullptr;
    const auto add = [&list](const QByteArray& line) {
        list = curl_slist_append(list, line.constData());
    };
    add("Accept:");
    add("Expect:");
    add("Connection: close");
    // With a body curl would otherwise announce a form of its own accord.
    add("Content-Type:" +
        (request.mimeType.isEmpty() ? QByteArray() : ' ' + request.mimeType.toLatin1()));
    return HeaderList(list, curl_slist_free_all);
}

void setMethod(CURL* curl, const HttpRequest& request) {
    if (request.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        return;
    }
    if (request.method == "GET" && request.body.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        return;
    }
    // Every other request carries a body, if only an empty one with its length of 0.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    if (request.method != "POST")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.constData());
}

struct Outcome {
    CURLcode code = CURLE_OK;
    QByteArray error; // curl's own detail, for the messages
    Reading reading;
    QByteArray redirectUrl;
};

Outcome perform(const HttpRequest& request, qint64 maxBodyBytes, int timeoutMs,
                const QByteArray& caFile) {
    Outcome outcome;
    outcome.reading.maxBodyBytes = maxBodyBytes;
    outcome.reading.headOnly = request.method == "HEAD";
    // Declared before the handle: its cleanup may still touch them.
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray url = request.url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    const HeaderList headers = requestHeaders(request);
    Easy easy(curl_easy_init(), curl_easy_cleanup);
    if (!easy) {
        outcome.code = CURLE_FAILED_INIT;
        outcome.error = curl_easy_strerror(outcome.code);
        return outcome;
    }
    CURL* curl = easy.get();

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mozilla/5.0");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    setMethod(curl, request);

    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }

    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBodyBytes));
    // The transfer runs on a thread of its own; signals would reach the whole process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);

    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, callback<readHeaderLine>);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &outcome.reading);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, callback<readBodyBytes>);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &outcome.reading);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);

    outcome.code = curl_easy_perform(curl);
    outcome.error = QByteArray(error);
    if (outcome.error.isEmpty())
        outcome.error = curl_easy_strerror(outcome.code);
    const char* redirect = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect)
        outcome.redirectUrl = redirect;
    return outcome;
}

// The global setup must be done once, before any transfer runs on a thread.
CURLcode initialiseCurl() {
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    return initialised;
}

// Runs work on a worker thread while this thread's event loop keeps windows painted.
void runWhileWaiting(const std::function<void()>& work) {
    // Without an application there is no window to paint, and a local loop would not run.
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    QEventLoop loop;
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the application quits; the worker still uses this frame and ends
    // within its time cap.
    worker.join();
}

QString hostOf(const QUrl& url) {
    return url.port() == -1 ? url.host() : QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
}

// The reason a request brought no usable answer, in the clerk's language.
HttpResponse failure(const Outcome& outcome, const QUrl& url, const TransferLimits& limits) {
    const Reading& reading = outcome.reading;
    const QString detail = QString::fromUtf8(outcome.error);
    if (reading.notKept)
        return failed(TransferFailure::NoConnection,
                      QStringLiteral("Não há memória suficiente para receber a resposta do "
                                     "servidor"));
    if (reading.tooLarge || outcome.code == CURLE_FILESIZE_EXCEEDED)
        return failed(TransferFailure::TooLarge,
                      QStringLiteral("A resposta do servidor passa do limite de %1 bytes")
                          .arg(limits.maxBodyBytes));
    if (outcome.code == CURLE_OPERATION_TIMEDOUT)
        return failed(TransferFailure::TimedOut,
                      QStringLiteral("O servidor não respondeu em %1 segundos")
                          .arg(limits.totalTimeoutMs / 1000.0));
    if (reading.malformed || outcome.code == CURLE_WEIRD_SERVER_REPLY ||
        outcome.code == CURLE_BAD_CONTENT_ENCODING || outcome.code == CURLE_UNSUPPORTED_PROTOCOL)
        return failed(TransferFailure::Malformed,
                      QStringLiteral("O servidor enviou uma resposta inválida"));
    switch (outcome.code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return failed(TransferFailure::NoConnection,
                      QStringLiteral("O servidor %1 não foi encontrado").arg(url.host()));
    case CURLE_COULDNT_CONNECT:
        return failed(
            TransferFailure::NoConnection,
            QStringLiteral("Não foi possível conectar a %1 (%2)").arg(hostOf(url), detail));
    case CURLE_PEER_FAILED_VERIFICATION:
        return failed(TransferFailure::NoConnection,
                      QStringLiteral("O certificado do servidor %1 foi recusado (%2)")
                          .arg(url.host(), detail));
    case CURLE_SSL_CACERT_BADFILE:
        return failed(TransferFailure::NoConnection,
                      QStringLiteral("As autoridades certificadoras desta estação não puderam "
                                     "ser lidas (%1)")
                          .arg(detail));
    // Failures of this station, not of the server or the network: curl's own words say which.
    case CURLE_FAILED_INIT:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_NOT_BUILT_IN:
    case CURLE_UNKNOWN_OPTION:
    case CURLE_BAD_FUNCTION_ARGUMENT:
    case CURLE_URL_MALFORMAT:
        return failed(
            TransferFailure::NoConnection,
            QStringLiteral("A conexão não pôde ser preparada nesta estação (%1)").arg(detail));
    case CURLE_SSL_CONNECT_ERROR:
        return failed(
            TransferFailure::NoConnection,
            QStringLiteral("A conexão segura com %1 falhou (%2)").arg(url.host(), detail));
    default:
        break;
    }
    // A connection that ends before the first line of an answer brought nothing; once a line
    // has come, anything short of the whole answer is a cut.
    if (!reading.anyHeadLine)
        return failed(TransferFailure::NoConnection,
                      QStringLiteral("O servidor fechou a conexão sem responder"));
    return failed(TransferFailure::Incomplete,
                  QStringLiteral("A resposta do servidor chegou incompleta"));
}

} // namespace

HttpResponse failed(TransferFailure failure, const QString& reason) {
    HttpResponse response;
    response.failure = failure;
    response.transportError = reason;
    return response;
}

HttpHop transferOnce(const HttpRequest& request, const TransferLimits& limits, int timeoutMs,
                     const QString& caFile) {
    HttpHop hop;
    if (const CURLcode initialised = initialiseCurl(); initialised != CURLE_OK) {
        hop.response = failed(TransferFailure::NoConnection,
                              QStringLiteral("A conexão não pôde ser preparada nesta estação (%1)")
                                  .arg(QString::fromUtf8(curl_easy_strerror(initialised))));
        return hop;
    }
    Outcome outcome;
    const QByteArray ca = caFile.toLocal8Bit();
    runWhileWaiting(
        [&] { outcome = perform(request, limits.maxBodyBytes, qMax(1, timeoutMs), ca); });

    // curl takes an answer that ends at its status line, or inside its head, for a whole one.
    if (outcome.code != CURLE_OK || !outcome.reading.headEnded) {
        if (outcome.code == CURLE_OK)
            outcome.code = CURLE_PARTIAL_FILE;
        hop.response = failure(outcome, request.url, limits);
        return hop;
    }
    hop.response.received = true;
    hop.response.status = statusOf(outcome.reading.statusLine);
    hop.response.reason = QString::fromLatin1(reasonOf(outcome.reading.statusLine));
    hop.response.body = outcome.reading.body;
    if (!outcome.redirectUrl.isEmpty())
        hop.redirectTarget = QUrl::fromEncoded(outcome.redirectUrl);
    return hop;
}

} // namespace klb
