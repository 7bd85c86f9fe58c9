/*
 * Drives LerArquivo end to end on data files written into the temporary program folder, checking
 * ImpKlb.csv, the result message and the recording wait window. Each test reads through the
 * fixture's read, which rewrites data.klb and passes the fixture's own Settings, so a test edits
 * settings before it reads; output and records then reread the CSV. The cases cover authentication
 * against the fixed clock, dropped and forced-layout records, catalogue values reaching their
 * columns, separators inside values, the messages for bad records and bad XML, file encodings,
 * progress steps and cuts of long fields. In the tests shown, a failing read writes no output,
 * leaves earlier output unchanged and closes the wait window once.
 */
#include "tests/intake/IntakeTestSupport.h"

#include "intake/DataFileReader.h"
#include "intake/PrintRecord.h"

#include <QDir>
#include <QElapsedTimer>

#include <sys/stat.h>

using namespace klb;
using namespace klb::test;

namespace {

// Fixtures are looked up in the folder given by the KLB_FIXTURES macro; a missing one reads as
// empty, so the comparison fails instead of the test crashing.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(KLB_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of ImpKlb.csv, each split into its 232 values.
std::vector<QStringList> outputRecords(const QByteArray& csv) {
    std::vector<QStringList> records;
    // Splits on LF only, so each line keeps the CR of its CRLF; the check below expects every line
    // to end in ";" then CR.
    for (const QByteArray& line : csv.split('\n')) {
        if (line.isEmpty())
            continue;
        EXPECT_TRUE(line.endsWith(";\r"));
        // chopped(2) removes the trailing ";" and CR together, so splitting on ";" yields exactly
        // one value per field with no empty extra value at the end.
        QStringList values = QString::fromUtf8(line.chopped(2)).split(u';');
        EXPECT_EQ(values.size(), PrintRecordFieldCount);
        records.push_back(values);
    }
    return records;
}

// QStringList::value gives an empty string for an out-of-range index, so an unknown field name
// compares as empty instead of crashing.
QString field(const QStringList& record, const QString& name) {
    return record.value(printRecordFieldIndex(name));
}

} // namespace

class ReaderTest : public IntakeTest {
protected:
    // writeFile overwrites data.klb on every call, so a single test can read several files in
    // turn.
    ReadResult read(const QByteArray& content, bool bulkPrint = false, int forced = 0) {
        return LerArquivo(writeFile("data.klb", content), bulkPrint, forced, wait, settings);
    }
    // The job's settings the reader reads; letters without indicia unless a test says so.
    Settings settings = [] {
        Settings s;
        s.labels.indicia = false;
        return s;
    }();
    std::vector<QStringList> records() const { return outputRecords(output()); }
};

TEST_F(ReaderTest, SampleFileConvertsByteForByte) {
    // ISO-8859-1 declared; a dropped DANFE in the middle, numbering on, indicia on, a forced
    // text of every rule, a duplicated and a nested element, a ";" and a line break in values.
    settings.labels.indicia = true;
    settings.labels.numberRecords = true;
    const QString path = writeFile("sample.klb", fixture("sample.klb"));

    // Calls LerArquivo directly so the sample keeps its own file name instead of data.klb.
    const ReadResult result = LerArquivo(path, false, 0, wait, settings);

    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, "OK");
    EXPECT_EQ(output(), fixture("sample.csv"));
    // The UTF-8 output starts with no byte order mark.
    EXPECT_FALSE(output().startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(wait.caption(), "Aguarde, Verificando dados...");
    // A successful read shows the caption but never closes the window; only the failing reads
    // below record a close.
    EXPECT_EQ(wait.closes, 0);
    QFile data(path);
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    // Compares the data file after reading with the fixture to show it was left unchanged.
    EXPECT_EQ(data.readAll(), fixture("sample.klb")) << "the reader never changes the data file";
}

TEST_F(ReaderTest, AuthenticationIsValidOnlyOnTheDayTheKeysWereMade) {
    const QByteArray file = dataFile(validRecord("AB123456789BR"));
    // One second into the next day the keys made for TestDay no longer match, and nothing is
    // written.
    fixedClock.set(QDateTime(TestDay.addDays(1), QTime(0, 0, 1)));
    EXPECT_EQ(read(file).message, InvalidAuthenticationMessage);
    EXPECT_FALSE(QFile::exists(outputPath()));
    // The same file succeeds once the bulk-print flag is set.
    EXPECT_TRUE(read(file, true).success) << "the bulk-print flag skips authentication";
    // The last second of the keys' own day still passes, so validity is decided by the date alone.
    fixedClock.set(QDateTime(TestDay, QTime(23, 59, 59)));
    EXPECT_TRUE(read(file).success);
}

