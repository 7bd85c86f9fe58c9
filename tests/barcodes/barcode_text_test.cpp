/*
 * Checks the text builders behind the label bar codes: the CEP check digit, cutting and padding,
 * whole-number reading of decimal values, the additional-services and declared-value codes, and
 * the full Data Matrix, QR and AR digital payloads. The payload tests start from one sample record
 * from the shared test records, change a few fields, and compare the result with the expected
 * fields joined in order. A bad CEP must raise BarcodeError, both on its own and when it reaches a
 * payload builder.
 */
#include "layouts/BarcodeText.h"
#include "tests/barcodes/BarcodeTestRecords.h"

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::testing;

namespace {

// Joins the expected fields in list order with no separator, so each expected payload reads field
// by field.
QByteArray joined(const QList<QByteArray>& parts) {
    QByteArray out;
    for (const QByteArray& part : parts)
        out += part;
    return out;
}

const QByteArray kBlanks20(20, ' ');
const QByteArray kBlanks30(30, ' ');
// Twenty-one bytes in all, and the same for every Data Matrix case.
const QByteArray kCoordinates = "-00.000000-00.000000|";

} // namespace

// The expected digits agree with ten minus the digit sum modulo ten: a sum of 6 or 36 gives 4, and
// a sum of 10 or 0 gives 0.
TEST(BarcodeText, DigitoCep) {
    const QList<std::pair<QByteArray, QByteArray>> cases = {
        {"01310100", "4"}, // 0+1+3+1+0+1+0+0 = 6
        {"1310100", "4"},  // seven digits: a "0" goes in front
        {"55000000", "0"}, // sum 10
        {"00000000", "0"}, // sum 0
        {"12345678", "4"}, // sum 36
    };
    for (const auto& [cep, digit] : cases)
        EXPECT_EQ(DigitoCep(cep), digit) << cep.constData();
    // A letter, a hyphen inside an eight-character text, six digits and an empty text must all
    // throw rather than yield a digit.
    for (const char* bad : {"0131010X", "01310-100", "123456", ""})
        EXPECT_THROW(DigitoCep(bad), BarcodeError) << bad;
}

// The value is cut to the width first, keeping its leading bytes. It is then padded on the left
// when the flag is true and on the right when it is false.
TEST(BarcodeText, CompletarCutsThenPads) {
    EXPECT_EQ(Completar("7", "0", 2, true), "07");
    EXPECT_EQ(Completar("12", " ", 5, false), "12   ");
    EXPECT_EQ(Completar("12345678901234", "0", 10, true), "1234567890");
    EXPECT_EQ(Completar("", " ", 3, false), "   ");
    // Widths count bytes: "ção" is five of them.
    EXPECT_EQ(Completar("ção", " ", 6, false), "ção ");
}

// The whole part is cut toward zero, so "-2,9" gives "-2" and "-0,5" gives "0", not "-0". A value
// with a thousands separator, or with no number at all, gives "0".
TEST(BarcodeText, ParteInteiraReadsWithPointWhateverTheLocale) {
    const QList<std::pair<QByteArray, QByteArray>> cases = {
        {"150,75", "150"}, {"150.75", "150"}, {"1.500,00", "0"}, {"abc", "0"},
        {"", "0"},         {"-2,9", "-2"},    {"-0,5", "0"},     {"123456,1", "123456"},
    };
    for (const auto& [text, whole] : cases)
        EXPECT_EQ(ParteInteira(text), whole) << text.constData();
}

// Each expected result is twelve digits: up to six two-digit codes, then zeros to fill the width.
TEST(BarcodeText, ServicosAdicionais) {
    struct Case {
        QByteArray adc, value, code, expected;
    };
    const QList<Case> cases = {
        {"AR", "", "", "010000000000"},
        {"e-AR", "", "", "010000000000"},
        {"ARMP", "10,50", "", "010219000000"},
        {"AR VD", "0,4", "  ", "011900000000"}, // blank code: "19"
        {"AD", "", "", "013700000000"},
        {"TDPR", "", "", "571500000000"},
        {"AR", "1.500,00", "76", "010000000000"}, // thousands separator: no value
        {"ADMPTDPR", "5", "76", "010276375715"},  // exactly twelve, in table order
        {"ar mp", "", "", "000000000000"},        // substrings are matched as written
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServicosAdicionais(c.adc, c.value, c.code), c.expected) << c.adc.constData();
}

