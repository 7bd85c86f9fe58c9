/*
 * Checks before parsing that no stretch of the XML data file passes MaxValueLength characters.
 * checkValueLengths chooses the encoding and decodes the device in 64 KiB chunks. OutlineWalker, a
 * character state machine, follows tags, comments, CDATA sections and instructions without
 * building a tree. It tracks depth (records at 2, fields at 3) and counts a field's text, text
 * outside fields and each piece of markup. The first count over the limit throws IntakeError.
 */
#include "intake/ValueLengthCheck.h"

#include "intake/IntakeError.h"

#include <QStringDecoder>

namespace klb {
namespace {

// Enough of a name to tell the clerk which field it is.
constexpr qsizetype ShownNameLength = 64;

// All state lasts across walk calls, so a chunk may end anywhere, even inside a tag or a closing
// "-->".
class OutlineWalker {
public:
    void walk(QStringView text) {
        for (const QChar character : text)
            step(character);
    }
    // True when a document type declaration begins: the reader refuses the file there, and
    // its internal subset has an outline of its own.
    bool stopped() const { return state_ == State::Stopped; }

private:
    enum class State { Text, MarkupStart, Tag, EndTag, Comment, Cdata, Instruction, Stopped };

    void step(QChar character) {
        switch (state_) {
        case State::Text:
            if (character == u'<') {
                startMarkup();
                return;
            }
            countText();
            return;
        case State::MarkupStart:
            classifyMarkup(character);
            return;
        case State::Tag:
            countMarkup();
            inTag(character);
            return;
        case State::EndTag:
            countMarkup();
            // The end tag's name is not read; any '>' closes the innermost element.
            if (character == u'>')
                endElement();
            return;
        case State::Comment:
            countMarkup();
            if (endsWith(character, u"-->"))
                state_ = State::Text;
            return;
        case State::Cdata:
            // Its content is part of the field's text.
            countText();
            // The closing "]]>" is counted as text as well.
            if (endsWith(character, u"]]>"))
                state_ = State::Text;
            return;
        case State::Instruction:
            countMarkup();
            if (endsWith(character, u"?>"))
                state_ = State::Text;
            return;
        case State::Stopped:
            return;
        }
    }

    void startMarkup() {
        state_ = State::MarkupStart;
        head_.clear();
        markupLength_ = 1;
        // A text between fields ends here; a field's text goes on through its child elements.
        runLength_ = 0;
    }

    // Which markup this is shows within its first nine characters ("<![CDATA[").
    void classifyMarkup(QChar character) {
        countMarkup();
        head_ += character;
        // head_ grows one character per call until the kind is settled. In "<!DOCTYPE", "!D"
        // begins neither "!--" nor "![CDATA[", so the walk stops at the third character.
        if (head_ == u"/") {
            state_ = State::EndTag;
        } else if (head_ == u"?") {
            state_ = State::Instruction;
            last_.clear();
        } else if (head_.startsWith(u'!')) {
            if (head_ == u"!--") {
                state_ = State::Comment;
                last_.clear();
            } else if (head_ == u"![CDATA[") {
                state_ = State::Cdata;
                last_.clear();
            } else if (!QStringView(u"!--").startsWith(head_) &&
                       !QStringView(u"![CDATA[").startsWith(head_)) {
                state_ = State::Stopped;
            }
        } else {
            state_ = State::Tag;
            name_.clear();
            nameEnded_ = false;
            quote_ = QChar();
            previous_ = QChar();
            inTag(character);
        }
    }

    // A character of a start tag: its name, then attributes whose quoted values may hold '>'.
    void inTag(QChar character) {
        // Inside a quoted value only the matching quote counts, so a '>' in a value does not end
        // the tag.
        if (!quote_.isNull()) {
            if (character == quote_)
                quote_ = QChar();
        } else if (character == u'"' || character == u'\'') {
            quote_ = character;
            nameEnded_ = true;
        } else if (character == u'>') {
            state_ = State::Text;
            // previous_ is the character just before '>': "<x/>" opens no element and leaves depth
            // unchanged.
            if (previous_ != u'/')
                startElement();
            return;
        } else if (character.isSpace() || character == u'/') {
            nameEnded_ = true;
        } else if (!nameEnded_ && name_.size() <= ShownNameLength) {
            name_ += character;
        }
        previous_ = character;
    }

