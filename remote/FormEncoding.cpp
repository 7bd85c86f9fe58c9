#include "remote/FormEncoding.h"

#include <QUrl>

namespace klb {

// Forms have always kept "*" and encoded "~", unlike addresses; the blank is kept through the
// encoding so that it can become "+" (a "+" of the value is encoded by then).
QByteArray formEncode(const QString& value) {
    return QUrl::toPercentEncoding(value, QByteArrayLiteral("* "), QByteArrayLiteral("~"))
        .replace(' ', '+');
}

QString trimBlanksAndControls(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 0x20)
        ++first;
    while (last > first && text[last - 1].unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

FormBody& FormBody::add(const char* key, const QString& value) {
    if (!bytes_.isEmpty())
        bytes_ += '&';
    bytes_ += key;
    bytes_ += '=';
    bytes_ += formEncode(value);
    return *this;
}

} // namespace klb
