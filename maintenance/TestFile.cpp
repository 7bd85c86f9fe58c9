/*
 * Builds the sample XML document that test prints read and writes it to the test file path.
 * testFileContent asks recordCount how many records a layout code gets, then appends one
 * recordText per record index n, counting from 1. recordText adds each element through
 * RecordWriter in a fixed order, and serviceCode, addAdditionalServices and contentLines vary the
 * values by code and n. Each record's aut_key and invoice time come from clock(), so runs on
 * different days or minutes give different bytes.
 */
#include "maintenance/TestFile.h"

#include "intake/RecordAuthentication.h"
#include "intake/TitleCase.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QStringList>
#include <array>

namespace klb {
namespace {

// True for 101, 104 and 109 to 112. For these codes recordCount gives six records, serviceCode
// uses the thirdCopy row and tip_rel carries the code less 100.
bool isThirdCopy(int code) {
    return code == 101 || code == 104 || (code >= 109 && code <= 112);
}

// Six records for the listed codes and for every third-copy code, eight for all other codes: code
// 40 gives 6, 109 gives 6, and 9 gives 8. Eight is the largest count, which keeps n within the
// eight-entry rows of serviceCode, and six keeps third-copy codes off the two empty thirdCopy
// entries.
int recordCount(int code) {
    switch (code) {
    case 10:
    case 12:
    case 13:
    case 30:
    case 33:
    case 40:
        return 6;
    default:
        return isThirdCopy(code) ? 6 : 8;
    }
}

// n is the 1-based record index and must be 1 to 8. The rows are tested in order: code 44 first,
// then 13, 36 and 37, then third-copy codes, with others for the rest. So code 37 at n = 2 takes
// the second entry of letters.
QString serviceCode(int code, int n) {
    using Row = std::array<const char*, 8>;
    static const Row code44{"80101", "3050", "3085", "3085", "3085", "3085", "3085", "3085"};
    static const Row letters{"10065", "14982", "20109", "14338",
                             "14591", "20014", "20014", "20014"};
    static const Row thirdCopy{"100014", "76678", "10001", "10101", "101014", "100014", "", ""};
    static const Row others{"12556", "76678", "3891", "14745", "40096", "41300", "40215", "4227"};
    const Row* row = &others;
    if (code == 44)
        row = &code44;
    else if (code == 13 || code == 36 || code == 37)
        row = &letters;
    else if (isThirdCopy(code))
        row = &thirdCopy;
    return QString::fromLatin1((*row)[n - 1]);
}

// Shared long description: contentLines uses it in every record, and record 2 appends four groups
// of digits to it.
const QString wideItem = QStringLiteral(
    "OFERTA SHOPPI EXTRA - 2 PARES TENIS NK VOMERO MASC. + FRETE GRATIS 39 PRETO / BRANCO AZUL "
    "/ BRANCO");

// Each line has four fields separated by '|'. Record 1 gets two lines, record 2 gets one, and
// every later record gets the same five. recordText turns line i into the element
// disc_conteudo_<i+1>.
QStringList contentLines(int n) {
    if (n == 1)
        return {QStringLiteral("2|Camisa Social|120,20|200"),
                QStringLiteral("1|") + wideItem + QStringLiteral("|230,20|300")};
    if (n == 2)
        return {QStringLiteral("1|") + wideItem +
                QStringLiteral(" 1234567890 1234567890 1234567890 1234567890|5000,20|200")};
    return {QStringLiteral("1|Forno Microondas|400,00|5000"),
            QStringLiteral("1|Pacote de Pe de moleques|30,50|300"),
            QStringLiteral("1|Lego Star Wars|350,50|3000"),
            QStringLiteral("2|") + wideItem + QStringLiteral("|1.230,50|300"),
            QStringLiteral("1|Lente de Aumento|30,50|300")};
}

// Appends elements to text_ in call order, and text() wraps them in one RECORD element. Values are
// HTML-escaped, so '&', '<' or '>' in them cannot break the XML; element names go in unescaped, so
// callers must pass plain names.
class RecordWriter {
public:
    void add(const char* element, const QString& value) {
        const QString name = QLatin1String(element);
        text_ += QLatin1Char('<') + name + QLatin1Char('>') + value.toHtmlEscaped() +
                 QStringLiteral("</") + name + QLatin1Char('>');
    }
    void add(const char* element, const char* value) { add(element, QString::fromUtf8(value)); }
    QString text() const {
        return QStringLiteral("<RECORD>") + text_ + QStringLiteral("</RECORD>");
    }

private:
    QString text_;
};

// Codes 44 and 45, and 2, 6 and 8, get a fixed ect_adc for every record and no ect_vdc. Other
// codes vary by n: records 1 and 2 have only ect_adc, while records 3, 4 and 5 add ect_vdc as
// "0,00", as "100.22" with a dot, and as an empty value. Records 6 onward take the default with
// "100,22".
void addAdditionalServices(RecordWriter& record, int code, int n) {
    if (code == 44 || code == 45) {
        record.add("ect_adc", "AT MP");
        return;
    }
    if (code == 2 || code == 6 || code == 8) {
        record.add("ect_adc", "AD MP");
        return;
    }
    switch (n) {
    case 1:
        record.add("ect_adc", "AR MP");
        break;
    case 2:
        record.add("ect_adc", "AT EE");
        break;
    case 3:
        record.add("ect_adc", "AR MP PR");
        record.add("ect_vdc", "0,00");
        break;
    case 4:
        record.add("ect_adc", "AT MP");
        record.add("ect_vdc", "100.22");
        break;
    case 5:
        record.add("ect_adc", "AR MP");
        record.add("ect_vdc", "");
        break;
    default:
        record.add("ect_adc", "AT MP");
        record.add("ect_vdc", "100,22");
        break;
    }
}

// n drives most of the variation. ect_reg and ect_ARD embed it (n = 3 gives "SS000000035BR"). The
// invoice elements are left out for n 2 and 4, cod_rast appears for n 1, 3 and 6 onward, and
// rfxidx appears only for n 3.
QString recordText(int code, int neighbour, int n, const QString& authentication) {
    const QString number = QString::number(n);
    const QString ectReg = QStringLiteral("SS0000000") + number + QStringLiteral("5BR");
    const bool withInvoice = n != 2 && n != 4;
    RecordWriter r;
    // Third-copy codes are written as the code less 100, so 109 gives "9"; other codes go in as
    // they are.
    r.add("tip_rel", QString::number(isThirdCopy(code) ? code - 100 : code));
    r.add("exe_ver", "2.3.0.0");
    r.add("rem_nom", "TARVOS INFORMATICA");
    r.add("rem_log", "RUA DAS ACACIAS");
    r.add("rem_nro", "100");
    r.add("rem_cpl", "SALA 1");
    r.add("rem_brr", "CENTRO");
    r.add("rem_cid", "SAO PAULO");
    r.add("rem_cep", "01001000");
    r.add("rem_uf", "SP");
    r.add("rem_pais", "Brasil");
    r.add("rem_tel", "01130001000");
    r.add("des_nom", "TARVOS INFORMATICA");
    r.add("des_log", "RUA DAS ACACIAS");
    r.add("des_nro", "100");
    r.add("des_cpl", "SALA 1 - 39 Sem Checksum No PDF");
    r.add("des_brr", "CENTRO");
    r.add("des_cid", "SAO PAULO");
    r.add("des_uf", "SP");
    r.add("des_cep", "01001000");
    r.add("des_pais", "Brasil");
    r.add("des_tel", "0113000100");
    // Only the value 1 adds the two neighbour elements; any other value leaves them out.
    if (neighbour == 1) {
        r.add("ent_viz", "S");
        r.add("nro_viz", PrimeirasMaiusculas(
                             QStringLiteral("1NO VIZINHO, RUA TESTE, 1500, MAXIMO 50 CARACTERES")));
    }
    r.add("mlivre_conteudo", "Uma Vassoura De Piassava");
    r.add("mlivre_quantidade", "1");
    r.add("mlivre_des_nick_email", "VENDEDOR TESTE");
    r.add("mlivre_sku", "12354321");
    r.add("ect_reg", ectReg);
    r.add("ect_srv", serviceCode(code, n));
    r.add("lot_nom", "QRS109022.SD1");
    r.add("sigla_AD", "QRS");
    r.add("ect_ARD", QStringLiteral("AR0000000") + number + QStringLiteral("5PE"));
    r.add("ect_sigep", "0");
    addAdditionalServices(r, code, n);
    r.add("ect_acb", "");
    r.add("vol_pes", "200");
    r.add("vol_obs1", "PRIMEIRA OBSERVACAO");
    r.add("vol_obs2", "SEGUNDA OBSERVACAO");
    r.add("vol_obs3", "TERCEIRA OBSERVACAO");
    r.add("vol_pos", "1");
    r.add("vol_qtd", "1");
    if (withInvoice) {
        r.add("not_ser", "1");
        r.add("not_num", "123456789456321");
        r.add("not_vlr", "0");
    }
    if (n == 1 || n == 3 || n >= 6)
        r.add("cod_rast", "MAXI 6");
    r.add("ctt_nro", "9912000001");
    r.add("ctt_car", "0070000001");
    r.add("ctt_adm", "0010000001");
    r.add("ctt_der", "SP");
    r.add("ctt_cbo", "1");
    r.add("ctt_ano", "2016");
    r.add("nom_acf", "AGF TARVOS INFORMATICA INDUSTRIA E COMERCIO");
    r.add("sto_mcu", "70000000");
    r.add("ser_dsc", "SEDEX");
    r.add("tar_LUMO", code >= 28 && code <= 30 ? "01001000" : "SK0001941");
    r.add("nomechancela", "Tarvos");
    r.add("conteudo", "Conteudo da encomenda");
    r.add("EtqSigla", "");
    r.add("usr_logo", "amostra.png");
    r.add("des_acd",
          "Aos cuidados de Desenvolvimento teste de tamanho deve ter quase 100 caracteres (85!)");
    r.add("plp_num", "9876543210");
    r.add("dta_ar", "");
    // expectedRecordKey derives the key from this record's ect_reg, today's date and the
    // authentication text, so a change to the ectReg formula above changes the key with it.
    r.add("aut_key", expectedRecordKey(ectReg, clock().today(), authentication));
    const QStringList lines = contentLines(n);
    for (qsizetype i = 0; i < lines.size(); ++i)
        r.add(QStringLiteral("disc_conteudo_%1").arg(i + 1).toLatin1().constData(), lines.at(i));
    r.add("protocolo_autorizacao", "1352000000000001");
    r.add("data_notafiscal", clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    r.add("chave_acesso", "35200611222222000111550010000246171000471234");
    r.add("obs_notafiscal",
          "Valores Aproximados Dos Tributos (IBPC) R$ 100,00 - Valores Totais Do ICMS Intere "
          "Estadual DIFAL de UF Destino; R$ 150,00 DIFAL de UF Origem R$ 250,00");
    r.add("rem_ie", "1234567890");
    r.add("rem_doc", "11.222.222/0001-11");
    r.add("des_doc", "111.222.333.44");
    // The element is always written, but it is empty when the record has no invoice; n = 5 gives
    // "500001".
    r.add("nro_pedido", withInvoice ? number + QStringLiteral("00001") : QString());
    if (n == 3)
        r.add("rfxidx", "00079095750014374713");
    return r.text();
}

} // namespace

QString testFilePath() {
    return testDataFilePath();
}

// toLatin1 matches the iso-8859-1 declaration, so characters outside Latin-1 do not survive into
// the bytes.
QByteArray testFileContent(int code, int neighbour, const QString& authentication) {
    QString document = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\"?><RECORDS>");
    for (int n = 1; n <= recordCount(code); ++n)
        document += recordText(code, neighbour, n, authentication);
    document += QStringLiteral("</RECORDS>\n");
    return document.toLatin1();
}

void GeraArquivoTeste(int code, int neighbour, const QString& authentication) {
    const QByteArray content = testFileContent(code, neighbour, authentication);
    QFile::remove(testFilePath());
    QFile::remove(intermediateFilePath());
    // A file that cannot be written is simply not there: the test print then does nothing.
    writeFileAtomically(testFilePath(), content);
}

} // namespace klb
