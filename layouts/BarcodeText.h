#pragma once

#include "layouts/BarcodeError.h"

#include <QByteArray>

namespace klb {

class SdfDataSet;

// The small text routines the two-dimensional code payloads are built with. They work on the
// UTF-8 bytes of the record's values: every width and cut-off counts bytes, so an accented
// letter takes two places.

// Check digit of a CEP: one "0" goes in front of a text shorter than 8; the first 8 characters
// are read as decimal digits and the result is (10 - sum mod 10) mod 10. Raises BarcodeError
// for a character that is not a digit (also when fewer than 8 remain).
QByteArray DigitoCep(const QByteArray& cep);

// The text cut to width, then padded with fill before it (padLeft) or after it to width.
QByteArray Completar(const QByteArray& text, const QByteArray& fill, int width, bool padLeft);

// Integer part of a decimal text ("," read as "."), as decimal digits with "-" for negatives;
// a text that cannot be read gives "0" (also "1.234,56", whose dots are thousands).
QByteArray ParteInteira(const QByteArray& text);

// The 12-character additional-services code of a label: "01" for AR/AT/AD, "02" for MP, the
// declared-value code (or "19") when the declared value is above 0, "37" for AD, "57" for TD,
// "15" for PR; then padded with "0" on the right.
QByteArray ServicosAdicionais(const QByteArray& additionalServices, const QByteArray& declaredValue,
                              const QByteArray& declaredValueCode);

// "76" or "75" for the services with declared value of their own, empty for any other. The
// trimmed `ect_srv` is compared as a number: the print record holds it without leading zeros.
QByteArray declaredValueCode(const QByteArray& serviceCode);

// The payloads, built from the current record of a record set over the intermediate file (the
// print record's field names).
QByteArray labelDataMatrixPayload(const SdfDataSet& record);
QByteArray labelQrPayload(const SdfDataSet& record);
QByteArray arDigitalPayload(const SdfDataSet& record);

} // namespace klb