    void startElement() {
        ++depth_;
        if (depth_ == 2) {
            ++record_;
        } else if (depth_ == 3) {
            // The count restarts only at a depth-3 start, so text inside a field's child elements
            // adds to the same count.
            field_ = name_;
            fieldLength_ = 0;
        }
    }

    void endElement() {
        state_ = State::Text;
        if (depth_ == 3)
            field_.clear();
        if (depth_ > 0)
            --depth_;
    }

    // Keeps only the last closing.size() characters: after "x--", a '>' turns "x-->" into "-->".
    bool endsWith(QChar character, QStringView closing) {
        last_ += character;
        if (last_.size() > closing.size())
            last_.remove(0, last_.size() - closing.size());
        return last_ == closing;
    }

    void countText() {
        // Depth 3 and deeper counts toward the open field; shallower text counts toward the run
        // since the last '<'.
        qsizetype& length = depth_ >= 3 ? fieldLength_ : runLength_;
        if (++length > MaxValueLength)
            refuse();
    }

    void countMarkup() {
        if (++markupLength_ > MaxValueLength)
            refuse();
    }

    [[noreturn]] void refuse() const {
        const QString limit = QString::number(MaxValueLength);
        if (depth_ >= 3) {
            const QString shown = field_.size() > ShownNameLength
                                      ? field_.left(ShownNameLength) + QChar(0x2026)
                                      : field_;
            throw IntakeError(QStringLiteral("Arquivo de dados inválido: o campo \"%1\" do "
                                             "registro %2 passa do limite de %3 caracteres.")
                                  .arg(shown)
                                  .arg(record_)
                                  .arg(limit));
        }
        const QString where = depth_ == 2 ? QStringLiteral("do registro %1").arg(record_)
                                          : QStringLiteral("fora dos registros");
        throw IntakeError(QStringLiteral("Arquivo de dados inválido: um trecho %1 passa do limite "
                                         "de %2 caracteres.")
                              .arg(where, limit));
    }

    State state_ = State::Text;
    int depth_ = 0;
    int record_ = 0;
    QString field_;
    qsizetype fieldLength_ = 0;
    qsizetype runLength_ = 0;
    qsizetype markupLength_ = 0;
    QString head_;
    QString last_;
    QString name_;
    bool nameEnded_ = false;
    QChar quote_;
    QChar previous_;
};

// A byte order mark, or a leading '<' spelled in UTF-16 or UTF-32, decides first; peek leaves
// those bytes unread. Otherwise the declared name is used: UTF-8 when it is empty, Latin-1 when Qt
// does not know it.
QStringConverter::Encoding encodingOf(QIODevice& file, QStringView declared) {
    if (const auto marked = QStringConverter::encodingForData(file.peek(4), u'<'))
        return *marked;
    if (declared.isEmpty())
        return QStringConverter::Utf8;
    // Any other single-byte encoding spells the markup as Latin-1 does.
    return QStringConverter::encodingForName(declared.toLatin1().constData())
        .value_or(QStringConverter::Latin1);
}

} // namespace

// Reads from the device's current position and leaves it after the last chunk read.
void checkValueLengths(QIODevice& file, QStringView encoding) {
    QStringDecoder decoder(encodingOf(file, encoding));
    OutlineWalker walker;
    while (!file.atEnd() && !walker.stopped()) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        // The decoder holds a multi-byte sequence split between chunks and completes it with the
        // next chunk.
        walker.walk(QString(decoder.decode(chunk)));
    }
}

} // namespace klb
