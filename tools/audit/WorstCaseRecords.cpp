#include "WorstCaseRecords.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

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

// Every field at its length limit.
void fillToLimits(QString& record, int n, const RecordChanges& changes) {
    const QString name = wordsOf("MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQUE", 50);
    const QString street = wordsOf("AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIVEIRA", 50);
    const QString complement = wordsOf("BLOCO B APARTAMENTO 1204 FUNDOS", 30);
    const QString district = wordsOf("JARDIM DAS PALMEIRAS IMPERIAIS DO NORTE PAULISTA", 50);
    const QString city = wordsOf("SAO JOSE DOS CAMPOS DO RIO PRETO DE SANTA BARBARA", 50);
    for (const char* prefix : {"rem", "des"}) {
        const QString p = QString::fromLatin1(prefix);
        setElement(record, p + QStringLiteral("_nom"), name);
        setElement(record, p + QStringLiteral("_log"), street);
        setElement(record, p + QStringLiteral("_nro"), QStringLiteral("123456"));
        setElement(record, p + QStringLiteral("_cpl"), complement);
        setElement(record, p + QStringLiteral("_brr"), district);
        setElement(record, p + QStringLiteral("_cid"), city);
    }
    // A CEP as people write it: with a hyphen, or without its leading zero.
    if (n == 1)
        setElement(record, QStringLiteral("des_cep"), QStringLiteral("01452-001"));
    else if (n == 2)
        setElement(record, QStringLiteral("des_cep"), QStringLiteral("1452001"));
    else
        setElement(record, QStringLiteral("des_cep"), QStringLiteral("99999999"));
    for (int i = 1; i <= 3; ++i)
        setElement(record, QStringLiteral("vol_obs%1").arg(i),
                   wordsOf("ENTREGAR NO PERIODO DA TARDE PORTARIA FECHA AS DEZOITO HORAS", 80));
    if (hasElement(record, QStringLiteral("not_num")))
        setElement(record, QStringLiteral("not_num"), QStringLiteral("1234567"));
    if (hasElement(record, QStringLiteral("nro_pedido")) &&
        !record.contains(QStringLiteral("<nro_pedido></nro_pedido>")))
        setElement(record, QStringLiteral("nro_pedido"), QStringLiteral("123456789"));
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
    if (!changes.contract)
        setElement(record, QStringLiteral("ctt_nro"), QString());
    if (!changes.customerLogo)
        setElement(record, QStringLiteral("usr_logo"), QString());
    return record;
}

} // namespace

QByteArray worstCaseDocument(QByteArray sample, const RecordChanges& changes) {
    const QString text = QString::fromLatin1(sample);
    static const QRegularExpression recordPattern(QStringLiteral("<RECORD>.*?</RECORD>"));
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
