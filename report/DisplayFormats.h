#pragma once

#include <QString>

#include <optional>

namespace klb {

// Display formats of field references: "[des_cep:cep]" prints the record's CEP as "01452-001"
// while the record set, `ImpKlb.csv` and every symbol payload keep the value as it came. A
// value that does not have the shape a format expects prints as it is, so nothing a record
// holds is ever lost by formatting.
//
//   cep        "00000-000"           CEP digits (hyphen, dots and blanks ignored), 0-padded
//   cepDigits  "00000000"            the eight digits alone: the content of a CEP bar code
//   tracking   "AA 000 000 000 BR"   a 13-character object code
//   key        "0000 0000 ... 0000"  an access key (or any code) in groups of four
//   money      "R$ 1.234,56"         "1234.56", "1234,56" or "1.234,56"
//   date       "DD/MM/YYYY"          from "DD/MM/YYYY", "YYYY-MM-DD" or ISO date and time
//   time       "hh:mm:ss"            from ISO date and time or "DD/MM/YYYY hh:mm[:ss]"
//   dateTime   "DD/MM/YYYY hh:mm:ss" idem; a date alone prints as the date
//
// Names are matched without regard to case. nullopt: there is no format of that name.
std::optional<QString> applyDisplayFormat(const QString& format, const QString& value);

// The eight digits of a CEP written "01452-001", "01452001", "1452001" or " 01452 001 ": blanks,
// dots and hyphens removed, left-padded with "0". A value that is not one to eight digits
// after that is returned unchanged.
QString cepDigits(const QString& cep);

} // namespace klb
