#include "layouts/BarcodeText.h"

#include "report/SdfDataSet.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace klb {

namespace {

// A value of the current record as the UTF-8 bytes the intermediate file holds: the widths below
// count bytes.
QByteArray field(const SdfDataSet& record, const char* name) {
    return record.fieldByName(QLatin1StringView(name)).toUtf8();
}

// Decimal with "." as separator, whatever the station's locale; unreadable counts as 0.
double readDecimal(QByteArray text) {
    text.replace(',', '.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QByteArray withoutHyphens(QByteArray cep) {
    return cep.replace('-', QByteArray());
}

// A CEP (without its hyphen) padded with "0" on the left to 8 places; a longer one stays whole.
QByteArray paddedCep(const QByteArray& cep) {
    return cep.size() >= 8 ? cep : Completar(cep, "0", 8, true);
}

// The print record holds the service code without its leading zeros ("03298" as "3298"), but the
// label symbol carries it in five places, as every other field after it is read by position.
// Digits alone get their zeros back; anything else (blanks around the code) is written as read.
QByteArray serviceCodeField(const QByteArray& serviceCode) {
    const bool digitsOnly =
        !serviceCode.isEmpty() && std::all_of(serviceCode.begin(), serviceCode.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
    return digitsOnly && serviceCode.size() < 5 ? Completar(serviceCode, "0", 5, true)
                                                : serviceCode;
}

// Fields 1 to 15 of both label payloads; they differ only in the CEPs and the declared-value
// code.
QByteArray labelFields(const SdfDataSet& record, bool padCeps, const QByteArray& valueCode) {
    const QByteArray desCep = withoutHyphens(field(record, "des_cep"));
    const QByteArray remCep = withoutHyphens(field(record, "rem_cep"));
    const QByteArray vdc = field(record, "ect_vdc");
    QByteArray out;
    out.reserve(200);
    out += padCeps ? paddedCep(desCep) : desCep;
    out += "00000";
    out += padCeps ? paddedCep(remCep) : remCep;
    out += "00000";
    out += DigitoCep(desCep);
    out += "51";
    out += field(record, "ect_reg");
    out += ServicosAdicionais(field(record, "ect_adc"), vdc, valueCode);
    out += Completar(field(record, "ctt_car"), "0", 10, true);
    out += serviceCodeField(field(record, "ect_srv"));
    out += Completar(field(record, "vol_pos"), "0", 2, true);
    out += Completar(field(record, "des_nro"), " ", 5, false);
    out += Completar(field(record, "des_cpl"), " ", 20, false);
    out += Completar(ParteInteira(vdc), "0", 5, true);
    out += Completar(field(record, "des_tel"), "0", 12, true);
    return out;
}

} // namespace

QByteArray DigitoCep(const QByteArray& cep) {
    const QByteArray text = cep.size() < 8 ? "0" + cep : cep;
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        const char c = i < text.size() ? text.at(i) : '\0';
        if (c < '0' || c > '9')
            throw BarcodeError(
                QStringLiteral("\"%1\" Não É Um CEP Válido").arg(QString::fromUtf8(cep)));
        sum += c - '0';
    }
    return QByteArray::number((10 - sum % 10) % 10);
}

QByteArray Completar(const QByteArray& text, const QByteArray& fill, int width, bool padLeft) {
    QByteArray out = text.left(width);
    if (fill.isEmpty())
        return out; // nothing to pad with; do not loop for ever
    while (out.size() < width)
        out = padLeft ? fill + out : out + fill;
    return out;
}

QByteArray ParteInteira(const QByteArray& text) {
    const double whole = std::trunc(readDecimal(text));
    return whole == 0 ? QByteArray("0") : QByteArray::number(whole, 'f', 0);
}

QByteArray ServicosAdicionais(const QByteArray& additionalServices, const QByteArray& declaredValue,
                              const QByteArray& declaredValueCode) {
    const QByteArray& adc = additionalServices;
    QByteArray out;
    if (adc.contains("AR") || adc.contains("AT") || adc.contains("AD"))
        out += "01";
    if (adc.contains("MP"))
        out += "02";
    if (readDecimal(declaredValue) > 0)
        out += declaredValueCode.trimmed().isEmpty() ? QByteArray("19") : declaredValueCode;
    if (adc.contains("AD"))
        out += "37";
    if (adc.contains("TD"))
        out += "57";
    if (adc.contains("PR"))
        out += "15";
    return out.size() >= 12 ? out : Completar(out, "0", 12, false);
}

QByteArray declaredValueCode(const QByteArray& serviceCode) {
    bool ok = false;
    const qlonglong code = serviceCode.trimmed().toLongLong(&ok);
    if (!ok)
        return {};
    switch (code) {
    case 3956:
    case 3948:
    case 3930:
    case 3921:
        return "76";
    case 3913:
    case 3905:
    case 3891:
    case 3883:
    case 3875:
    case 3867:
    case 3859:
        return "75";
    default:
        return {};
    }
}

QByteArray labelDataMatrixPayload(const SdfDataSet& record) {
    QByteArray out = labelFields(record, true, declaredValueCode(field(record, "ect_srv")));
    out += "-00.000000";
    out += "-00.000000";
    out += "|";
    out += Completar(field(record, "vol_obs1").trimmed(), " ", 30, false);
    return out;
}

QByteArray labelQrPayload(const SdfDataSet& record) {
    QByteArray out = labelFields(record, false, {});
    out += "0000000000";
    out += "0000000000";
    out += "|";
    return out;
}

QByteArray arDigitalPayload(const SdfDataSet& record) {
    return field(record, "ect_reg").left(11) + "AA" + field(record, "sigla_AD");
}

} // namespace klb
