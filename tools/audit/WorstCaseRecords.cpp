#include "tools/audit/WorstCaseRecords.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <iterator>

namespace klb::audit {

namespace {

// Upper-case words cut to exactly `length` characters: addresses are written in capitals, the
// widest letters a real record has.
QString wordsOf(const char* words, int length) {
    QString text;
    const QString source = QString::fromLatin1(words);
    while (text.size() < length)
        text += source + QLatin1Char(' ');
    text = text.left(length);
    if (text.endsWith(QLatin1Char(' ')))
        text[length - 1] = QLatin1Char('X');
    return text;
}

void setElement(QString& record, const QString& name, const QString& value) {
    const QRegularExpression element(
        QStringLiteral("<%1>[^<]*</%1>|<%1/>").arg(QRegularExpression::escape(name)));
    const QString replacement = QStringLiteral("<%1>%2</%1>").arg(name, value);
    if (record.contains(element))
        record.replace(element, replacement);
    else
        record.replace(QStringLiteral("</RECORD>"), replacement + QStringLiteral("</RECORD>"));
}

bool hasElement(const QString& record, const QString& name) {
    return record.contains(QStringLiteral("<%1>").arg(name));
}

// The documented length limits of the fields the documents print, each with the words a
// real record of that field would have.
struct FieldLimit {
    const char* name;
    int length;
    const char* words;
};

const FieldLimit fieldLimits[] = {
    {"des_nom", 50, "MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQUE"},
    {"des_log", 50, "AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIVEIRA"},
    {"des_nro", 6, "123456"},
    {"des_cpl", 30, "BLOCO B APARTAMENTO 1204 FUNDOS"},
    {"des_brr", 50, "JARDIM DAS PALMEIRAS IMPERIAIS DO NORTE PAULISTA"},
    {"des_cid", 50, "SAO JOSE DOS CAMPOS DO RIO PRETO DE SANTA BARBARA"},
    {"rem_nom", 50, "WAGNER HENRIQUE MOREIRA COMERCIO DE FERRAGENS LTDA"},
    {"rem_log", 50, "RUA DESEMBARGADOR ALVARO GUILHERME DE MENDONCA"},
    {"rem_nro", 6, "654321"},
    {"rem_cpl", 30, "GALPAO 3 DOCA 12 MEZANINO"},
    {"rem_brr", 50, "DISTRITO INDUSTRIAL GOVERNADOR LEONEL DE MOURA"},
    {"rem_cid", 50, "SANTO ANTONIO DO DESCOBERTO DAS GRANDES MINAS GERAIS"},
    {"not_num", 7, "1234567"},
    {"nro_pedido", 9, "123456789"},
    {"ctt_nro", 10, "9912345678"},
    {"vol_obs1", 80, "ENTREGAR NO PERIODO DA TARDE PORTARIA FECHA AS DEZOITO HORAS"},
    {"vol_obs2", 80, "CUIDADO FRAGIL VIDRO MANTER NA POSICAO VERTICAL NAO EMPILHAR"},
    {"vol_obs3", 80, "LIGAR PARA O DESTINATARIO ANTES DA ENTREGA TELEFONE NO PEDIDO"},
};

// One field at its limit. A record without an invoice number keeps none; an empty order
// number stays empty (the record has no order).
void setToLimit(QString& record, const FieldLimit& field) {
    const QString name = QString::fromLatin1(field.name);
    if (name == u"not_num" && !hasElement(record, name))
        return;
    if (name == u"nro_pedido" &&
        (!hasElement(record, name) || record.contains(QStringLiteral("<nro_pedido></nro_pedido>"))))
        return;
    setElement(record, name, wordsOf(field.words, field.length));
}

// Every field at its length limit.
void fillToLimits(QString& record, int n, const RecordChanges& changes) {
    for (const FieldLimit& field : fieldLimits)
        setToLimit(record, field);
    // A CEP as people write it: with a hyphen, or without its leading zero.
    if (n == 1)
        setElement(record, QStringLiteral("des_cep"), QStringLiteral("01452-001"));
    else if (n == 2)
        setElement(record, QStringLiteral("des_cep"), QStringLiteral("1452001"));
    else
        setElement(record, QStringLiteral("des_cep"), QStringLiteral("99999999"));
    // The longest catalogue names: one that the 6-up cut short and the longest of all.
    if (n == 4 && record.contains(QStringLiteral("<ect_srv>14745</ect_srv>")))
        setElement(record, QStringLiteral("ect_srv"), QStringLiteral("14745"));
    if (n == 6 && record.contains(QStringLiteral("<ect_srv>41300</ect_srv>")))
        setElement(record, QStringLiteral("ect_srv"), QStringLiteral("20014"));
    for (int item = 1; item <= changes.contentItems; ++item)
        setElement(record, QStringLiteral("disc_conteudo_%1").arg(item),
                   QStringLiteral("%1|%2|%3,50|%4")
                       .arg(item)
                       .arg(wordsOf("KIT FERRAMENTAS PROFISSIONAL COM MALETA E ACESSORIOS "
                                    "PARA OFICINA MECANICA",
                                    item % 2 ? 90 : 40))
                       .arg(item * 111)
                       .arg(item * 100));
}

QString worstCaseRecord(QString record, int n, const RecordChanges& changes) {
    if (changes.longestFields)
        fillToLimits(record, n, changes);
    // Record n of round r takes field r x records + n - 1 alone at its limit.
    const QString alone = fieldAtLimit(changes, n - 1);
    for (const FieldLimit& field : fieldLimits)
        if (alone == QLatin1String(field.name))
            setToLimit(record, field);
    if (!changes.contract)
        setElement(record, QStringLiteral("ctt_nro"), QString());
    if (!changes.customerLogo)
        setElement(record, QStringLiteral("usr_logo"), QString());
    return record;
}

const QRegularExpression recordPattern(QStringLiteral("<RECORD>.*?</RECORD>"));

} // namespace

int recordCountOf(const QByteArray& sample) {
    int count = 0;
    for (auto it = recordPattern.globalMatch(QString::fromLatin1(sample)); it.hasNext(); it.next())
        ++count;
    return count;
}

QString fieldAtLimit(const RecordChanges& changes, int record) {
    const int alone = changes.fieldAloneRound * changes.recordCount + record;
    if (changes.fieldAloneRound < 0 || record < 0 || record >= changes.recordCount ||
        alone >= int(std::size(fieldLimits)))
        return {};
    return QString::fromLatin1(fieldLimits[alone].name);
}

int fieldAloneRounds(int records) {
    const int fields = int(std::size(fieldLimits));
    return records > 0 ? (fields + records - 1) / records : 0;
}

QByteArray worstCaseDocument(QByteArray sample, const RecordChanges& changes) {
    const QString text = QString::fromLatin1(sample);
    QString out;
    qsizetype position = 0;
    int n = 0;
    for (auto it = recordPattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += text.mid(position, match.capturedStart() - position);
        out += worstCaseRecord(match.captured(), ++n, changes);
        position = match.capturedEnd();
    }
    out += text.mid(position);
    return out.toLatin1();
}

} // namespace klb::audit
