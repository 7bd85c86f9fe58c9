/*
 * Parses one answer incrementally: feed appends bytes to pending_ and moves a phase machine
 * forward. The Head phase reads the status line and headers, then startBody chooses the framing
 * (Sized, Chunked, UntilClose or Done), and each phase consumes pending_. state_ stays Reading
 * until the answer is Complete or fails; after that, feed and finishAtClose return that state
 * unchanged. fail drops both the body and the buffered bytes, so a failed answer never shows a
 * partial body.
 */
#include "platform/HttpResponseParser.h"

#include <limits>

namespace klb {
namespace {

// Heads and chunk lines of sound servers are far smaller; anything longer is not an answer
// worth reading on.
constexpr qsizetype maxHeadBytes = 64 * 1024;
// The limit for a chunk-size line or a trailer line while it waits for its line break.
constexpr qsizetype maxLineBytes = 8 * 1024;

// A non-negative decimal or hexadecimal number with nothing else in it; -1 when it is not one
// or does not fit.
qint64 parseNumber(QByteArrayView text, int base) {
    // Surrounding whitespace is trimmed and no sign is accepted: "1a" in base 16 is 26, while
    // "-5", "1 2" and "" all give -1.
    const QByteArray trimmed = text.trimmed().toByteArray();
    if (trimmed.isEmpty())
        return -1;
    qint64 value = 0;
    for (const char c : trimmed) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return -1;
        // Checks before multiplying that value * base + digit stays within qint64.
        if (value > (std::numeric_limits<qint64>::max() - digit) / base)
            return -1;
        value = value * base + digit;
    }
    return value;
}

} // namespace

HttpResponseParser::HttpResponseParser(qint64 maxBodyBytes, bool headOnly)
    : maxBodyBytes_(maxBodyBytes), headOnly_(headOnly) {}

QByteArray HttpResponseParser::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers_)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

HttpResponseParser::State HttpResponseParser::feed(QByteArrayView bytes) {
    // Once settled, further bytes are ignored.
    if (state_ != State::Reading)
        return state_;
    pending_.append(bytes);
    // Body bytes that arrive in the same feed as the end of the head go straight on to the body
    // phase chosen below.
    if (phase_ == Phase::Head && readHead() != State::Reading)
        return state_;
    switch (phase_) {
    case Phase::Sized:
        return readSized();
    case Phase::Chunked:
        return readChunks();
    case Phase::UntilClose:
        return readUntilClose();
    case Phase::Head:
    case Phase::Done:
        break;
    }
    return state_;
}

HttpResponseParser::State HttpResponseParser::finishAtClose() {
    if (state_ != State::Reading)
        return state_;
    // Only a body framed by the close ends whole here; a head, sized body or chunked body still
    // waiting for bytes is a cut.
    if (phase_ == Phase::UntilClose) {
        phase_ = Phase::Done;
        return state_ = State::Complete;
    }
    return fail(State::Incomplete);
}

HttpResponseParser::State HttpResponseParser::fail(State state) {
    body_.clear();
    pending_.clear();
    return state_ = state;
}

bool HttpResponseParser::takeLine(QByteArray& line) {
    // A bare LF ends a line too; a CR just before it is dropped.
    const qsizetype end = pending_.indexOf('\n');
    if (end < 0)
        return false;
    line = pending_.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    pending_.remove(0, end + 1);
    return true;
}

HttpResponseParser::State HttpResponseParser::readHead() {
    for (;;) {
        // Look for the blank line that ends the head before taking anything off the buffer.
        qsizetype end = pending_.indexOf("\r\n\r\n");
        qsizetype endLength = 4;
        const qsizetype bare = pending_.indexOf("\n\n");
        // Whichever terminator comes first wins: in "HTTP/1.1 200 OK\n\nbody" the head ends at 15
        // and 2 bytes are skipped.
        if (bare >= 0 && (end < 0 || bare < end)) {
            end = bare;
            endLength = 2;
        }
        // Without a terminator yet, reading goes on until the buffer passes 64 KiB.
        if (end < 0)
            return pending_.size() > maxHeadBytes ? fail(State::Malformed) : State::Reading;
        if (end > maxHeadBytes)
            return fail(State::Malformed);
        // The terminator is removed together with the head; what remains is body or the next head
        // after a 1xx answer.
        const QList<QByteArray> lines = pending_.left(end).split('\n');
        pending_.remove(0, end + endLength);

        const QByteArray statusLine = lines.first().trimmed();
        if (!statusLine.startsWith("HTTP/1."))
            return fail(State::Malformed);
        const qsizetype firstSpace = statusLine.indexOf(' ');
        if (firstSpace < 0)
            return fail(State::Malformed);
        const qsizetype secondSpace = statusLine.indexOf(' ', firstSpace + 1);
        // "HTTP/1.1 404 Not Found" gives code "404" and reason "Not Found"; "HTTP/1.1 200" gives
        // code "200" and an empty reason.
        const QByteArray code = secondSpace < 0
                                    ? statusLine.mid(firstSpace + 1)
                                    : statusLine.mid(firstSpace + 1, secondSpace - firstSpace - 1);
        if (code.size() != 3)
            return fail(State::Malformed);
        // A non-numeric code parses to -1, and "099" gives 99; both fall below 100 and fail.
        status_ = int(parseNumber(code, 10));
        if (status_ < 100)
            return fail(State::Malformed);
        reason_ = secondSpace < 0 ? QByteArray() : statusLine.mid(secondSpace + 1);
        headers_.clear();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // split('\n') keeps the CR of CRLF lines, so it is removed here.
            const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
            const qsizetype colon = line.indexOf(':');
            // A line with no colon or an empty name fails, including an indented continuation
            // line.
            if (colon <= 0)
                return fail(State::Malformed);
            headers_.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // 101 would switch protocols, which was never asked for; other 1xx answers are interim
        // and the real answer follows on the same connection.
        if (status_ == 101)
            return fail(State::Malformed);
        // For any other 1xx, the loop looks for the next head in what remains; if that head is not
        // there yet, it returns Reading with the phase still Head.
        if (status_ >= 200)
            return startBody();
    }
}

