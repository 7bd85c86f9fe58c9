/*
 * Checks the display formats both alone and inside reports. applyDisplayFormat is run over a table
 * of format names and inputs, including inputs a format leaves as they are, and an unknown name
 * must yield no value. Reports built on NamedRecords then show that a [field:format] reference
 * formats only the printed text, while barcodes, the record set and the decoded symbols keep the
 * raw value. Values from records, whether substituted by the template or written by a fill
 * handler, are never read again as references.
 */
#include "tests/report/ReportTestSupport.h"

#include "report/DisplayFormats.h"

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::test;

namespace {

// One row of the table: the format name, the input, and the exact text it must turn into.
struct FormatCase {
    const char* format;
    const char* value;
    const char* shown;
};

// Record sets with the sender's and the addressee's names, so that a name can point at the
// other field.
struct NamedRecords {
    QTemporaryDir dir;
    // rem_nom sits beside des_nom so that a record's name can look like a reference to another
    // field of the same record.
    SdfDataSet data{{QStringLiteral("seq"), QStringLiteral("des_nom"), QStringLiteral("rem_nom"),
                     QStringLiteral("ect_reg"), QStringLiteral("des_cep")}};
    ReportDataSource source{&data};
    Report report{QStringLiteral("Zebra")};

    explicit NamedRecords(const QString& lines) {
        data.openFromText(lines);
        report.setDataSource(&source);
        // traced() reads the trace, which is only recorded when enabled.
        report.setTraceEnabled(true);
    }
    void load(const QByteArray& xml) {
        const QString path = dir.filePath(QStringLiteral("t.lrf"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(xml);
        // Closed before loading so the whole template is on disk when the report reads it.
        file.close();
        report.loadFromFile(path);
    }
    // Linear search by name among the page's traced objects; because it returns a reference, it
    // throws when no object matches instead of giving a null.
    const TracedObject& traced(int page, const QString& name) const {
        for (const TracedObject& object : report.trace().pages.at(page).objects)
            if (object.name == name)
                return object;
        throw std::runtime_error("no such object");
    }
};

} // namespace

TEST(DisplayFormats, EachFormatAndWhatItLeavesAlone) {
    // Inputs a format cannot read come back unchanged: '0145A-001' has a letter, '123456789' too
    // many digits, 'amanhã' no date. Short CEPs are padded on the left, so '1452001' gives
    // '01452-001', and format names ignore case, as 'CEPDIGITS' shows.
    const FormatCase cases[] = {
        {"cep", "01001000", "01001-000"},
        {"cep", "01452-001", "01452-001"},
        {"cep", "1452001", "01452-001"},
        {"cep", " 13010 011 ", "13010-011"},
        {"cep", "", ""},
        {"cep", "0145A-001", "0145A-001"},
        {"cep", "123456789", "123456789"},
        {"cepDigits", "01452-001", "01452001"},
        {"CEPDIGITS", "1452-001", "01452001"},
        {"cepDigits", "69.900-000", "69900000"},
        {"tracking", "SS000000015BR", "SS 000 000 015 BR"},
        {"tracking", "SS00000001BR", "SS00000001BR"},
        {"tracking", "", ""},
        {"key", "35240512345678000190550010000012341000012345",
         "3524 0512 3456 7800 0190 5500 1000 0012 3410 0001 2345"},
        {"key", "3524 0512", "3524 0512"},
        {"money", "1234.56", "R$ 1.234,56"},
        {"money", "1234,5", "R$ 1.234,50"},
        {"money", "1.234,56", "R$ 1.234,56"},
        {"money", "1234567", "R$ 1.234.567,00"},
        {"money", "0", "R$ 0,00"},
        {"money", "-3,2", "-R$ 3,20"},
        {"money", "", ""},
        {"money", "inf", "inf"},
        {"money", "1e308", "1e308"},
        {"money", "abc", "abc"},
        {"date", "2024-05-01T10:20:30-03:00", "01/05/2024"},
        {"date", "01/05/2024", "01/05/2024"},
        {"date", "2024-02-30", "2024-02-30"},
        {"time", "2024-05-01T10:20:30-03:00", "10:20:30"},
        {"time", "01/05/2024 09:07", "09:07:00"},
        {"time", "01/05/2024", "01/05/2024"},
        {"dateTime", "2024-05-01T10:20:30Z", "01/05/2024 10:20:30"},
        {"dateTime", "2024-05-01", "01/05/2024"},
        {"dateTime", "amanhã", "amanhã"},
    };
    for (const FormatCase& c : cases) {
        const auto shown =
            applyDisplayFormat(QString::fromUtf8(c.format), QString::fromUtf8(c.value));
        // Every known format yields a value, even when it leaves the input as it was.
        ASSERT_TRUE(shown.has_value()) << c.format;
        EXPECT_EQ(*shown, QString::fromUtf8(c.shown)) << c.format << " " << c.value;
    }
    // Only an unknown format name yields no value.
    EXPECT_FALSE(applyDisplayFormat(QStringLiteral("fancy"), QStringLiteral("x")).has_value());
}

// The template formats for display; the record set and the symbols keep the value as it came.
TEST(DisplayFormats, TextIsFormattedWhileDataAndSymbolsKeepTheValue) {
    // Fields in order: seq 1, des_nom Ana, rem_nom Loja, ect_reg SS000000015BR, des_cep 1452-001,
    // the last short of a digit and dashed.
    NamedRecords f(QStringLiteral("1;Ana;Loja;SS000000015BR;1452-001;\n"));
    f.load(labelTemplate(R"(
      <memo name="txtCep" x="10" y="10" width="300" height="20">
        <line>[des_cep:cep] [ect_reg:tracking] [des_cep:nada] [des_cep:cep</line></memo>
      <barcode name="bcObjeto" x="10" y="40" width="302" height="68" text="[ect_reg]"/>
      <barcode name="BarDest" x="10" y="120" width="151" height="68" text="[des_cep:cepDigits]"/>
    )"));
    ASSERT_TRUE(f.report.prepareReport());
    // An unknown format ('nada') and a reference with no closing bracket print literally, while
    // the valid references are formatted.
    EXPECT_EQ(f.traced(0, QStringLiteral("txtCep")).memo.text,
              QStringLiteral("01452-001 SS 000 000 015 BR [des_cep:nada] [des_cep:cep"));
    // Without a format the barcode gets the tracking number as stored, not the spaced display
    // form.
    EXPECT_EQ(f.traced(0, QStringLiteral("bcObjeto")).barcode.payload,
              QStringLiteral("SS000000015BR"));
    EXPECT_EQ(f.traced(0, QStringLiteral("BarDest")).barcode.payload, QStringLiteral("01452001"));
    // Rewinds to the first record before checking that its stored value is still the unformatted
    // one.
    f.data.first();
    EXPECT_EQ(f.data.fieldByName(QStringLiteral("des_cep")), QStringLiteral("1452-001"));
    // What is printed decodes to the unformatted values.
    const QStringList decoded = texts(decodeAll(f.report.preparedPages().render(0, 203)));
    EXPECT_EQ(decoded, QStringList({"01452001", "SS000000015BR"}));
}

// A value from a record is never read as a template: names that look like field references
// print as they are, whether the template's line holds them or a handler wrote them.
TEST(FieldText, RecordValuesPrintExactlyAsTheRecordHasThem) {
    // Each record puts reference-like text in its fields: record 2's name is '[ect_reg]' and its
    // tracking '[PAGE#]', and record 3's name is '[PAGE#] [seq]'.
    NamedRecords f(QStringLiteral("1;[rem_nom];Loja Remetente;SS000000015BR;01452-001;\n"
                                  "2;[ect_reg];Loja;[PAGE#];[des_nom];\n"
                                  "3;[PAGE#] [seq];Loja;[rem_nom];[des_cep];\n"));
    f.load(labelTemplate(R"(
      <memo name="txtTemplate" x="10" y="10" width="300" height="20"><line>Para: [des_nom]</line></memo>
      <memo name="txtHandler" x="10" y="40" width="300" height="20"><line>vazio</line></memo>
      <memo name="txtKept" x="10" y="70" width="300" height="40">
        <line>Página [PAGE#] registro [seq]</line></memo>
      <barcode name="bcObjeto" x="10" y="120" width="302" height="68" text="[ect_reg]"/>
      <barcode name="bcHandler" x="10" y="200" width="302" height="68" text="x"/>
    )"));
    f.report.setFillHandler([&](QStringList& lines, ReportObject& object) {
        const QString name = f.data.fieldByName(QStringLiteral("des_nom"));
        if (object.name() == u"txtHandler")
            lines = QStringList{name};
        if (object.name() == u"txtKept") // the template's line kept, a record value added
            lines.append(name);
        if (object.name() == u"bcHandler")
            lines = QStringList{f.data.fieldByName(QStringLiteral("des_cep"))};
    });
    ASSERT_TRUE(f.report.prepareReport());
    // One page per record here, so page n shows record n + 1.
    ASSERT_EQ(f.report.trace().pages.size(), 3u);

    const char* names[] = {"[rem_nom]", "[ect_reg]", "[PAGE#] [seq]"};
    const char* tracking[] = {"SS000000015BR", "[PAGE#]", "[rem_nom]"};
    const char* ceps[] = {"01452-001", "[des_nom]", "[des_cep]"};
    for (int page = 0; page < 3; ++page) {
        const QString name = QString::fromUtf8(names[page]);
        EXPECT_EQ(f.traced(page, QStringLiteral("txtTemplate")).memo.text, "Para: " + name);
        EXPECT_EQ(f.traced(page, QStringLiteral("txtHandler")).memo.text, name);
        // The template's own [PAGE#] and [seq] are replaced (both equal page + 1 here), while the
        // line the handler appended stays literal.
        EXPECT_EQ(f.traced(page, QStringLiteral("txtKept")).memo.text,
                  QStringLiteral("Página %1 registro %1\n").arg(page + 1) + name);
        EXPECT_EQ(f.traced(page, QStringLiteral("bcObjeto")).barcode.payload,
                  QString::fromUtf8(tracking[page]));
        EXPECT_EQ(f.traced(page, QStringLiteral("bcHandler")).barcode.payload,
                  QString::fromUtf8(ceps[page]));
    }
    const QStringList onPage = f.report.preparedPages().pageText(1);
    // Page 1 holds record 2: its literal name must be on the page, and record 1's tracking number
    // nowhere on it.
    EXPECT_TRUE(onPage.contains(QStringLiteral("[ect_reg]")));
    EXPECT_FALSE(onPage.join(u' ').contains(QStringLiteral("SS000000015BR")));
}
