/*
 * Plays the remote shipping system on a TestServer. The constructor installs answer as the
 * server's handler, which decodes the form body and routes each POST under the remote path by page
 * name to login, search or automatic. Users and records live in this object; search and automatic
 * read them through knownUser and matching, and both may set a record's printed flag, which later
 * automatic fetches skip. dataFile turns records into the XML data file, adding an aut_key from
 * recordKey only when an authentication text is set. today(), the set day or the current date,
 * drives both the keys and the automatic date window.
 */
#include "tools/testserver/SirkStandIn.h"

#include <QCryptographicHash>
#include <QStringList>

namespace klb {
namespace {

// answer strips this prefix by its size to get the page name, so the trailing slash is part of the
// match.
const QByteArray remotePath = "/sirk/remoto/";

// "key=value&..." of an application/x-www-form-urlencoded body.
QHash<QString, QString> parseForm(const QByteArray& body) {
    QHash<QString, QString> form;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        // A piece with no '=' is dropped, including the empty piece that an empty body or a
        // trailing '&' leaves.
        if (equals < 0)
            continue;
        QByteArray value = pair.mid(equals + 1);
        // '+' becomes a space before percent decoding, so an encoded %2B still comes out as a
        // literal '+'; insert lets a repeated key keep its last value.
        value.replace('+', ' ');
        form.insert(QString::fromUtf8(pair.left(equals)),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return form;
}

// The element each search field ("Filtro") looks at.
QString searchedElement(int filter) {
    // Filter 5 and any value other than 0 to 4 or 6 give an empty name, for which matching finds
    // nothing.
    switch (filter) {
    case 0:
        return QStringLiteral("vol_obs1");
    case 1:
        return QStringLiteral("ect_reg");
    case 2:
        return QStringLiteral("cod_rast");
    case 3:
        return QStringLiteral("not_num");
    case 4:
        return QStringLiteral("plp_num");
    case 6:
        return QStringLiteral("vol_obs2");
    }
    return {};
}

// Text for an ISO-8859-1 document: markup escaped, characters beyond Latin-1 as references.
QByteArray escaped(const QString& text) {
    QByteArray bytes;
    // Escaping runs first, so the numeric references added below are not escaped again; each
    // UTF-16 code unit above 255 becomes a decimal reference.
    for (const QChar c : text.toHtmlEscaped()) {
        if (c.unicode() < 256)
            bytes += char(c.unicode());
        else
            bytes += "&#" + QByteArray::number(c.unicode()) + ';';
    }
    return bytes;
}

// A one-page PDF, enough for a viewer to open.
QByteArray samplePdf(int count) {
    // count appears only in the page text, e.g. 3 gives "Sirk: 3 etiquetas".
    const QByteArray text = "Sirk: " + QByteArray::number(count) + " etiquetas";
    const QByteArray stream = "BT /F1 12 Tf 72 720 Td (" + text + ") Tj ET";
    // Object numbers follow list order from 1, so the references 2 0 R to 5 0 R inside the entries
    // depend on this order; /Length is taken from stream.size() so it matches the stream's bytes.
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream +
            "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Each offset is recorded before its object is appended, so it points at the "N 0 obj"
        // line; the 9-byte header puts object 1 at offset 9.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table starts with the free entry for object 0, so it has objects.size() + 1 = 6 entries;
    // each in-use entry is a ten-digit zero-padded offset, e.g. 9 becomes 0000000009.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // startxref gives the offset of the "xref" keyword saved just before the table was written.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Sheet output types for which an automatic fetch answers with a PDF in place of a data file.
bool isPdfType(int type) {
    return type == 1 || type == 2 || type == 4 || type == 5;
}

} // namespace

QString SirkStandIn::Record::field(const QString& name) const {
    // The first element with this name wins; a missing name gives an empty string.
    for (const auto& [key, value] : fields)
        if (key == name)
            return value;
    return {};
}

SirkStandIn::SirkStandIn(TestServer& server) {
    server.setHandler([this](const RecordedRequest& request) { return answer(request); });
}

void SirkStandIn::addUser(const QString& user, const QString& password) {
    // Adding a user again replaces the password.
    users_.insert(user, password);
}

void SirkStandIn::addRecord(const Record& record) {
    records_.append(record);
}

QDate SirkStandIn::today() const {
    // With no valid day set, the current date is read at each call.
    return today_.isValid() ? today_ : QDate::currentDate();
}

// made stays invalid, so automatic treats the record as made today. vol_obs1 and cod_rast derive
// from the registration: OJ123456789BR gives "Pedido OJ1234" and SK123456789 (nine characters from
// index 2).
SirkStandIn::Record SirkStandIn::sampleRecord(const QString& registration, int layoutCode) {
    Record record;
    record.fields = {
        {"tip_rel", QString::number(layoutCode)},
        {"ect_reg", registration},
        {"ect_srv", "03220"},
        {"ect_adc", ""},
        {"rem_nom", "Loja Exemplo Ltda"},
        {"rem_log", "Rua das Flores"},
        {"rem_nro", "100"},
        {"rem_brr", "Centro"},
        {"rem_cid", "São Paulo"},
        {"rem_uf", "SP"},
        {"rem_cep", "01001000"},
        {"des_nom", "José da Silva"},
        {"des_log", "Avenida Brasil"},
        {"des_nro", "2500"},
        {"des_brr", "Jardim América"},
        {"des_cid", "Rio de Janeiro"},
        {"des_uf", "RJ"},
        {"des_cep", "20040002"},
        {"vol_pes", "0,350"},
        {"vol_obs1", "Pedido " + registration.left(6)},
        {"cod_rast", "SK" + registration.mid(2, 9)},
        {"not_num", "12345"},
        {"plp_num", "900001"},
    };
    return record;
}

QString SirkStandIn::recordKey(const QString& registration) const {
    // MD5 over the UTF-8 of the day as yyyyMMdd, the registration and the authentication text,
    // joined with no separator; the 32 lowercase hex characters are then Base64-encoded into 44
    // characters.
    const QString text =
        today().toString(QStringLiteral("yyyyMMdd")) + registration + authentication_;
    const QByteArray hex = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
    return QString::fromLatin1(hex.toBase64());
}

QByteArray SirkStandIn::dataFile(const QList<Record>& records) const {
    // Lines end in CRLF; elements follow each record's own field order, names written as Latin-1
    // and values through escaped.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\"?>\r\n"
                     "<RECORDS>\r\n";
    for (const Record& record : records) {
        xml += "<RECORD>";
        for (const auto& [name, value] : record.fields)
            xml += '<' + name.toLatin1() + '>' + escaped(value) + "</" + name.toLatin1() + '>';
        if (!authentication_.isEmpty())
            xml += "<aut_key>" + recordKey(record.field("ect_reg")).toLatin1() + "</aut_key>";
        xml += "</RECORD>\r\n";
    }
    xml += "</RECORDS>\r\n";
    return xml;
}

ScriptedAnswer SirkStandIn::answer(const RecordedRequest& request) {
    // Anything but a POST under the remote path, and any unknown page below it, gets a plain-text
    // 404.
    if (request.method != "POST" || !request.path.startsWith(remotePath))
        return {404, "Not Found", "Not Found", "text/plain"};
    const QByteArray page = request.path.mid(remotePath.size());
    const QHash<QString, QString> form = parseForm(request.body);
    if (page == "LoginRemoto.php")
        return login(form);
    if (page == "ImpressaoRemota.php")
        return search(form);
    if (page == "NovaImpressaoRemota.php" || page == "NovaImpressaoRemotaNovosModelos.php")
        return automatic(form);
    return {404, "Not Found", "Not Found", "text/plain"};
}

bool SirkStandIn::knownUser(const QString& user, const QString& password) const {
    // User and password must both match exactly; an absent form value reads as an empty string.
    return users_.contains(user) && users_.value(user) == password;
}

ScriptedAnswer SirkStandIn::login(const QHash<QString, QString>& form) const {
    const bool valid = knownUser(form.value("Login"), form.value("Senha"));
    // A wrong pair still answers 200; only the Status value tells failure.
    return {200, "OK", valid ? R"({"Status":1})" : R"({"Status":0})", "application/json"};
}

QList<int> SirkStandIn::matching(const QHash<QString, QString>& form) const {
    // A Filtro that is not a number reads as 0, which searches vol_obs1. Entries come from Lista
    // split on commas and trimmed, compared without case; records are collected in entry order,
    // each only once.
    const QString element = searchedElement(form.value("Filtro").toInt());
    const QStringList wanted = form.value("Lista").split(QLatin1Char(','));
    QList<int> found;
    for (const QString& entry : wanted)
        for (qsizetype i = 0; i < records_.size(); ++i)
            if (!element.isEmpty() &&
                records_[i].field(element).compare(entry.trimmed(), Qt::CaseInsensitive) == 0 &&
                !found.contains(int(i)))
                found.append(int(i));
    return found;
}

ScriptedAnswer SirkStandIn::search(const QHash<QString, QString>& form) {
    if (!knownUser(form.value("Usr"), form.value("Pwd")))
        return {401, QString::fromUtf8("Usuário ou Senha Inválidos").toLatin1(), ""};
    const QList<int> found = matching(form);
    // The existence check returns before any record can be marked printed.
    if (form.value("VerificaExistencia") == QLatin1String("1"))
        return found.isEmpty()
                   ? ScriptedAnswer{404, QString::fromUtf8("Registro Não Encontrado").toLatin1(),
                                    ""}
                   : ScriptedAnswer{200, "Registro Encontrado", ""};
    if (found.isEmpty())
        return {404, "Nenhum Registro Encontrado", ""};
    QList<Record> fetched;
    for (int index : found) {
        // fetched holds copies taken before printed is set; search itself never skips printed
        // records, so it can fetch them again.
        fetched.append(records_[index]);
        if (form.value("Impresso") == QLatin1String("1"))
            records_[index].printed = true;
    }
    // The reason phrase carries the record count, e.g. "2" for two records.
    return {200, QByteArray::number(fetched.size()), dataFile(fetched),
            "text/xml; charset=iso-8859-1"};
}

ScriptedAnswer SirkStandIn::automatic(const QHash<QString, QString>& form) {
    if (!knownUser(form.value("Usr"), form.value("Pwd")))
        return {401, QString::fromUtf8("Usuário ou Senha Inválidos").toLatin1(), ""};
    // Both bounds are yyyyMMdd; a missing or malformed value parses to an invalid QDate.
    const QDate from = QDate::fromString(form.value("DataInicio"), QStringLiteral("yyyyMMdd"));
    const QDate to = QDate::fromString(form.value("DataFim"), QStringLiteral("yyyyMMdd"));
    QList<Record> fetched;
    for (Record& record : records_) {
        const QDate made = record.made.isValid() ? record.made : today();
        if (record.printed || made < from || made > to)
            continue;
        fetched.append(record);
        // Every record returned here is marked printed whatever Impresso says, so repeating the
        // same fetch gives 404 until new records are added.
        record.printed = true;
    }
    if (fetched.isEmpty())
        return {404, "Nenhum Registro Encontrado", ""};
    // A missing or non-numeric Saida reads as 0, not a PDF type, so the data file is sent.
    const int type = form.value("Saida").toInt();
    if (isPdfType(type))
        return {200, QByteArray::number(fetched.size()), samplePdf(int(fetched.size())),
                "application/pdf"};
    return {200, QByteArray::number(fetched.size()), dataFile(fetched),
            "text/xml; charset=iso-8859-1"};
}

} // namespace klb
