// Values that are legal XML but must not reach a document as they are: numbers no declaration
// can print, and characters that would break a printed line.
#include "tests/intake/IntakeTestSupport.h"

#include "intake/DataFileReader.h"
#include "intake/PrintRecord.h"

using namespace klb;
using namespace klb::test;

namespace {

class HostileValuesTest : public IntakeTest {
protected:
    ReadResult read(const QString& records) {
        return LerArquivo(writeFile("data.klb", dataFile(records)), true, 0, wait);
    }
    QStringList onlyRecord() const {
        const QByteArray csv = output();
        return QString::fromUtf8(csv.left(csv.indexOf("\r\n"))).split(u';');
    }
};

} // namespace

TEST_F(HostileValuesTest, ContentNumbersOutOfRangeAreRefused) {
    const QString digits309(309, u'9');
    const struct {
        QString item;
        QString part;
    } refused[] = {{"1|a|1e308|10", "valor"},
                   {"1|a|inf|10", "valor"},
                   {"1|a|-inf|10", "valor"},
                   {"1|a|nan|10", "valor"},
                   {"1|a|" + digits309 + "|10", "valor"},
                   {"1|a|99.999.999.999.999,00|10", "valor"},
                   {digits309 + "|a|1,00|10", "quantidade"},
                   {"1|a|1,00|" + digits309, "peso"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.item.left(40).toStdString());
        const ReadResult result =
            read(validRecord("A") + validRecord("B", {{"disc_conteudo_7", c.item}}));
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.message.startsWith("Número fora dos limites (" + c.part +
                                              ") no item 7 da declaração de conteúdo do "
                                              "registro 2"))
            << result.message.toStdString();
        EXPECT_FALSE(QFile::exists(outputPath()));
    }
    // The largest amount that prints, and text that is no number at all (it counts 0, as always).
    ASSERT_TRUE(read(validRecord("A", {{"disc_conteudo_1", "2|a|9.999.999.999.999,99|10"},
                                       {"disc_conteudo_2", "1|b|abc|5"}}))
                    .success);
    const QStringList record = onlyRecord();
    EXPECT_EQ(record.value(printRecordFieldIndex("disc_total_valor")), "9.999.999.999.999,99");
    EXPECT_EQ(record.value(printRecordFieldIndex("disc_total_qntd")), "3");
}

// Qt breaks a printed line at these as it does at a line feed; a value keeps its one line.
TEST_F(HostileValuesTest, LineSeparatorsInAValueDoNotSplitItsPrintedLine) {
    const QString separators[] = {QString(QChar(0x2028)), QString(QChar(0x2029)),
                                  QString(QChar(0x85))};
    for (const QString& separator : separators) {
        SCOPED_TRACE(int(separator.at(0).unicode()));
        ASSERT_TRUE(read(validRecord("A", {{"des_nom", "Ana" + separator + "Maria"},
                                           {"vol_obs1", "x" + separator + separator + "y"}}))
                        .success);
        const QStringList record = onlyRecord();
        EXPECT_EQ(record.value(printRecordFieldIndex("des_nom")), "Ana Maria");
        EXPECT_EQ(record.value(printRecordFieldIndex("vol_obs1")), "x  y");
    }
}