TEST_F(ReaderTest, AuthenticationCompareRawTexts) {
    const QString key = keyFor("AB1");
    struct Case {
        const char* what;
        QString record;
        bool passes;
    };
    // The key is compared as raw text, with no trimming and no case folding, and it is derived
    // from ect_reg exactly as written, padding included.
    const Case cases[] = {
        {"exact key",
         recordXml({{"ect_reg", "AB1"}, {"aut_key", key}, {"ect_adc", ""}, {"ect_srv", ""}}), true},
        {"blank around key",
         recordXml({{"ect_reg", "AB1"}, {"aut_key", " " + key}, {"ect_adc", ""}, {"ect_srv", ""}}),
         false},
        {"line break after key",
         recordXml({{"ect_reg", "AB1"}, {"aut_key", key + "\n"}, {"ect_adc", ""}, {"ect_srv", ""}}),
         false},
        {"key in other letter case",
         recordXml(
             {{"ect_reg", "AB1"}, {"aut_key", key.toLower()}, {"ect_adc", ""}, {"ect_srv", ""}}),
         false},
        {"missing key", recordXml({{"ect_reg", "AB1"}, {"ect_adc", ""}, {"ect_srv", ""}}), false},
        {"padded registration with the trimmed code's key",
         recordXml({{"ect_reg", " AB1 "}, {"aut_key", key}, {"ect_adc", ""}, {"ect_srv", ""}}),
         false},
        {"padded registration with its own key",
         recordXml({{"ect_reg", " AB1 "},
                    {"aut_key", keyFor(" AB1 ")},
                    {"ect_adc", ""},
                    {"ect_srv", ""}}),
         true},
    };
    for (const Case& c : cases) {
        const ReadResult result = read(dataFile(c.record));
        EXPECT_EQ(result.success, c.passes) << c.what;
        // Every rejected case gives the authentication message, even the one with no aut_key
        // element at all.
        if (!c.passes) {
            EXPECT_EQ(result.message, InvalidAuthenticationMessage) << c.what;
        }
    }
    // The last passing case authenticated the padded registration, yet the printed ect_reg is
    // trimmed.
    EXPECT_EQ(field(records().at(0), "ect_reg"), "AB1") << "the printed code is trimmed";
}

// The shipments' names and addresses are the user's alone, also where an earlier file (of an
// older station, or made under a lax umask) could be read by everybody.
TEST_F(ReaderTest, IntermediateFileIsReadableByTheUserAlone) {
    // writeFile writes into dir, which is the program folder, so this file stands in the place of
    // the intermediate file from an earlier run.
    writeFile("ImpKlb.csv", "anterior");
    // Before the read, group and others may read the file.
    QFile::setPermissions(intermediateFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadGroup |
                                                      QFileDevice::ReadOther);
    ASSERT_TRUE(read(dataFile(validRecord("A1"))).success);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(intermediateFilePath()).constData(), &status), 0);
    // After the read only the owner may read and write, so an existing file is tightened as well
    // as a new one.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(ReaderTest, OneFailingRecordFailsTheFileAndKeepsTheEarlierOutput) {
    ASSERT_TRUE(read(dataFile(validRecord("OLD1"))).success);
    const QByteArray earlier = output();
    // Carries C2's key under registration C3, so the third record fails authentication after two
    // good ones.
    const QString forged = recordXml(
        {{"ect_reg", "C3"}, {"aut_key", keyFor("C2")}, {"ect_adc", ""}, {"ect_srv", "4014"}});

    const ReadResult result = read(dataFile(validRecord("A1") + validRecord("B2") + forged));

    EXPECT_EQ(result.message, InvalidAuthenticationMessage);
    // Neither A1 nor B2 reaches the file: the earlier output stays byte for byte.
    EXPECT_EQ(output(), earlier);
}