HttpResponseParser::State HttpResponseParser::startBody() {
    // These answers have no body, whatever their headers announce.
    if (headOnly_ || status_ == 204 || status_ == 304) {
        phase_ = Phase::Done;
        return state_ = State::Complete;
    }
    // Transfer-Encoding takes precedence over Content-Length; the last listed coding must be
    // chunked, so "chunked, gzip" fails.
    const QByteArray transferEncoding = header("Transfer-Encoding").toLower();
    if (!transferEncoding.isEmpty()) {
        // Only chunked framing is understood; the station never offers compressed codings.
        if (transferEncoding.split(',').last().trimmed() != "chunked")
            return fail(State::Malformed);
        phase_ = Phase::Chunked;
        return State::Reading;
    }
    qint64 length = -1;
    for (const auto& [key, value] : headers_) {
        if (key.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        // Every value, and every part of a comma list, must agree: "10, 10" gives 10, and "10, 12"
        // fails.
        for (const QByteArray& part : value.split(',')) {
            const qint64 announced = parseNumber(part, 10);
            // Two different lengths leave no way to tell where the answer ends.
            if (announced < 0 || (length >= 0 && announced != length))
                return fail(State::Malformed);
            length = announced;
        }
    }
    if (length < 0) {
        phase_ = Phase::UntilClose;
        return State::Reading;
    }
    // An announced length above the cap fails before any body byte is kept.
    if (length > maxBodyBytes_)
        return fail(State::TooLarge);
    body_.reserve(length);
    remaining_ = length;
    phase_ = Phase::Sized;
    return State::Reading;
}

bool HttpResponseParser::appendBody(QByteArrayView bytes) {
    // Written as a subtraction so that body size plus incoming size cannot overflow.
    if (bytes.size() > maxBodyBytes_ - body_.size())
        return false;
    body_.append(bytes);
    return true;
}

HttpResponseParser::State HttpResponseParser::readSized() {
    // Takes only the bytes still owed to the announced length.
    const qint64 take = qMin<qint64>(remaining_, pending_.size());
    appendBody(QByteArrayView(pending_).first(take));
    remaining_ -= take;
    // Bytes beyond the announced end belong to nothing; the connection is closed after this
    // answer anyway.
    pending_.clear();
    if (remaining_ > 0)
        return State::Reading;
    phase_ = Phase::Done;
    return state_ = State::Complete;
}

HttpResponseParser::State HttpResponseParser::readUntilClose() {
    if (!appendBody(pending_))
        return fail(State::TooLarge);
    pending_.clear();
    return State::Reading;
}

HttpResponseParser::State HttpResponseParser::readChunks() {
    for (;;) {
        QByteArray line;
        switch (chunkStep_) {
        case ChunkStep::Size: {
            // An unfinished size line keeps waiting unless it already exceeds 8 KiB.
            if (!takeLine(line))
                return pending_.size() > maxLineBytes ? fail(State::Malformed) : State::Reading;
            const qsizetype extension = line.indexOf(';');
            // Extensions after ';' are ignored: "1A;x=y" gives 26.
            remaining_ = parseNumber(extension < 0 ? line : line.left(extension), 16);
            if (remaining_ < 0)
                return fail(State::Malformed);
            // The cap applies to the whole body so far plus this chunk, before any of its data is
            // taken.
            if (remaining_ > maxBodyBytes_ - body_.size())
                return fail(State::TooLarge);
            // A zero size marks the last chunk, which is followed by trailers.
            chunkStep_ = remaining_ == 0 ? ChunkStep::Trailer : ChunkStep::Data;
            break;
        }
        case ChunkStep::Data: {
            const qint64 take = qMin<qint64>(remaining_, pending_.size());
            appendBody(QByteArrayView(pending_).first(take));
            pending_.remove(0, take);
            remaining_ -= take;
            if (remaining_ > 0)
                return State::Reading;
            chunkStep_ = ChunkStep::DataEnd;
            break;
        }
        case ChunkStep::DataEnd:
            if (!takeLine(line))
                return pending_.size() > 2 ? fail(State::Malformed) : State::Reading;
            if (!line.isEmpty())
                return fail(State::Malformed);
            chunkStep_ = ChunkStep::Size;
            break;
        // Trailer lines are read and discarded until the empty line that ends the answer.
        case ChunkStep::Trailer:
            if (!takeLine(line))
                return pending_.size() > maxLineBytes ? fail(State::Malformed) : State::Reading;
            if (line.isEmpty()) {
                phase_ = Phase::Done;
                // Bytes after the final empty line belong to nothing and are dropped.
                pending_.clear();
                return state_ = State::Complete;
            }
            break;
        }
    }
}

} // namespace klb
