/*
 * Turns a record's field value into the printed form that a display format names, and returns the
 * value untouched whenever it lacks the expected shape. applyDisplayFormat picks one formatter by
 * its trimmed, lowercased name. The CEP formats share cepDigits, money goes through moneyValue,
 * and the date formats go through readDateTime, whose date and optional time formatDateTime prints
 * with fixed patterns.
 */
#include "report/DisplayFormats.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace klb {

namespace {

// An empty text is not all digits, so a value with no digits at all is never taken as a number.
bool allDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString withoutSeparators(const QString& text, const QString& separators) {
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (!separators.contains(c))
            result.append(c);
    return result;
}

// "1452001" is padded to "01452001" and printed as "01452-001". cepDigits returns its input
// unchanged when it is not a CEP, and the check here then catches it.
QString formatCep(const QString& value) {
    const QString digits = cepDigits(value);
    if (digits.size() != 8 || !allDigits(digits))
        return value;
    return digits.left(5) + u'-' + digits.mid(5);
}

// Only two capital letters, nine digits and two capital letters match, so "AB123456789BR" prints
// as "AB 123 456 789 BR". A lowercase or longer code prints as given, untrimmed.
QString formatTracking(const QString& value) {
    static const QRegularExpression code(
        QStringLiteral("^([A-Z]{2})(\\d{3})(\\d{3})(\\d{3})([A-Z]{2})$"));
    const QRegularExpressionMatch match = code.match(value.trimmed());
    if (!match.hasMatch())
        return value;
    return QStringList{match.captured(1), match.captured(2), match.captured(3), match.captured(4),
                       match.captured(5)}
        .join(u' ');
}

// Blanks and tabs are dropped before grouping, so a 44-digit key gives eleven groups. A length
// that is not a multiple of four leaves a shorter last group, and an empty value stays empty.
QString groupsOfFour(const QString& value) {
    const QString compact = withoutSeparators(value, QStringLiteral(" \t"));
    QString result;
    for (qsizetype i = 0; i < compact.size(); i += 4) {
        if (i > 0)
            result.append(u' ');
        result.append(QStringView(compact).mid(i, 4));
    }
    return result;
}

// Reads "1234.56", "1234,56", "1.234,56" and "1,234.56"-free Brazilian forms: with a comma
// present the comma is the decimal separator and dots group thousands; otherwise a dot is the
// decimal separator.
std::optional<double> moneyValue(const QString& value) {
    // Spaces go first, so "R$ 1.234,56" loses its prefix just as "R$1.234,56" does.
    QString text = withoutSeparators(value.trimmed(), QStringLiteral(" "));
    if (text.startsWith(QStringLiteral("R$")))
        text = text.mid(2);
    static const QRegularExpression brazilian(
        QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    static const QRegularExpression plain(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (text.contains(u',')) {
        if (!brazilian.match(text).hasMatch())
            return std::nullopt;
        text.remove(u'.');
        text.replace(u',', u'.');
    } else if (!plain.match(text).hasMatch() && !brazilian.match(text).hasMatch()) {
        return std::nullopt;
    } else if (!plain.match(text).hasMatch()) {
        text.remove(u'.'); // "1.234.567": thousands only
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Infinities and magnitudes of 1e15 or more are refused, and the value then prints as given.
    if (!ok || !std::isfinite(number) || std::fabs(number) >= 1e15)
        return std::nullopt;
    return number;
}

QString formatMoney(const QString& value) {
    const std::optional<double> number = moneyValue(value);
    if (!number)
        return value;
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // The amount is rounded to cents, and the sign goes ahead of the currency, so "-1234,5" prints
    // as "-R$ 1.234,50".
    const double rounded = std::round(*number * 100) / 100;
    const QString amount = brazil.toString(std::fabs(rounded), 'f', 2);
    return (rounded < 0 ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + amount;
}

struct DateAndTime {
    QDate date;
    QTime time; // invalid: the value had no time
};

std::optional<DateAndTime> readDateTime(const QString& value) {
    const QString text = value.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // ISO forms: "2024-05-01", "2024-05-01T10:20:30", with "Z" or an offset.
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T "
                       "](\\d{2}):(\\d{2})(?::(\\d{2}))?(?:\\.\\d+)?(?:Z|[+-]\\d{2}:?\\d{2})?)?$"));
    static const QRegularExpression brazilian(
        QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})(?:\\s+(\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
    // Both patterns put hours, minutes and seconds in groups 4 to 6, so the time is read the same
    // way after either match. Fractions of a second and a zone offset are matched but dropped.
    QRegularExpressionMatch match = iso.match(text);
    DateAndTime result;
    if (match.hasMatch()) {
        result.date =
            QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    } else if ((match = brazilian.match(text)).hasMatch()) {
        result.date =
            QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    } else {
        return std::nullopt;
    }
    // A date such as "31/02/2024" matches a pattern but is not a real day, so it is refused.
    if (!result.date.isValid())
        return std::nullopt;
    if (!match.captured(4).isEmpty()) {
        // Missing seconds capture as empty, which toInt reads as 0, so "01/05/2024 10:20" becomes
        // 10:20:00.
        result.time =
            QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        if (!result.time.isValid())
            return std::nullopt;
    }
    return result;
}

// The local time written in the value is printed as written: an offset names the zone the
// document was issued in, which is what a reader of the document expects to see.
QString formatDateTime(const QString& value, bool withDate, bool withTime) {
    const std::optional<DateAndTime> read = readDateTime(value);
    // The time format applied to a value with a date alone prints the value unchanged.
    if (!read || (!withDate && !read->time.isValid()))
        return value;
    QStringList parts;
    if (withDate || !read->time.isValid())
        parts << read->date.toString(QStringLiteral("dd/MM/yyyy"));
    if (withTime && read->time.isValid())
        parts << read->time.toString(QStringLiteral("HH:mm:ss"));
    return parts.join(u' ');
}

} // namespace

QString cepDigits(const QString& cep) {
    // Blanks, hyphens, dots and tabs are removed. A result that is empty, longer than eight, or
    // holds other characters makes the function return the input itself.
    const QString digits = withoutSeparators(cep, QStringLiteral(" -.\t"));
    if (digits.size() > 8 || !allDigits(digits))
        return cep;
    return digits.rightJustified(8, u'0');
}

std::optional<QString> applyDisplayFormat(const QString& format, const QString& value) {
    // Lowercasing lets "dateTime" and "cepDigits" match the lowercase names below.
    const QString name = format.trimmed().toLower();
    if (name == u"cep")
        return formatCep(value);
    if (name == u"cepdigits")
        return cepDigits(value);
    if (name == u"tracking")
        return formatTracking(value);
    if (name == u"key")
        return groupsOfFour(value);
    if (name == u"money")
        return formatMoney(value);
    if (name == u"date")
        return formatDateTime(value, true, false);
    if (name == u"time")
        return formatDateTime(value, false, true);
    if (name == u"datetime")
        return formatDateTime(value, true, true);
    return std::nullopt;
}

} // namespace klb
