#include "intake/PrintRecordRules.h"

#include "intake/DataRecord.h"
#include "intake/IntakeError.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace klb {

namespace {

// The longest street line the labels have room for, in bytes.
constexpr int StreetLineBytes = 49;

QString asciiUpper(const QString& text) {
    QString result = text;
    for (QChar& ch : result)
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - 'a' + 'A');
    return result;
}

bool containsAnyCase(const QString& text, QStringView part) {
    return text.contains(part, Qt::CaseInsensitive);
}

// Small letters everywhere, then a capital a-z at the start of every blank-separated word.
QString capitaliseWords(QStringView text) {
    QString result = text.toString().toLower();
    QChar previous = u' ';
    for (QChar& ch : result) {
        const QChar current = ch;
        if (previous == u' ' && ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - 'a' + 'A');
        previous = current;
    }
    return result;
}

// A value such as "1.234,50": "." are thousands, "," the decimals; unreadable text counts 0.
double parseBrazilianValue(QStringView text) {
    QString plain = text.toString();
    plain.remove(u'.');
    plain = trimControl(plain).toString();
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

qint64 parseCount(QStringView text) {
    return parseInteger(text).value_or(0);
}

// The largest amount a declaration prints: thirteen digits before the decimals fill its value
// column and stay exact in a double, also when 35 of them are added up.
constexpr int MaxValueDigits = 13;

// What a content item may not carry: a number written as 1e308, inf or nan, or with more digits
// than the declaration can print (a 309-digit quantity). Such a number would print as "inf" or
// a row of digits, or count as 0 in a total that no longer equals what is printed.
std::optional<QString> outOfRange(QStringView quantity, QStringView value, QStringView weight) {
    const auto digitsOnly = [](QStringView text) {
        QStringView digits = trimControl(text);
        if (digits.startsWith(u'-') || digits.startsWith(u'+'))
            digits = digits.mid(1);
        return !digits.isEmpty() &&
               std::all_of(digits.begin(), digits.end(), [](QChar ch) { return ch.isDigit(); });
    };
    for (const auto& [name, text] : {std::pair{"quantidade", quantity}, {"peso", weight}})
        if (digitsOnly(text) && !parseInteger(trimControl(text)))
            return QString::fromLatin1(name);
    QString plain = value.toString();
    plain.remove(u'.');
    plain = trimControl(plain).toString();
    plain.replace(u',', u'.');
    QStringView digits = plain;
    if (digits.startsWith(u'-') || digits.startsWith(u'+'))
        digits = digits.mid(1);
    const qsizetype point = digits.indexOf(u'.');
    const QStringView whole = point < 0 ? digits : digits.left(point);
    const QStringView decimals = point < 0 ? QStringView() : digits.mid(point + 1);
    const auto allDigits = [](QStringView text) {
        return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); });
    };
    if (!whole.isEmpty() && allDigits(whole) && allDigits(decimals))
        return whole.size() > MaxValueDigits ? std::optional(QStringLiteral("valor"))
                                             : std::nullopt;
    // Not a plain decimal: text that is no number counts as 0, as it always has; one the number
    // reader would still take (1e308, inf, nan) is refused.
    bool readable = false;
    plain.toDouble(&readable);
    if (readable)
        return QStringLiteral("valor");
    return std::nullopt;
}

QString groupThousands(const QString& digits) {
    QString result;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            result += u'.';
        result += digits[i];
    }
    return result;
}

// The weight total in kilograms from grams, exact: "1.234,567".
QString formatKilograms(qint64 grams) {
    return groupThousands(QString::number(grams / 1000)) + u',' +
           QString::number(grams % 1000).rightJustified(3, u'0');
}

} // namespace

