#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

namespace klb {

// Reads one HTTP/1.x answer as its bytes arrive and decides whether it is whole. The body may
// be framed by Content-Length, by chunks or by the end of the connection; only the last of
// these lets a close end the answer, every other close before the announced end is a cut.
// Interim 1xx answers are skipped. The body never grows beyond the cap: an announced length
// above it fails at once, a body that grows past it fails as soon as the first byte too many
// arrives.
class HttpResponseParser {
public:
    enum class State { Reading, Complete, Incomplete, Malformed, TooLarge };

    // An answer to HEAD has a head only, whatever its headers announce.
    HttpResponseParser(qint64 maxBodyBytes, bool headOnly);

    State feed(QByteArrayView bytes);
    // The connection ended (cleanly or not): completes a body framed by the close, anything
    // else still waiting for bytes is a cut.
    State finishAtClose();

    State state() const { return state_; }
    bool headArrived() const { return phase_ > Phase::Head; }
    int status() const { return status_; }
    QByteArray reason() const { return reason_; }
    // The value of the first header of that name (case-insensitive), or an empty array.
    QByteArray header(QByteArrayView name) const;
    const QByteArray& body() const { return body_; }

private:
    enum class Phase { Head, Sized, Chunked, UntilClose, Done };
    enum class ChunkStep { Size, Data, DataEnd, Trailer };

    State readHead();
    State startBody();
    State readSized();
    State readUntilClose();
    State readChunks();
    bool appendBody(QByteArrayView bytes);
    // Takes one line (without its line break) off the front of pending_; false while the line
    // is not complete.
    bool takeLine(QByteArray& line);
    State fail(State state);

    qint64 maxBodyBytes_;
    bool headOnly_;
    State state_ = State::Reading;
    Phase phase_ = Phase::Head;
    ChunkStep chunkStep_ = ChunkStep::Size;
    QByteArray pending_;
    int status_ = 0;
    QByteArray reason_;
    QList<QPair<QByteArray, QByteArray>> headers_;
    qint64 remaining_ = 0;
    QByteArray body_;
};

} // namespace klb
