/*
 * Checks, case by case, the rules that turn a data record into print fields: how addressee lines
 * split and change case, how service letters and a declared value are rewritten, how codes,
 * content items and numbers are normalised and formatted, and how record values get their
 * defaults. Further tests check that writing a print line keeps one value per field even for
 * broken UTF-16, and that cutting text never splits a surrogate pair.
 */
#include "intake/DataRecord.h"
#include "intake/PrintRecordBuilder.h"
#include "intake/PrintRecordRules.h"
#include "intake/TitleCase.h"

#include <gtest/gtest.h>

using namespace klb;

// A street line of up to 49 characters is upper-cased (only a-z change) and followed by ", " and
// the number. A longer street keeps its case: the first 49 characters stay on the line, and the
// rest, ", ", the number, a blank and the complement go to the second line.
TEST(AddresseeLines, ShortStreetsAreCapitalisedWithTheNumberLongOnesSpill) {
    struct Case {
        QString street, number, complement, line, secondLine;
    };
    // Sixty characters: the first 49 end in "Olivei", so the second line starts with "ra Quadra
    // 7".
    const QString sixty = "Avenida Presidente Juscelino Kubitschek de Oliveira Quadra 7";
    // Exactly 49 characters, the longest street that still fits on one line.
    const QString fortyNine = QString("rua ") + QString(45, u'x');
    const Case cases[] = {
        {"Rua das Flores", "12", "Apto 3", "RUA DAS FLORES, 12", "Apto 3"},
        {"Rua das Flores", "", "", "RUA DAS FLORES, ", ""},
        {"Praça São João", "1", "", "PRAçA SãO JOãO, 1", ""},
        {fortyNine, "5", "c", "RUA " + QString(45, u'X') + ", 5", "c"},
        {sixty, "", "Bloco B", sixty.left(49), "ra Quadra 7,  Bloco B"},
        {fortyNine + "z", "9", "fundos", fortyNine, "z, 9 fundos"},
        // "ç" takes bytes 49 and 50: it goes whole to the second line.
        {QString(48, u'a') + "çb", "1", "", QString(48, u'a'), "çb, 1 "},
    };
    for (const Case& c : cases) {
        const AddresseeLines lines = addresseeLines(c.street, c.number, c.complement);
        EXPECT_EQ(lines.street, c.line) << c.street.toStdString();
        EXPECT_EQ(lines.complement, c.secondLine) << c.street.toStdString();
    }
}

// AD becomes AR and AT becomes e-AR, while PR, TD and GF are dropped; lower-case letters stay as
// they are. A readable, positive declared value within the 32-bit range adds VD, with a blank only
// when services precede it.
TEST(AdditionalServices, RewritesAsTheLabelsPrintThem) {
    struct Case {
        QString services;
        std::optional<QString> declaredValue;
        QString result;
    };
    const Case cases[] = {
        {"ATMP", std::nullopt, "e-ARMP"},
        {"at", std::nullopt, "at"},
        {"AD", std::nullopt, "AR"},
        {"ADAT", std::nullopt, "ARe-AR"},
        {"AR", QString("1.500,00"), "AR VD"},
        {"AR", QString(" 15 "), "AR VD"},
        {"AR", QString("0,00"), "AR"},
        {"AR", QString("abc"), "AR"},
        {"AR", QString("-5"), "AR"},
        {"AR", QString("99.999.999.999,00"), "AR"}, // beyond the 32-bit range
        {"", QString("10"), "VD"},
        {"ARvd", QString("10"), "ARvd"},
        {"PRTDGFMP", std::nullopt, "MP"},
        {"prTd", std::nullopt, "prTd"},
        {"AR GF", std::nullopt, "AR "},
    };
    for (const Case& c : cases) {
        // The view points into the case, which outlives the call.
        std::optional<QStringView> value;
        if (c.declaredValue)
            value = *c.declaredValue;
        EXPECT_EQ(additionalServices(c.services, value), c.result) << c.services.toStdString();
    }
}

