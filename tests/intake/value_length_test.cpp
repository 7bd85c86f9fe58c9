// A value longer than any data file needs is refused while the file is read, naming where it is,
// before the reader would hold it whole.
#include "tests/intake/IntakeTestSupport.h"

#include "intake/DataFileReader.h"
#include "intake/ValueLengthCheck.h"

#include <QStringEncoder>

using namespace klb;
using namespace klb::test;

namespace {

// Writes the content as a data file in the test folder and reads it with the same arguments each
// time.
class ValueLengthTest : public IntakeTest {
protected:
    ReadResult read(const QByteArray& content) {
        return LerArquivo(writeFile("data.klb", content), true, 0, wait);
    }
};

// Exactly MaxValueLength characters, which is accepted; overLimit adds one more character and is
// refused.
const QString atLimit(MaxValueLength, u'a');
const QString overLimit = atLimit + u'a';

// The second record's des_nome is left open, and 100 blocks of 1 MiB are then written into it.
TEST_F(ValueLengthTest, AHundredMegabyteFieldIsRefusedNamingItsRecordAndField) {
    const QString path = dir.filePath("grande.klb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(dataFile(validRecord("AA000000001BR") + "<RECORD><ect_reg>AA000000002BR</ect_reg>"
                                                       "<des_nome>"));
    // Steps back over the closing tag written by dataFile so that the large value lands inside the
    // record.
    file.seek(file.size() - QByteArray("</RECORDS>\n").size());
    const QByteArray block(1 << 20, 'x');
    for (int i = 0; i < 100; ++i)
        file.write(block);
    file.write("</des_nome></RECORD></RECORDS>\n");
    file.close();

    const ReadResult result = LerArquivo(path, true, 0, wait);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message,
              QString::fromUtf8("Arquivo de dados inválido: o campo \"des_nome\" do "
                                "registro 2 passa do limite de 65536 caracteres."));
    // When the file is refused, no output file is written.
    EXPECT_FALSE(QFile::exists(outputPath()));
}

// The limit counts characters, not bytes: one byte per é in Latin-1 and two bytes per unit in
// UTF-16 still refuse at MaxValueLength + 1. Text in child elements adds up, and text outside
// fields or records has its own message.
TEST_F(ValueLengthTest, TheLimitHoldsForEveryWayAValueCanBeWritten) {
    const QByteArray latin1Declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    // Re-encodes the built file as UTF-16LE with a byte order mark.
    const auto utf16 = [](const QByteArray& utf8) {
        QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        return QByteArray(encoder.encode(QString::fromUtf8(utf8)));
    };
    const QString field = QString::fromUtf8("Arquivo de dados inválido: o campo \"des_nome\" do "
                                            "registro 1 passa do limite de 65536 caracteres.");
    const struct {
        const char* what;
        QByteArray file;
        QString refusal; // empty: read
    } cases[] = {
        {"exactly at the limit", dataFile(validRecord("AA1BR", {{"des_nome", atLimit}})), {}},
        {"one over", dataFile(validRecord("AA1BR", {{"des_nome", overLimit}})), field},
        {"in CDATA, '<' and '>' inside",
         dataFile("<RECORD><des_nome><![CDATA[<" + overLimit + ">]]></des_nome></RECORD>"), field},
        {"split among child elements",
         dataFile("<RECORD><des_nome><a>" + atLimit + "</a><b x='>'>b</b></des_nome></RECORD>"),
         field},
        {"Latin-1 characters",
         latin1Declaration + "<RECORDS><RECORD><des_nome>" +
             QString(MaxValueLength + 1, QChar(0xE9)).toLatin1() + "</des_nome></RECORD></RECORDS>",
         field},
        {"UTF-16 with its mark",
         utf16(dataFile("<RECORD><des_nome>" + overLimit + "</des_nome></RECORD>")), field},
        {"a comment between records", dataFile("<!--" + overLimit + "-->"),
         QString::fromUtf8("Arquivo de dados inválido: um trecho fora dos registros passa do "
                           "limite de 65536 caracteres.")},
        {"an attribute of a record", dataFile("<RECORD a=\"" + overLimit + "\"/>"),
         QString::fromUtf8("Arquivo de dados inválido: um trecho fora dos registros passa do "
                           "limite de 65536 caracteres.")},
        {"blanks between fields",
         dataFile("<RECORD>" + QString(MaxValueLength + 1, u' ') + "<ect_reg>A</ect_reg></RECORD>"),
         QString::fromUtf8("Arquivo de dados inválido: um trecho do registro 1 passa do limite "
                           "de 65536 caracteres.")},
    };
    for (const auto& c : cases) {
        // Names the case in any failure inside the loop.
        SCOPED_TRACE(c.what);
        const ReadResult result = read(c.file);
        if (c.refusal.isEmpty())
            EXPECT_TRUE(result.success) << result.message.toStdString();
        else
            EXPECT_EQ(result.message, c.refusal);
    }
}

} // namespace