// Leading zeros and surrounding blanks still match, as in "03921" and " 3956 ". A blank inside the
// number, an empty text or an unlisted number gives an empty code.
TEST(BarcodeText, DeclaredValueCodeComparesServiceCodesAsNumbers) {
    const QList<std::pair<QByteArray, QByteArray>> cases = {
        {"3921", "76"}, {"03921", "76"}, {" 3956 ", "76"}, {"3948", "76"}, {"3930", "76"},
        {"3859", "75"}, {"03913", "75"}, {"3905", "75"},   {"3891", "75"}, {"3883", "75"},
        {"3875", "75"}, {"3867", "75"},  {"3298", ""},     {"", ""},       {"39 21", ""},
    };
    for (const auto& [service, code] : cases)
        EXPECT_EQ(declaredValueCode(service), code) << service.constData();
}

TEST(BarcodeText, LabelDataMatrixPayload) {
    struct Case {
        const char* name;
        FieldValues changes;
        QList<QByteArray> fields; // the nineteen fields as they must appear
    };
    // The registration is thirteen bytes and starts at byte 29 of the payload, after 8+5+8+5+1+2
    // bytes of CEPs, check digit and the fixed "51".
    const QByteArray reg = "PD325270157BR";
    const QList<Case> cases = {
        {"hyphenated CEPs",
         {},
         {"01310100", "00000", "04547130", "00000", "4", "51", reg, "010000000000", "0067599079",
          "03298", "01", "12   ", "APTO 3" + QByteArray(14, ' '), "00000", "011987654321",
          kCoordinates, kBlanks30}},
        {"seven-digit CEPs",
         {{Field::des_cep, "1310100"}, {Field::rem_cep, "4547-130"}},
         {"01310100", "00000", "04547130", "00000", "4", "51", reg, "010000000000", "0067599079",
          "03298", "01", "12   ", "APTO 3" + QByteArray(14, ' '), "00000", "011987654321",
          kCoordinates, kBlanks30}},
        {"check digit 0",
         {{Field::des_cep, "55000-000"}},
         {"55000000", "00000", "04547130", "00000", "0", "51", reg, "010000000000", "0067599079",
          "03298", "01", "12   ", "APTO 3" + QByteArray(14, ' '), "00000", "011987654321",
          kCoordinates, kBlanks30}},
        {"AR and MP with declared value, service outside the tables",
         {{Field::ect_adc, "ARMP VD"}, {Field::ect_vdc, "150,75"}},
         {"01310100", "00000", "04547130", "00000", "4", "51", reg, "010219000000", "0067599079",
          "03298", "01", "12   ", "APTO 3" + QByteArray(14, ' '), "00150", "011987654321",
          kCoordinates, kBlanks30}},
        {"AD alone",
         {{Field::ect_adc, "AD"}},
         {"01310100", "00000", "04547130", "00000", "4", "51", reg, "013700000000", "0067599079",
          "03298", "01", "12   ", "APTO 3" + QByteArray(14, ' '), "00000", "011987654321",
          kCoordinates, kBlanks30}},
        {"service 3921 with declared value gets 76",
         {{Field::ect_srv, "3921"}, {Field::ect_vdc, "200"}},
         {"01310100", "00000", "04547130", "00000", "4", "51", reg, "017600000000", "0067599079",
          "03921", "01", "12   ", "APTO 3" + QByteArray(14, ' '), "00200", "011987654321",
          kCoordinates, kBlanks30}},
        {"service 3859 with declared value gets 75",
         {{Field::ect_srv, "3859"}, {Field::ect_vdc, "99,99"}},
         {"01310100", "00000", "04547130", "00000", "4", "51", reg, "017500000000", "0067599079",
          "03859", "01", "12   ", "APTO 3" + QByteArray(14, ' '), "00099", "011987654321",
          kCoordinates, kBlanks30}},
        {"service with blanks is matched trimmed and written as read",
         {{Field::ect_srv, " 3921 "}, {Field::ect_vdc, "1"}},
         {"01310100", "00000", "04547130", "00000", "4", "51", reg, "017600000000", "0067599079",
          " 3921 ", "01", "12   ", "APTO 3" + QByteArray(14, ' '), "00001", "011987654321",
          kCoordinates, kBlanks30}},
        {"five-digit service and thousands-separated value",
         {{Field::ect_srv, "40010"}, {Field::ect_vdc, "1.500,00"}},
         {"01310100", "00000", "04547130", "00000", "4", "51", reg, "010000000000", "0067599079",
          "40010", "01", "12   ", "APTO 3" + QByteArray(14, ' '), "00000", "011987654321",
          kCoordinates, kBlanks30}},
        {"long card, telephone, number and complement are cut",
         {{Field::ctt_car, "12345678901234"},
          {Field::des_tel, "5511987654321000"},
          {Field::des_nro, "1234567"},
          {Field::des_cpl, "BLOCO B APARTAMENTO 1203"},
          {Field::vol_pos, "123"}},
         {"01310100", "00000", "04547130", "00000", "4", "51", reg, "010000000000", "1234567890",
          "03298", "12", "12345", "BLOCO B APARTAMENTO ", "00000", "551198765432", kCoordinates,
          kBlanks30}},
        {"customer field trimmed, accented complement counted in bytes",
         {{Field::vol_obs1, "  Pedido 42  "}, {Field::des_cpl, "Fundos ção"}},
         {"01310100", "00000", "04547130", "00000", "4", "51", reg, "010000000000", "0067599079",
          "03298", "01", "12   ", "Fundos ção" + QByteArray(8, ' '), "00000", "011987654321",
          kCoordinates, "Pedido 42" + QByteArray(21, ' ')}},
    };
    for (const Case& c : cases) {
        // Each case builds its record from the sample with only the listed fields changed, so the
        // unchanged expected fields come from the sample.
        const QByteArray payload = labelDataMatrixPayload(record(c.changes));
        EXPECT_EQ(payload, joined(c.fields)) << c.name;
        // The service field is written as read. " 3921 " takes six bytes instead of five, which
        // makes the payload 165 bytes, so the fixed length is checked only when that field has no
        // blanks.
        const bool standardService = c.fields[9].trimmed() == c.fields[9];
        if (standardService) {
            // The sum of the field widths is 8+5+8+5+1+2+13+12+10+5+2+5+20+5+12+21+30 = 164.
            EXPECT_EQ(payload.size(), 164) << c.name;
        }
    }
}

