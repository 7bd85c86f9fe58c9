// Form encoding, credential trimming and the DANFE key rule.
#include "remote/FormEncoding.h"
#include "remote/SirkForms.h"

#include <gtest/gtest.h>

using namespace klb;

// Letters, digits and -_.* pass through and a space becomes +. Every other character becomes %XX
// for each of its UTF-8 bytes in upper-case hex, and an empty string stays empty.
TEST(FormEncoding, KeepsTheSafeMarksAndEncodesEverythingElse) {
    const struct {
        const char* value;
        const char* encoded;
    } cases[] = {
        {"abcXYZ019-_.*", "abcXYZ019-_.*"},
        {"a b", "a+b"},
        {"p&s=w", "p%26s%3Dw"},
        {"José Ação", "Jos%C3%A9+A%C3%A7%C3%A3o"},
        {"+%/~!'\"", "%2B%25%2F%7E%21%27%22"},
        {"\t\r\n", "%09%0D%0A"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formEncode(QString::fromUtf8(c.value)), QByteArray(c.encoded)) << c.value;
}

// The expected code is built from the rule for each ASCII value; for example, 0x7E gives %7E and
// 0x2F gives %2F. Beyond ASCII, U+1F600 takes four UTF-8 bytes.
TEST(FormEncoding, EveryAsciiCharacterIsEncodedAsFormsAlwaysWere) {
    for (char16_t c = 1; c < 0x80; ++c) {
        const bool kept = QChar(c).isLetterOrNumber() || QByteArray("-_.*").contains(char(c));
        const QByteArray expected =
            c == ' ' ? QByteArray("+")
            : kept   ? QByteArray(1, char(c))
                     : '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        EXPECT_EQ(formEncode(QString(QChar(c))), expected) << int(c);
    }
    EXPECT_EQ(formEncode(QString::fromUtf8("\u00ff\u20ac\U0001F600")),
              "%C3%BF%E2%82%AC%F0%9F%98%80");
}

// Only the surrounding blanks and control characters go: inner spaces and 0x7F stay, and an
// all-blank string becomes empty.
TEST(FormEncoding, CredentialsLoseSurroundingBlanksAndControlsOnly) {
    EXPECT_EQ(trimBlanksAndControls(QStringLiteral(" \t\x01 a b \r\n")), QStringLiteral("a b"));
    EXPECT_EQ(trimBlanksAndControls(QStringLiteral("\x7f")), QStringLiteral("\x7f"));
    EXPECT_EQ(trimBlanksAndControls(QStringLiteral("   ")), QString());
}

// The number is the digits after the 25th character of the key, with spaces removed, read as an
// integer. 000012345 gives 12345, a shorter tail such as 00001 gives 1, and no tail or a non-digit
// gives 0.
TEST(ExtraiNFdaDANFE, ReadsTheInvoiceNumberOfTheAccessKey) {
    const QString key = QStringLiteral("3521 0412 3456 7800 0199 5500 1000 0123 4510 0000 1234");
    const struct {
        QString key;
        const char* number;
    } cases[] = {
        {key, "12345"},                      // groups separated by spaces
        {QString(key).remove(' '), "12345"}, // the unbroken key
        {QStringLiteral("35210412345678000199550010009876541000001234"), "987654"},
        {QStringLiteral("3521041234567800019955001"), "0"},          // nothing after position 25
        {QStringLiteral("352104123456780001995500100001"), "1"},     // shortened cut "00001"
        {QStringLiteral("35210412345678000199550010000X2345"), "0"}, // not a number
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtraiNFdaDANFE(c.key), QString::fromLatin1(c.number)) << c.key.toStdString();
}

// Types 1 and 2 use the new-models page only when the second argument is true; every other type
// uses the standard page.
TEST(SirkForms, AutomaticPageIsTheNewModelOnlyForCorreiosSheets) {
    EXPECT_EQ(sirk::automaticPage(1, true), "NovaImpressaoRemotaNovosModelos.php");
    EXPECT_EQ(sirk::automaticPage(2, true), "NovaImpressaoRemotaNovosModelos.php");
    for (int type : {0, 3, 4, 5, 6, 11})
        EXPECT_EQ(sirk::automaticPage(type, true), "NovaImpressaoRemota.php") << type;
    EXPECT_EQ(sirk::automaticPage(1, false), "NovaImpressaoRemota.php");
}
