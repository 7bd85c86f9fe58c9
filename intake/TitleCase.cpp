/*
 * Lower-cases the text, then capitalises each character that follows a blank or a bracket,
 * starting as if a blank came first, so the first character is capitalised too.
 */
#include "intake/TitleCase.h"

namespace klb {

namespace {

bool startsWord(QChar previous) {
    return previous == u' ' || previous == u'(' || previous == u')' || previous == u'[' ||
           previous == u']';
}

} // namespace

QString PrimeirasMaiusculas(const QString& text) {
    QString result = text.toLower();
    QChar previous = u' ';
    for (QChar& ch : result) {
        const QChar current = ch;
        if (startsWord(previous))
            ch = ch.toUpper();
        previous = current;
    }
    return result;
}

} // namespace klb