// Leading zeros go and the text is cut to five characters. Letters, blanks, a lone sign and an
// eleven-digit number give no value.
TEST(ServiceCode, NormalisedAsAnIntegerOfAtMostFiveCharacters) {
    EXPECT_EQ(normaliseServiceCode(u"04014"), "4014");
    EXPECT_EQ(normaliseServiceCode(u"123456"), "12345");
    EXPECT_EQ(normaliseServiceCode(u""), "");
    EXPECT_EQ(normaliseServiceCode(u"-40"), "-40");
    for (const char16_t* bad : {u"40l4", u" 4014", u"4014 ", u"+", u"99999999999"})
        EXPECT_FALSE(normaliseServiceCode(bad).has_value())
            << QString::fromUtf16(bad).toStdString();
}

// Each slot holds quantity|description|value|weight. An unreadable number counts 0 in the totals
// and prints empty.
TEST(ContentItems, FieldsAndTotals) {
    DataRecord record;
    record.set(el::disc_conteudo_1, u"2|LIVRO DE receitas|1.234,50|350");
    record.set(el::disc_conteudo_1 + 1, u" 3|ÉBANO  boa|1.000.000|1650 ");
    record.set(el::disc_conteudo_1 + 2, u"x|só|zero|y");
    record.set(el::disc_conteudo_1 + 3, u"1|curto");
    PrintRecord out;
    fillContentItems(record, out);

    const QStringList item1 = {out[pf::discQuantity(1)], out[pf::discDescription(1)],
                               out[pf::discValue(1)], out[pf::discWeight(1)]};
    EXPECT_EQ(item1, QStringList({"2", "Livro De Receitas", "1.234,50", "350"}));
    EXPECT_EQ(out[pf::discDescription(2)], "ébano  Boa") << "only a-z become capitals";
    EXPECT_EQ(out[pf::discValue(2)], "1.000.000,00");
    EXPECT_EQ(out[pf::discValue(3)], "") << "an unreadable value counts 0";
    EXPECT_EQ(out[pf::discDescription(4)], "Curto");
    EXPECT_EQ(out[pf::discValue(4)], "");
    EXPECT_EQ(out[pf::discWeight(4)], "") << "missing parts are empty";
    EXPECT_EQ(out[pf::discQuantity(5)], "");
    // The totals are 2+3+0+1 items, 1.234,50 plus 1.000.000, and 350 plus 1650, which gives 2000
    // and prints as 2,000.
    EXPECT_EQ(out[pf::disc_total_qntd], "6");
    EXPECT_EQ(out[pf::disc_total_valor], "1.001.234,50");
    EXPECT_EQ(out[pf::disc_total_peso], "2,000");

    // With no items, the totals stay empty rather than showing zero.
    PrintRecord empty;
    fillContentItems(DataRecord(), empty);
    EXPECT_EQ(empty[pf::disc_total_qntd], "");
    EXPECT_EQ(empty[pf::disc_total_valor], "");
    EXPECT_EQ(empty[pf::disc_total_peso], "");
}

// Rounding 999.999 to two places carries into a new thousands group.
TEST(BrazilianNumbers, ThousandsAndDecimals) {
    EXPECT_EQ(formatBrazilianNumber(1234567.891, 2), "1.234.567,89");
    EXPECT_EQ(formatBrazilianNumber(0.5, 2), "0,50");
    EXPECT_EQ(formatBrazilianNumber(-1234.5, 2), "-1.234,50");
    EXPECT_EQ(formatBrazilianNumber(999.999, 2), "1.000,00");
}

