/*
 * Encodes the form bodies of the remote system. Each body starts with the trimmed credentials,
 * then adds fixed flags and the fields taken from the settings in the order shown, and bytes()
 * gives the post body. A DANFE search replaces each record with the invoice number taken from its
 * key.
 */
#include "remote/SirkForms.h"

#include "remote/FormEncoding.h"

namespace klb {

// Spaces are removed, then the nine characters from index 25 are read as a number, so leading
// zeros fall away ("000012345" gives "12345"); a key that is too short or not numeric gives "0".
QString ExtraiNFdaDANFE(const QString& key) {
    QString digits = key;
    digits.remove(QLatin1Char(' '));
    bool ok = false;
    const int number = digits.mid(25, 9).toInt(&ok);
    return QString::number(ok ? number : 0);
}

namespace sirk {
namespace {

// The value "1" is shared by every flag that is sent as set.
const QString one = QStringLiteral("1");

void addCredentials(FormBody& body, const char* userKey, const QString& user,
                    const char* passwordKey, const QString& password) {
    body.add(userKey, trimBlanksAndControls(user))
        .add(passwordKey, trimBlanksAndControls(password));
}

void addAfterPrintOptions(FormBody& body, const SearchForm& form) {
    // Each after-print option is sent only when it is set; an unset option is left out rather than
    // sent as 0.
    if (form.release)
        body.add("LiberarRegistro", one);
    if (form.posting)
        body.add("CriarPostagem", one);
}

// Without DANFE the filter is the field's list index, e.g. "1" for Etiqueta ECT; "3" is the Nota
// Fiscal index.
QString filterOf(const SearchForm& form) {
    // A DANFE key is looked up by the invoice number it carries.
    return form.danfe ? QStringLiteral("3") : QString::number(form.fieldIndex);
}

QString listEntry(const SearchForm& form, const QString& entry) {
    return form.danfe ? ExtraiNFdaDANFE(entry) : entry;
}

QString yyyymmdd(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

QByteArray loginBody(const QString& user, const QString& password) {
    FormBody body;
    addCredentials(body, "Login", user, "Senha", password);
    return body.bytes();
}

QByteArray existenceBody(const SearchForm& form, const QString& record) {
    FormBody body;
    addCredentials(body, "Usr", form.user, "Pwd", form.password);
    body.add("VerificaExistencia", one).add("Ordem", one).add("Saida", QStringLiteral("0"));
    body.add("NosDois", one);
    body.add("Filtro", filterOf(form)).add("Lista", listEntry(form, record));
    addAfterPrintOptions(body, form);
    return body.bytes();
}

QByteArray queueFetchBody(const SearchForm& form, const QStringList& entries) {
    QStringList list;
    // Each entry is converted first and then joined with commas, e.g. two entries give "x,y" with
    // no spaces.
    for (const QString& entry : entries)
        list.append(listEntry(form, entry));
    FormBody body;
    addCredentials(body, "Usr", form.user, "Pwd", form.password);
    body.add("Ordem", one).add("Saida", QStringLiteral("0")).add("Impresso", one);
    body.add("NosDois", one);
    // The fetch names the list before the filter, the existence check the other way round.
    body.add("Lista", list.join(QLatin1Char(','))).add("Filtro", filterOf(form));
    addAfterPrintOptions(body, form);
    return body.bytes();
}

QByteArray automaticFetchBody(const AutomaticForm& form) {
    FormBody body;
    addCredentials(body, "Usr", form.user, "Pwd", form.password);
    body.add("Ordem", QString::number(form.order)).add("Saida", QString::number(form.type));
    // The date window runs from five days before today up to today, both written as yyyyMMdd.
    body.add("DataInicio", yyyymmdd(form.today.addDays(-5))).add("DataFim", yyyymmdd(form.today));
    body.add("Impresso", one).add("StImpresso", QStringLiteral("0"));
    body.add("NovosModelos", form.newCorreiosModel ? one : QStringLiteral("0"));
    if (form.printDate)
        body.add("ImpData", one);
    return body.bytes();
}

QString automaticPage(int type, bool newCorreiosModel) {
    // Only output types 1 and 2 with the new Correios model go to the new-model page; every other
    // case uses the plain page.
    const bool correiosSheet = type == 1 || type == 2;
    return newCorreiosModel && correiosSheet ? QStringLiteral("NovaImpressaoRemotaNovosModelos.php")
                                             : QStringLiteral("NovaImpressaoRemota.php");
}

} // namespace sirk
} // namespace klb
