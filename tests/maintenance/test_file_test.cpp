/*
 * Checks the sample data document that the test-file generator builds: its XML shape, the element
 * order in a record, how fields vary per record and per layout code, the neighbour variant, and
 * that the reader accepts and authenticates the written file. recordsOf parses a document into
 * per-record lists of (element, text) pairs, and valueOf and namesOf query those lists. "<absent>"
 * marks an element a record lacks, so a missing element can be told apart from an empty one.
 * testFileContent returns the document, while GeraArquivoTeste writes it to testFilePath(), which
 * LerArquivo and readDataFile then read.
 */
#include "intake/DataFileReader.h"
#include "intake/RecordAuthentication.h"
#include "maintenance/TestFile.h"
#include "platform/WaitWindow.h"
#include "tests/maintenance/MaintenanceFixture.h"

#include <QXmlStreamReader>

namespace klb::test {
namespace {

using Record = QList<QPair<QString, QString>>;

// The records of a sample document as (element, text) pairs in document order.
QList<Record> recordsOf(const QByteArray& document) {
    QList<Record> records;
    QXmlStreamReader xml(document);
    // Depth counts the open elements: 1 is the root, 2 starts a new record, and 3 is a field.
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 2)
                records.append(Record());
            if (depth == 3) {
                const QString name = xml.name().toString();
                // readElementText consumes the field's end tag, so that end is never seen by the
                // isEndElement branch. The decrement on the next line keeps depth balanced
                // instead.
                records.last().append({name, xml.readElementText()});
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // A parse error fails the test but still returns the records read before it.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return records;
}

// The first element with a matching name wins.
QString valueOf(const Record& record, const QString& element) {
    for (const auto& [name, value] : record)
        if (name == element)
            return value;
    return QStringLiteral("<absent>");
}

QStringList namesOf(const Record& record) {
    QStringList names;
    for (const auto& field : record)
        names << field.first;
    return names;
}

class TestFileTest : public MaintenanceTest {};

TEST_F(TestFileTest, DocumentIsOneIsoLatinLineWithTheElementsInOrder) {
    // Layout code 9 with the neighbour flag set.
    const QByteArray document = testFileContent(9, 1);
    EXPECT_TRUE(document.startsWith(
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\"?><RECORDS><RECORD>"));
    EXPECT_TRUE(document.endsWith("</RECORD></RECORDS>\n"));
    // The whole document sits on one line that ends with the only newline.
    EXPECT_EQ(document.count('\n'), 1);

    const QList<Record> records = recordsOf(document);
    ASSERT_EQ(records.size(), 8);
    const QStringList record3{"tip_rel",
                              "exe_ver",
                              "rem_nom",
                              "rem_log",
                              "rem_nro",
                              "rem_cpl",
                              "rem_brr",
                              "rem_cid",
                              "rem_cep",
                              "rem_uf",
                              "rem_pais",
                              "rem_tel",
                              "des_nom",
                              "des_log",
                              "des_nro",
                              "des_cpl",
                              "des_brr",
                              "des_cid",
                              "des_uf",
                              "des_cep",
                              "des_pais",
                              "des_tel",
                              "ent_viz",
                              "nro_viz",
                              "mlivre_conteudo",
                              "mlivre_quantidade",
                              "mlivre_des_nick_email",
                              "mlivre_sku",
                              "ect_reg",
                              "ect_srv",
                              "lot_nom",
                              "sigla_AD",
                              "ect_ARD",
                              "ect_sigep",
                              "ect_adc",
                              "ect_vdc",
                              "ect_acb",
                              "vol_pes",
                              "vol_obs1",
                              "vol_obs2",
                              "vol_obs3",
                              "vol_pos",
                              "vol_qtd",
                              "not_ser",
                              "not_num",
                              "not_vlr",
                              "cod_rast",
                              "ctt_nro",
                              "ctt_car",
                              "ctt_adm",
                              "ctt_der",
                              "ctt_cbo",
                              "ctt_ano",
                              "nom_acf",
                              "sto_mcu",
                              "ser_dsc",
                              "tar_LUMO",
                              "nomechancela",
                              "conteudo",
                              "EtqSigla",
                              "usr_logo",
                              "des_acd",
                              "plp_num",
                              "dta_ar",
                              "aut_key",
                              "disc_conteudo_1",
                              "disc_conteudo_2",
                              "disc_conteudo_3",
                              "disc_conteudo_4",
                              "disc_conteudo_5",
                              "protocolo_autorizacao",
                              "data_notafiscal",
                              "chave_acesso",
                              "obs_notafiscal",
                              "rem_ie",
                              "rem_doc",
                              "des_doc",
                              "nro_pedido",
                              "rfxidx"};
    // Field order is compared, not just the set of fields, so adding or moving an element in the
    // generator breaks this list.
    EXPECT_EQ(namesOf(records[2]), record3);
    EXPECT_EQ(valueOf(records[2], "nro_viz"), "1no Vizinho, Rua Teste, 1500, Maximo 50 Caracteres");
    EXPECT_EQ(valueOf(records[2], "data_notafiscal"), "02/03/2026 10:00");
    // The key is derived from the tracking code, the current day and the default authentication
    // text, which are the inputs the reader checks again when the file is read.
    EXPECT_EQ(valueOf(records[2], "aut_key"),
              expectedRecordKey(u"SS000000035BR", QDate(2026, 3, 2),
                                Settings{}.security.authenticationText));
}

TEST_F(TestFileTest, RecordsVaryAsTheSampleDataPrescribes) {
    const QList<Record> records = recordsOf(testFileContent(1, 0));
    ASSERT_EQ(records.size(), 8);
    QStringList services, additional, declared, orders, invoices, tracking, items, lumo;
    for (const Record& record : records) {
        services << valueOf(record, "ect_srv");
        additional << valueOf(record, "ect_adc");
        declared << valueOf(record, "ect_vdc");
        orders << valueOf(record, "nro_pedido");
        invoices << valueOf(record, "not_num");
        tracking << valueOf(record, "cod_rast");
        // Takes the second '|' part of the first content line, cut to 14 characters, so longer
        // item names end at "Forno Microond".
        items << valueOf(record, "disc_conteudo_1").section('|', 1, 1).left(14);
        lumo << valueOf(record, "rfxidx");
    }
    EXPECT_EQ(services,
              QStringList({"12556", "76678", "3891", "14745", "40096", "41300", "40215", "4227"}));
    EXPECT_EQ(additional, QStringList({"AR MP", "AT EE", "AR MP PR", "AT MP", "AR MP", "AT MP",
                                       "AT MP", "AT MP"}));
    // The declared values cover an absent element, an empty one, and both comma and dot decimals.
    EXPECT_EQ(declared, QStringList({"<absent>", "<absent>", "0,00", "100.22", "", "100,22",
                                     "100,22", "100,22"}));
    EXPECT_EQ(orders,
              QStringList({"100001", "", "300001", "", "500001", "600001", "700001", "800001"}));
    // The invoice number is either this fixed value or absent.
    const QString n = "123456789456321", no = "<absent>";
    EXPECT_EQ(invoices, QStringList({n, no, n, no, n, n, n, n}));
    EXPECT_EQ(tracking,
              QStringList({"MAXI 6", no, "MAXI 6", no, no, "MAXI 6", "MAXI 6", "MAXI 6"}));
    EXPECT_EQ(items, QStringList({"Camisa Social", "OFERTA SHOPPI ", "Forno Microond",
                                  "Forno Microond", "Forno Microond", "Forno Microond",
                                  "Forno Microond", "Forno Microond"}));
    EXPECT_EQ(lumo, QStringList({no, no, "00079095750014374713", no, no, no, no, no}));
    EXPECT_EQ(valueOf(records[0], "disc_conteudo_3"), no);
    EXPECT_EQ(valueOf(records[0], "tar_LUMO"), "SK0001941");
}

TEST_F(TestFileTest, CountsServicesAndExtrasFollowTheLayoutCode) {
    struct Case {
        int code;
        int count;
        QString tipRel;
        QString firstServices;
        QString additional; // of record 2
        QString lumo;
    };
    // The layout code sets the record count to 6 or 8, the first three services and extras of
    // record 2, and the tar_LUMO value. Codes above 100 change the services, while tip_rel keeps
    // only the part after 100, so 104 gives "4" and 112 gives "12".
    const QList<Case> cases{
        {10, 6, "10", "12556 76678 3891", "AT EE", "SK0001941"},
        {13, 6, "13", "10065 14982 20109", "AT EE", "SK0001941"},
        {36, 8, "36", "10065 14982 20109", "AT EE", "SK0001941"},
        {44, 8, "44", "80101 3050 3085", "AT MP", "SK0001941"},
        {45, 8, "45", "12556 76678 3891", "AT MP", "SK0001941"},
        {6, 8, "6", "12556 76678 3891", "AD MP", "SK0001941"},
        {29, 8, "29", "12556 76678 3891", "AT EE", "01001000"},
        {40, 6, "40", "12556 76678 3891", "AT EE", "SK0001941"},
        {104, 6, "4", "100014 76678 10001", "AT EE", "SK0001941"},
        {112, 6, "12", "100014 76678 10001", "AT EE", "SK0001941"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QList<Record> records = recordsOf(testFileContent(c.code, 0));
        ASSERT_EQ(records.size(), c.count);
        QStringList services;
        for (int i = 0; i < 3; ++i)
            services << valueOf(records[i], "ect_srv");
        EXPECT_EQ(services.join(' '), c.firstServices);
        EXPECT_EQ(valueOf(records[0], "tip_rel"), c.tipRel);
        EXPECT_EQ(valueOf(records[1], "ect_adc"), c.additional);
        EXPECT_EQ(valueOf(records[1], "tar_LUMO"), c.lumo);
        // Codes 44 and 6 leave ect_vdc out of the third record.
        if (c.code == 44 || c.code == 6) {
            EXPECT_EQ(valueOf(records[2], "ect_vdc"), "<absent>");
        }
    }
    // The "3ra Via" prints: all six service codes.
    QStringList services;
    // Code 109 produces six records, one for each service code listed.
    for (const Record& record : recordsOf(testFileContent(109, 0)))
        services << valueOf(record, "ect_srv");
    EXPECT_EQ(services, QStringList({"100014", "76678", "10001", "10101", "101014", "100014"}));
}

TEST_F(TestFileTest, NeighbourVariantOnlyAddsTheTwoNeighbourElements) {
    const QList<Record> plain = recordsOf(testFileContent(18, 0));
    QList<Record> neighbour = recordsOf(testFileContent(18, 1));
    ASSERT_EQ(plain.size(), neighbour.size());
    for (Record& record : neighbour) {
        // Every neighbour record is marked "S". Removing the two neighbour elements must leave
        // records identical to the plain ones, which proves nothing else changed.
        EXPECT_EQ(valueOf(record, "ent_viz"), "S");
        record.removeIf(
            [](const auto& field) { return field.first == "ent_viz" || field.first == "nro_viz"; });
    }
    EXPECT_EQ(neighbour, plain);
}

TEST_F(TestFileTest, ReaderAcceptsTheSampleForASpreadOfCodes) {
    struct Case {
        int code;
        int neighbour;
    };
    for (const Case c : {Case{1, 0}, Case{9, 1}, Case{13, 0}, Case{23, 0}, Case{2, 0}, Case{40, 0},
                         Case{41, 1}, Case{44, 0}, Case{46, 0}, Case{48, 0}, Case{101, 0},
                         Case{112, 0}, Case{30, 0}, Case{33, 1}}) {
        SCOPED_TRACE(c.code);
        // The generator writes the sample file, and LerArquivo converts it to ImpKlb.csv in the
        // program folder with one line per record.
        GeraArquivoTeste(c.code, c.neighbour);
        NullWaitWindow wait;
        const ReadResult result = LerArquivo(testFilePath(), false, 0, wait);
        ASSERT_TRUE(result.success) << result.message.toStdString();
        const QList<QByteArray> lines =
            readFile(inProgramFolder("ImpKlb.csv")).trimmed().split('\n');
        EXPECT_EQ(lines.size(), recordsOf(testFileContent(c.code, c.neighbour)).size());
        // The line starts with the layout type, which is the code less 100 above 100: 112 gives 12
        // and 40 stays 40.
        const int expectedType = c.code > 100 ? c.code - 100 : c.code;
        EXPECT_TRUE(lines.first().startsWith(QByteArray::number(expectedType) + ';'))
            << lines.first().left(20).toStdString();
        // readDataFile parses the same sample directly, apart from the CSV conversion.
        std::vector<DataRecord> records = readDataFile(testFilePath());
        EXPECT_EQ(records.front().value(el::rem_nom), "TARVOS INFORMATICA");
    }
    // Made today: tomorrow the same file no longer authenticates.
    fixedClock.set(QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
    NullWaitWindow wait;
    EXPECT_EQ(LerArquivo(testFilePath(), false, 0, wait).message, InvalidAuthenticationMessage);
}

TEST_F(TestFileTest, GeneratorReplacesTheSampleAndRemovesTheIntermediateFile) {
    // Both files hold stale content beforehand. The generator overwrites the sample and deletes
    // ImpKlb.csv.
    writeFile(inProgramFolder("ImpKlb.csv"), "old");
    writeFile(testFilePath(), "old");
    GeraArquivoTeste(5, 0);
    EXPECT_FALSE(QFile::exists(inProgramFolder("ImpKlb.csv")));
    EXPECT_EQ(readFile(testFilePath()), testFileContent(5, 0));
}

} // namespace
} // namespace klb::test