AddresseeLines addresseeLines(const QString& street, const QString& number,
                              const QString& complement) {
    const QString upper = asciiUpper(street);
    const QByteArray bytes = street.toUtf8();
    if (bytes.size() <= StreetLineBytes)
        return {upper + QStringLiteral(", ") + number, complement};
    // Never cut a character in two: the whole character moves to the second line.
    qsizetype cut = StreetLineBytes;
    while (cut > 0 && (quint8(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return {QString::fromUtf8(bytes.left(cut)),
            QString::fromUtf8(bytes.mid(cut)) + QStringLiteral(", ") + number + u' ' + complement};
}

QString leftWholeCharacters(const QString& text, qsizetype maxUnits) {
    if (text.size() <= maxUnits)
        return text;
    const bool splitsPair = maxUnits > 0 && text.at(maxUnits - 1).isHighSurrogate() &&
                            text.at(maxUnits).isLowSurrogate();
    return text.left(splitsPair ? maxUnits - 1 : maxUnits);
}

QString additionalServices(QStringView rawServices, std::optional<QStringView> declaredValue) {
    QString text = rawServices.toString();
    if (containsAnyCase(text, u"AT"))
        text.replace(QStringLiteral("AT"), QStringLiteral("e-AR"));
    if (containsAnyCase(text, u"AD"))
        text.replace(QStringLiteral("AD"), QStringLiteral("AR"));
    if (!containsAnyCase(text, u"VD") && declaredValue) {
        QString amount = trimControl(*declaredValue).toString();
        amount.remove(u',');
        amount.remove(u'.');
        const std::optional<int> cents = parseInteger(amount);
        if (cents && *cents > 0)
            text = trimControl(text + QStringLiteral(" VD")).toString();
    }
    for (const QString& code : {QStringLiteral("PR"), QStringLiteral("TD"), QStringLiteral("GF")})
        if (containsAnyCase(text, code))
            text.remove(code);
    return text;
}

std::optional<int> parseInteger(QStringView text) {
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    const bool negative = text[0] == u'-';
    if (text[0] == u'-' || text[0] == u'+')
        ++i;
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        value = value * 10 + (ch - u'0');
        if (value > qint64(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return int(value);
}

std::optional<QString> normaliseServiceCode(QStringView rawCode) {
    if (rawCode.isEmpty())
        return QString();
    const std::optional<int> code = parseInteger(rawCode);
    if (!code)
        return std::nullopt;
    return QString::number(*code).left(5);
}

QString formatBrazilianNumber(double value, int decimals) {
    const QString fixed = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype point = fixed.indexOf(u'.');
    QString result = groupThousands(point < 0 ? fixed : fixed.left(point));
    if (point >= 0)
        result += u',' + fixed.mid(point + 1);
    const bool roundsToZero =
        std::none_of(fixed.begin(), fixed.end(), [](QChar ch) { return ch >= u'1' && ch <= u'9'; });
    return value < 0 && !roundsToZero ? u'-' + result : result;
}

void fillContentItems(const DataRecord& record, PrintRecord& out, int position) {
    qint64 totalQuantity = 0;
    qint64 totalGrams = 0;
    double totalValue = 0;
    for (int n = 1; n <= pf::ContentItemCount; ++n) {
        const QStringView item = record.trimmedRaw(el::disc_conteudo_1 + n - 1);
        // Most records use a few items: an empty one ("|||", the default) adds nothing.
        if (item.isEmpty() || item == u"|||")
            continue;
        const QList<QStringView> parts = item.split(u'|');
        // An item with fewer than four parts takes the missing ones as empty.
        auto part = [&parts](int i) { return i < parts.size() ? parts[i] : QStringView(); };
        if (const std::optional<QString> what = outOfRange(part(0), part(2), part(3)))
            throw IntakeError(QStringLiteral("Número fora dos limites (%1) no item %2 da "
                                             "declaração de conteúdo do registro %3: \"%4\".")
                                  .arg(*what)
                                  .arg(n)
                                  .arg(position)
                                  .arg(item.toString().left(80)));
        const double value = parseBrazilianValue(part(2));
        out[pf::discQuantity(n)] = part(0).toString();
        out[pf::discDescription(n)] = capitaliseWords(part(1));
        out[pf::discValue(n)] = value != 0 ? formatBrazilianNumber(value, 2) : QString();
        out[pf::discWeight(n)] = part(3).toString();
        totalQuantity += parseCount(part(0));
        totalGrams += parseCount(part(3));
        totalValue += value;
    }
    out[pf::disc_total_qntd] = totalQuantity > 0 ? QString::number(totalQuantity) : QString();
    out[pf::disc_total_valor] = totalValue > 0 ? formatBrazilianNumber(totalValue, 2) : QString();
    out[pf::disc_total_peso] = totalGrams > 0 ? formatKilograms(totalGrams) : QString();
}

} // namespace klb