TEST_F(ReaderTest, AuthenticationTextIsASetting) {
    const QByteArray file = dataFile(validRecord("AB1"));
    // A different text changes the expected key, so a record keyed with the default text fails.
    settings.security.authenticationText = "OutroTexto12";
    EXPECT_EQ(read(file).message, InvalidAuthenticationMessage);
    // Pins expectedRecordKey's output for a fixed registration, day and text, so any change to how
    // the key is derived shows up here.
    EXPECT_EQ(expectedRecordKey(u"AB123456789BR", TestDay, "SirkKlb@2026"),
              "YmY0YWI5N2VmNWU2MGUwZDczN2Y2NDYyM2M1NmUwNjk=");
}

TEST_F(ReaderTest, DanfeRecordsWithoutAuthorisationAreDropped) {
    // With its only record dropped the read fails with NoValidRecordMessage and writes no file; an
    // empty file gives the same message.
    const QString danfe = validRecord("D1", {{"tip_rel", "41"}, {"protocolo_autorizacao", "1"}});
    EXPECT_EQ(read(dataFile(danfe)).message, NoValidRecordMessage);
    EXPECT_FALSE(QFile::exists(outputPath()));
    EXPECT_EQ(read(dataFile("")).message, NoValidRecordMessage);

    // Forced to a DANFE layout every record needs the invoice's key and protocol.
    const QString authorised = validRecord(
        "D2", {{"tip_rel", "1"}, {"protocolo_autorizacao", "1"}, {"chave_acesso", "35"}});
    // Forced to layout 40, L1 lacks the access key and protocol and is dropped, while D2 has both
    // and is written with tip_rel replaced by 40.
    ASSERT_TRUE(
        read(dataFile(validRecord("L1", {{"tip_rel", "1"}}) + authorised), false, 40).success);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(field(records()[0], "ect_reg"), "D2");
    EXPECT_EQ(field(records()[0], "tip_rel"), "40");
}

TEST_F(ReaderTest, NumberingCountsDroppedRecords) {
    settings.labels.numberRecords = true;
    // R2 is dropped but still takes its number, so the printed numbers are 1, 3 and 4.
    const QString dropped = validRecord("R2", {{"tip_rel", "38"}});
    ASSERT_TRUE(read(dataFile(validRecord("R1") + dropped + validRecord("R3") + validRecord("R4")))
                    .success);
    QStringList numbers;
    for (const QStringList& record : records())
        numbers << field(record, "NroEtq");
    EXPECT_EQ(numbers, QStringList({"1", "3", "4"}));

    // With numbering off, NroEtq is left empty rather than omitted, so the column count stays the
    // same.
    settings.labels.numberRecords = false;
    ASSERT_TRUE(read(dataFile(validRecord("R1"))).success);
    EXPECT_EQ(field(records()[0], "NroEtq"), "");
}

TEST_F(ReaderTest, LongNamesFollowTheRecordsOwnLayoutNotTheForcedOne) {
    // The record's own tip_rel 4 chooses the long name, while the forced layout 1 is what is
    // printed in tip_rel.
    ASSERT_TRUE(read(dataFile(validRecord("A", {{"tip_rel", "4"}, {"ect_srv", "81914"}})), false, 1)
                    .success);
    EXPECT_EQ(field(records()[0], "ser_dsc"), "E-SEDEX Reverso G2");
    EXPECT_EQ(field(records()[0], "tip_rel"), "1");
    // The reverse: own layout 1 with forced layout 4 gives no long name.
    ASSERT_TRUE(read(dataFile(validRecord("A", {{"tip_rel", "1"}, {"ect_srv", "81914"}})), false, 4)
                    .success);
    EXPECT_EQ(field(records()[0], "ser_dsc"), "");
}

