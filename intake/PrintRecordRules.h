#pragma once

#include "intake/PrintRecord.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace klb {

class DataRecord;

// The street line and the second line of the addressee. A street of more than 49 bytes keeps
// its letter case and spills into the second line together with the number and complement;
// a shorter one is printed in capitals with the number.
struct AddresseeLines {
    QString street;
    QString complement;
};
AddresseeLines addresseeLines(const QString& street, const QString& number,
                              const QString& complement);

// The additional-services text from the raw ect_adc (before the catalogue's suffix).
// declaredValue is the raw ect_vdc, or std::nullopt when the record has no such element.
QString additionalServices(QStringView rawServices, std::optional<QStringView> declaredValue);

// The first maxUnits UTF-16 units of the text, one unit fewer when the cut would split a
// surrogate pair: a character outside the BMP (an emoji) is left out whole, never halved.
QString leftWholeCharacters(const QString& text, qsizetype maxUnits);

// A decimal integer in the 32-bit range, sign and leading zeros allowed, nothing else.
std::optional<int> parseInteger(QStringView text);

// The catalogue key: the raw ect_srv as the integer it denotes, cut to 5 characters. Empty
// stays empty; std::nullopt when the text is not an integer.
std::optional<QString> normaliseServiceCode(QStringView rawCode);

// "#,##0.00"-style numbers as the Brazilian documents print them: "." between thousands and
// "," before the decimals.
QString formatBrazilianNumber(double value, int decimals);

// The 35 content items and their three totals, written into their print-record fields. A
// number out of range (1e308, inf, nan, more digits than a declaration prints) raises
// IntakeError naming the item and the record's `position` in the data file.
void fillContentItems(const DataRecord& record, PrintRecord& out, int position = 0);

} // namespace klb