// value() trims tabs, blanks and line ends, and a blank-only or unset field takes its default;
// raw() keeps the stored text.
TEST(DataRecordValues, TrimmedWithDefaults) {
    DataRecord record;
    record.set(el::des_nom, u"\t Maria \r\n");
    record.set(el::EtqSigla, u"  ");
    EXPECT_EQ(record.value(el::des_nom), "Maria");
    EXPECT_EQ(record.raw(el::des_nom), u"\t Maria \r\n");
    EXPECT_EQ(record.value(el::EtqSigla), "*");
    EXPECT_EQ(record.value(el::tip_rel), "0");
    EXPECT_EQ(record.value(el::ent_viz), "N");
    EXPECT_EQ(record.value(el::disc_conteudo_1 + 34), "|||");
    EXPECT_FALSE(record.has(el::ect_srv));
    // Content slots are consecutive indexes, and names match only in their exact case.
    EXPECT_EQ(dataElementIndex(u"disc_conteudo_35"), el::disc_conteudo_1 + 34);
    EXPECT_EQ(dataElementIndex(u"TIP_REL"), -1);
    // A non-breaking space is text, not a blank.
    record.set(el::des_cpl, u"\u00A0");
    EXPECT_EQ(record.value(el::des_cpl), QString(QChar(0xA0)));
}

// Letters, accented ones included, are lowered; a letter is capitalised when it follows a blank or
// a bracket, but not when it follows a digit.
TEST(PrimeirasMaiusculasTest, OneCapitalPerWord) {
    const std::pair<QString, QString> cases[] = {
        {"JOÃO DA SILVA", "João Da Silva"},
        {"CASA (FUNDOS)[A]B", "Casa (Fundos)[A]B"},
        {"dois  brancos", "Dois  Brancos"},
        {"ÉRICA", "Érica"},
        {"1NO VIZINHO, RUA TESTE, 1500", "1no Vizinho, Rua Teste, 1500"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(PrimeirasMaiusculas(text), expected) << text.toStdString();
}

// A lone surrogate (nothing the reader lets through today, but the line writer must not rely on
// that) becomes U+FFFD in its own field: nothing is carried into the next value, no separator
// is lost and the line keeps its 232 values.
TEST(PrintRecordLine, LoneSurrogatesStayInTheirOwnField) {
    PrintRecord record;
    record[pf::nro_viz] = QString(QChar(0xD83D));
    record[pf::nro_pedido] = QStringLiteral("7");
    record[pf::img_chancela] = QString(3, QChar(0xDE00)) + QChar(0xD83D);
    record[pf::rfxidx] = QStringLiteral("end");
    // The leading byte shows the line is appended, not replaced; mid(1) drops it again.
    QByteArray line = "x";
    appendPrintRecordLine(record, line);
    ASSERT_TRUE(line.endsWith(";\r\n"));
    // Each field ends in ';', so the count equals the field count.
    EXPECT_EQ(line.count(';'), PrintRecordFieldCount);
    const QStringList values = QString::fromUtf8(line.mid(1).chopped(3)).split(u';');
    ASSERT_EQ(values.size(), PrintRecordFieldCount);
    const QString replacement(QChar::ReplacementCharacter);
    EXPECT_EQ(values[pf::nro_viz], replacement);
    EXPECT_EQ(values[pf::nro_pedido], "7");
    EXPECT_EQ(values[pf::img_chancela], replacement.repeated(4));
    EXPECT_EQ(values[pf::rfxidx], "end");
}

// Counts are in UTF-16 units and the emoji takes two, so a cut of 3 after "ab" drops it whole.
TEST(LeftWholeCharacters, NeverSplitsASurrogatePair) {
    const QString emoji = QString::fromUtf8("😀");
    const struct {
        QString text;
        int units;
        QString expected;
    } cases[] = {
        {"abc", 5, "abc"},       {"abc", 2, "ab"},
        {"ab" + emoji, 3, "ab"}, {"ab" + emoji, 4, "ab" + emoji},
        {emoji, 1, ""},          {emoji + emoji, 3, emoji},
        {"abc", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leftWholeCharacters(c.text, c.units), c.expected) << c.units;
}