// Unlike the Data Matrix payload, the seven-digit CEP stays as given, and the declared value still
// shows as "00200". The additional services read "19" instead of "76". Two ten-zero blocks and "|"
// close the payload, and the customer field is left out.
TEST(BarcodeText, LabelQrPayloadKeepsCepsUnpaddedAndNeverUsesTheDeclaredValueCode) {
    const QByteArray payload = labelQrPayload(record({{Field::des_cep, "1310-100"},
                                                      {Field::ect_srv, "3921"},
                                                      {Field::ect_vdc, "200"},
                                                      {Field::vol_obs1, "not in QR"}}));
    EXPECT_EQ(payload, joined({"1310100", "00000", "04547130", "00000", "4", "51", "PD325270157BR",
                               "011900000000", "0067599079", "03921", "01", "12   ",
                               "APTO 3" + QByteArray(14, ' '), "00200", "011987654321",
                               "0000000000", "0000000000", "|"}));
}

TEST(BarcodeText, ArDigitalPayload) {
    // The expected strings agree with the tracking code's first eleven bytes, then "AA", then
    // sigla_AD with its blanks kept. A four-byte code such as "PD32" stays whole.
    EXPECT_EQ(arDigitalPayload(record()), "PD325270157AAABC");
    EXPECT_EQ(arDigitalPayload(record({{Field::ect_reg, "PD32"}, {Field::sigla_AD, " X"}})),
              "PD32AA X");
    // The symbol carries the value the printed report reads: cut at the record set's limit.
    EXPECT_EQ(arDigitalPayload(record({{Field::sigla_AD, QByteArray(900, 'Z')}})),
              "PD325270157AA" + QByteArray(SdfDataSet::maxValueLength, 'Z'));
}

TEST(BarcodeText, BadCepFailsThePayload) {
    // The CEP carries a letter O in place of a zero, which the check digit rejects.
    EXPECT_THROW(labelDataMatrixPayload(record({{Field::des_cep, "0131O-100"}})), BarcodeError);
}