TEST_F(ReaderTest, CatalogueAnswersReachTheirFields) {
    settings.labels.indicia = true;
    // One record per catalogue path: a reposting code with its own vol_obs3, a code with a GF
    // suffix, a cargo row, a letter code under layout 8, and a code the catalogue does not know.
    const QString records =
        validRecord("R1", {{"ect_srv", "41408"}, {"vol_obs3", "Frágil"}, {"ctt_nro", "99"}}) +
        validRecord("R2", {{"ect_srv", "4693"}, {"ect_adc", "ARGF"}}) +
        validRecord("R3", {{"ect_srv", "76678"}, {"nom_acf", "Agência"}, {"ctt_nro", "0"}}) +
        validRecord("R4", {{"ect_srv", "10014"}, {"tip_rel", "8"}, {"ctt_nro", "12"}}) +
        validRecord("R5", {{"ect_srv", "12345"}, {"ctt_nro", "12"}});
    ASSERT_TRUE(read(dataFile(records)).success);
    const std::vector<QStringList> out = this->records();
    ASSERT_EQ(out.size(), 5u);
    struct Expected {
        int record;
        const char* field;
        QString value;
    };
    // In these cases ctt_cbo repeats the row's family where ctt_nro is non-zero and is 0 where
    // ctt_nro is zero or absent. The GF suffix is inserted into ect_adc after AR, and the unknown
    // code leaves its catalogue fields empty or 0.
    const Expected expected[] = {
        {0, "vol_obs3", "Repostagem - Entregue pelos Correios"},
        {0, "ctt_cbo", "2"},
        {0, "ser_dsc", "SEDEX"},
        {0, "tipo_oper", "0"},
        {0, "Italico", "0"},
        {1, "ect_adc", "AR GF"},
        {1, "ctt_cbo", "0"},
        {2, "nom_acf", ""},
        {2, "ctt_cbo", "0"},
        {2, "SimboloRemessa", "Cargo.png"},
        {3, "CepNet", "0"},
        {3, "ctt_cbo", "3"},
        {3, "img_chancela", "carta"},
        {4, "ctt_cbo", ""},
        {4, "ser_dsc", ""},
        {4, "Italico", "0"},
        {4, "tipo_oper", "0"},
        {4, "CepNet", "0"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(field(out[e.record], e.field), e.value) << e.record << " " << e.field;
}

TEST_F(ReaderTest, ValuesNeverShiftOrSplitTheirLine) {
    // A ";" or a line break inside a value would add a column or a line; each one is printed as a
    // space. The key is made from the raw "A;1", so authentication sees the value before that
    // change.
    const QString record = recordXml({{"ect_reg", "A;1"},
                                      {"aut_key", keyFor("A;1")},
                                      {"ect_adc", "AR;MP"},
                                      {"ect_srv", "4014"},
                                      {"des_cep", "0100;0000"},
                                      {"vol_obs1", "um\r\ndois\rtres\nquatro|cinco"},
                                      {"disc_conteudo_1", "1|a;b|2|3"}});
    // XML turns literal CR LF and CR into LF; a character reference still brings a CR.
    ASSERT_TRUE(read(dataFile(QString(record).replace("|cinco", "&#13;cinco"))).success);
    const QByteArray csv = output();
    // A single record line, and exactly one ";" per field, so no value added a separator.
    EXPECT_EQ(csv.count('\n'), 1);
    EXPECT_EQ(csv.count(';'), PrintRecordFieldCount);
    const QStringList values = records().at(0);
    EXPECT_EQ(field(values, "des_cep"), "0100 0000");
    EXPECT_EQ(field(values, "ect_reg"), "A 1");
    EXPECT_EQ(field(values, "ect_adc"), "AR MP");
    EXPECT_EQ(field(values, "vol_obs1"), "um dois tres quatro cinco");
    // The content item's description "a;b" comes out as "A b": the ";" becomes a space and the
    // first letter is upper-cased.
    EXPECT_EQ(field(values, "disc_cont_1"), "A b");
}

TEST_F(ReaderTest, FailuresOfTheFileNameWhatIsWrong) {
    struct Case {
        const char* what;
        QString record;
        QString message;
    };
    const Case cases[] = {
        {"missing ect_srv",
         recordXml({{"ect_reg", "A"}, {"aut_key", keyFor("A")}, {"ect_adc", ""}}),
         "Elemento obrigatório \"ect_srv\" ausente no registro 1."},
        {"missing ect_adc",
         recordXml({{"ect_reg", "A"}, {"aut_key", keyFor("A")}, {"ect_srv", ""}}),
         "Elemento obrigatório \"ect_adc\" ausente no registro 1."},
        {"missing ect_reg", recordXml({{"ect_adc", ""}, {"ect_srv", ""}}),
         "Elemento obrigatório \"ect_reg\" ausente no registro 1."},
        {"service code not a number", validRecord("A", {}).replace(">4014<", ">40l4<"),
         "Valor inteiro inválido no elemento \"ect_srv\" do registro 1: \"40l4\"."},
        {"layout not a number", validRecord("A", {{"tip_rel", "1a"}}),
         "Valor inteiro inválido no elemento \"tip_rel\" do registro 1: \"1a\"."},
    };
    for (const Case& c : cases) {
        // Resets the counter so each case checks its own single close of the wait window.
        wait.closes = 0;
        const ReadResult result = read(dataFile(c.record));
        EXPECT_FALSE(result.success) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        EXPECT_EQ(wait.closes, 1) << c.what;
    }
    EXPECT_FALSE(QFile::exists(outputPath()));
    EXPECT_TRUE(read(dataFile(recordXml({{"ect_adc", ""}, {"ect_srv", ""}})), true).success)
        << "ect_reg is needed only for the authentication; empty ect_srv is accepted";

    const QString missing = dir.filePath("nada.klb");
    // A missing data file is reported with the full path that was asked for.
    EXPECT_EQ(LerArquivo(missing, false, 0, wait).message, "Arquivo não encontrado: " + missing);
}

TEST_F(ReaderTest, UnwritableOutputIsReported) {
    // A folder where the file should be: nothing can replace it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("ImpKlb.csv"));
    const ReadResult result = read(dataFile(validRecord("A")));
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.message.startsWith("Não foi possível gravar o arquivo"))
        << result.message.toStdString();
}

TEST_F(ReaderTest, HostileOrBrokenXmlFailsCleanly) {
    const QByteArray record = validRecord("A").toUtf8();
    // Seven levels of tenfold nesting would expand &g; to 10,000,000 characters; the DOCTYPE is
    // refused before any expansion, which is why the two-second bound below holds.
    const QByteArray bomb =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE RECORDS [\n <!ENTITY a \"aaaaaaaaaa\">\n"
        " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n <!ENTITY c "
        "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
        " <!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n <!ENTITY e "
        "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
        " <!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n <!ENTITY g "
        "\"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
        "]>\n<RECORDS><RECORD><ect_adc/><ect_srv/><des_nom>&g;</des_nom></RECORD></RECORDS>";
    // An external entity naming a local file, and below it an external DTD on a local address;
    // both are refused at the DOCTYPE, so nothing is read or fetched.
    const QByteArray external =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE RECORDS [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
        "<RECORDS><RECORD><ect_adc/><ect_srv/><des_nom>&x;</des_nom></RECORD></RECORDS>";
    const QByteArray externalDtd =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE RECORDS SYSTEM \"http://127.0.0.1:1/x.dtd\">\n"
        "<RECORDS>" +
        record + "</RECORDS>";
    struct Case {
        const char* what;
        QByteArray content;
        const char* messageStart;
    };
    // The truncated case cuts the valid file after 120 bytes, inside the document, and the
    // second-root case appends another root element after a complete file.
    const Case cases[] = {
        {"truncated", dataFile(validRecord("A")).left(120),
         "Arquivo de dados inválido: o arquivo termina antes do fim do documento na linha"},
        {"mismatched tag", "<RECORDS><RECORD><ect_adc></ect_srv></RECORD></RECORDS>",
         "Arquivo de dados inválido: XML mal formado na linha 1, coluna"},
        {"empty file", "", "Arquivo de dados inválido"},
        {"second root", dataFile(validRecord("A")) + "<RECORDS/>",
         "Arquivo de dados inválido: XML mal formado na linha"},
        {"undeclared entity", "<RECORDS><RECORD><ect_adc>&x;</ect_adc></RECORD></RECORDS>",
         "Arquivo de dados inválido: XML mal formado"},
        {"entity bomb", bomb, "Arquivo de dados inválido: declaração DOCTYPE na linha 10"},
        {"external entity", external, "Arquivo de dados inválido: declaração DOCTYPE na linha 2"},
        {"external DTD", externalDtd, "Arquivo de dados inválido: declaração DOCTYPE"},
        {"ISO-8859-1 bytes declared as UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><RECORDS>" +
             QByteArray(record).replace("A<", "S\xE3o<") + "</RECORDS>",
         "Arquivo de dados inválido: o conteúdo não está na codificação UTF-8 declarada."},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-klingon\"?><RECORDS/>",
         "Arquivo de dados inválido: XML mal formado na linha 1"},
    };
    for (const Case& c : cases) {
        wait.closes = 0;
        // Each case must fail within two seconds, so that no refused input is expanded or fetched
        // first.
        QElapsedTimer timer;
        timer.start();
        const ReadResult result = read(c.content);
        EXPECT_FALSE(result.success) << c.what;
        EXPECT_TRUE(result.message.startsWith(QString::fromUtf8(c.messageStart)))
            << c.what << ": " << result.message.toStdString();
        EXPECT_EQ(wait.closes, 1) << c.what;
        EXPECT_LT(timer.elapsed(), 2000) << c.what;
        EXPECT_FALSE(QFile::exists(outputPath())) << c.what;
    }
}

TEST_F(ReaderTest, Utf16FilesWithAByteOrderMarkAreReadAsWell) {
    const QString text = "<RECORDS>" + validRecord("A", {{"des_cid", "Jaú"}}) + "</RECORDS>";
    // A UTF-16 byte order mark followed by the string's code units as stored in memory, with no
    // XML declaration.
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // The second read inside the message runs only when the first one fails, to print why.
    ASSERT_TRUE(read(bytes).success) << read(bytes).message.toStdString();
    EXPECT_EQ(field(records()[0], "des_cid"), "Jaú");
}

TEST_F(ReaderTest, Utf8FilesKeepTheirText) {
    // recordXml escapes "&" and "<" in des_nom; the reader turns them back, so the printed text
    // matches the original characters.
    ASSERT_TRUE(read(dataFile(validRecord("A", {{"des_cid", "São João d'Aliança"},
                                                {"des_nom", "Zoë & Łukasz <ß>"}})))
                    .success);
    EXPECT_EQ(field(records()[0], "des_cid"), "São João d'Aliança");
    EXPECT_EQ(field(records()[0], "des_nom"), "Zoë & Łukasz <ß>");
}

TEST_F(ReaderTest, ProgressMovesAboutAHundredTimes) {
    const auto recordsOf = [](int count) {
        QString records;
        for (int i = 0; i < count; ++i)
            records += validRecord("R" + QString::number(i));
        return dataFile(records);
    };
    // Starts the bar away from zero to show that the reader resets its position first.
    wait.setPosition(37);
    ASSERT_TRUE(read(recordsOf(250)).success);
    // 250 records give 125 advances, one for every second record, while 5 records advance once per
    // record.
    EXPECT_EQ(wait.advances, 125);
    EXPECT_EQ(wait.position(), 125) << "the bar starts at 0";
    wait.advances = 0;
    ASSERT_TRUE(read(recordsOf(5)).success);
    EXPECT_EQ(wait.advances, 5);
}

// nro_viz and nro_pedido are cut in UTF-16 units; a character outside the BMP straddling the cut
// must be left out whole, or its lone half would spoil the following fields of the line.
TEST_F(ReaderTest, CutsNeverHalveACharacterOutsideTheBasicPlane) {
    const QString emoji = QString::fromUtf8("😀");
    const QString a48(48, u'a');
    struct Case {
        QString nroViz, nroPedido, expectedViz, expectedPedido;
    };
    // In these cases nro_viz keeps at most 50 UTF-16 units with its first letter upper-cased, and
    // nro_pedido keeps 12. The first and third cases put the emoji's first half on the last kept
    // unit, so the whole emoji is dropped; the second and fourth end right after the emoji, so it
    // stays.
    const Case cases[] = {
        {a48 + "a" + emoji, "7", "A" + QString(48, u'a'), "7"},
        {a48 + emoji + "b", "7", "A" + QString(47, u'a') + emoji, "7"},
        {"x", QString(11, u'1') + emoji, "X", QString(11, u'1')},
        {"x", QString(10, u'1') + emoji + "2", "X", QString(10, u'1') + emoji},
    };
    QString xml;
    for (int i = 0; i < int(std::size(cases)); ++i)
        xml += validRecord(QString("R%1").arg(i), {{"nro_viz", cases[i].nroViz},
                                                   {"nro_pedido", cases[i].nroPedido},
                                                   {"obs_notafiscal", "nf"},
                                                   {"rfxidx", "rf"}});
    ASSERT_TRUE(read(dataFile(xml)).success);
    const QByteArray csv = output();
    // Same ";" count and no replacement character after UTF-8 decoding, so no lone surrogate
    // reached the file.
    EXPECT_EQ(csv.count(';'), PrintRecordFieldCount * qsizetype(std::size(cases)));
    EXPECT_FALSE(QString::fromUtf8(csv).contains(QChar::ReplacementCharacter));
    const std::vector<QStringList> lines = records();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(field(lines[i], "ect_reg"), QString("R%1").arg(i));
        EXPECT_EQ(field(lines[i], "nro_viz"), cases[i].expectedViz);
        EXPECT_EQ(field(lines[i], "nro_pedido"), cases[i].expectedPedido);
        EXPECT_EQ(field(lines[i], "obs_notafiscal"), "nf");
        EXPECT_EQ(field(lines[i], "rfxidx"), "rf");
    }
}
