/*
 * Turns one data-file record into a print record and writes print records as UTF-8 lines.
 * fillPrintRecord checks the two required elements, parses the service code and layout, and looks
 * up the service's settings. It then clears the output, copies the plainly mapped elements and
 * overwrites the derived fields in an order some of them rely on. buildPrintRecord gives the
 * result its own text, isDroppedRecord picks the records left out, and appendPrintRecordLine
 * serialises a kept one.
 */
#include "intake/PrintRecordBuilder.h"

#include "intake/DataRecord.h"
#include "intake/IntakeError.h"
#include "intake/PrintRecordRules.h"
#include "intake/ServiceCatalogue.h"
#include "intake/TitleCase.h"

#include <QStringEncoder>
#include <algorithm>

namespace klb {

namespace {

const QString RepostingText = QStringLiteral("Repostagem - Entregue pelos Correios");

// Never returns, so callers can dereference their optional right after the check. The message
// names the element, the record position and the offending text.
[[noreturn]] void invalidInteger(int element, QStringView text, int position) {
    throw IntakeError(QStringLiteral("Valor inteiro inválido no elemento \"%1\" do registro %2: "
                                     "\"%3\".")
                          .arg(dataElementName(element))
                          .arg(position)
                          .arg(text.toString()));
}

// Fields that are copied from the element of the same name, as (field, element) pairs.
struct Copy {
    int field;
    int element;
};
// Two pairs join differently named entries: tar_LUMO fills lumo, and ctt_ano fills AnoContrato.
// Any field not listed stays empty after fillPrintRecord's clearing unless a later step sets it.
constexpr Copy PlainCopies[] = {
    {pf::rem_nom, el::rem_nom},
    {pf::rem_log, el::rem_log},
    {pf::rem_nro, el::rem_nro},
    {pf::rem_cpl, el::rem_cpl},
    {pf::rem_brr, el::rem_brr},
    {pf::rem_cid, el::rem_cid},
    {pf::rem_cep, el::rem_cep},
    {pf::rem_pais, el::rem_pais},
    {pf::des_nom, el::des_nom},
    {pf::des_nro, el::des_nro},
    {pf::des_brr, el::des_brr},
    {pf::des_cid, el::des_cid},
    {pf::des_uf, el::des_uf},
    {pf::des_cep, el::des_cep},
    {pf::des_pais, el::des_pais},
    {pf::ect_reg, el::ect_reg},
    {pf::ect_ARD, el::ect_ARD},
    {pf::ect_sigep, el::ect_sigep},
    {pf::ect_vdc, el::ect_vdc},
    {pf::ect_acb, el::ect_acb},
    {pf::vol_pes, el::vol_pes},
    {pf::vol_obs1, el::vol_obs1},
    {pf::vol_obs2, el::vol_obs2},
    {pf::vol_obs3, el::vol_obs3},
    {pf::vol_pos, el::vol_pos},
    {pf::vol_qtd, el::vol_qtd},
    {pf::not_ser, el::not_ser},
    {pf::not_num, el::not_num},
    {pf::not_vlr, el::not_vlr},
    {pf::ctt_nro, el::ctt_nro},
    {pf::ctt_car, el::ctt_car},
    {pf::ctt_adm, el::ctt_adm},
    {pf::ctt_der, el::ctt_der},
    {pf::lot_nom, el::lot_nom},
    {pf::nom_acf, el::nom_acf},
    {pf::lumo, el::tar_LUMO},
    {pf::nomechancela, el::nomechancela},
    {pf::exe_ver, el::exe_ver},
    {pf::conteudo, el::conteudo},
    {pf::des_tel, el::des_tel},
    {pf::EtqSigla, el::EtqSigla},
    {pf::usr_logo, el::usr_logo},
    {pf::des_acd, el::des_acd},
    {pf::plp_num, el::plp_num},
    {pf::AnoContrato, el::ctt_ano},
    {pf::mlivre, el::mlivre},
    {pf::mlivre_conteudo, el::mlivre_conteudo},
    {pf::mlivre_quantidade, el::mlivre_quantidade},
    {pf::mlivre_des_nick_email, el::mlivre_des_nick_email},
    {pf::mlivre_sku, el::mlivre_sku},
    {pf::sigla_AD, el::sigla_AD},
    {pf::rem_doc, el::rem_doc},
    {pf::des_doc, el::des_doc},
    {pf::rem_tel, el::rem_tel},
    {pf::ent_viz, el::ent_viz},
    {pf::protocolo_autorizacao, el::protocolo_autorizacao},
    {pf::data_notafiscal, el::data_notafiscal},
    {pf::chave_acesso, el::chave_acesso},
    {pf::rem_ie, el::rem_ie},
    {pf::cod_rast, el::cod_rast},
    {pf::sto_mcu, el::sto_mcu},
    {pf::rfxidx, el::rfxidx},
};

// Uses the raw, untrimmed text, so blanks around the number make it invalid and throw. An empty
// ect_srv gives an empty code. The code is reprinted and cut to five digits, so "040010" becomes
// "40010".
QString serviceCodeOf(const DataRecord& record, int position) {
    const QStringView raw = record.raw(el::ect_srv);
    const std::optional<QString> code = normaliseServiceCode(raw);
    if (!code)
        invalidInteger(el::ect_srv, raw, position);
    return *code;
}

// The text is the trimmed tip_rel or its default "0", so an absent layout parses as 0 and only
// non-numeric text throws.
int recordLayoutOf(const QString& layoutText, int position) {
    const std::optional<int> layout = parseInteger(layoutText);
    if (!layout)
        invalidInteger(el::tip_rel, layoutText, position);
    return *layout;
}

// Only items 6 to 35 count, so a record that fills items 1 to 5 alone gives false. Blank and "|||"
// items count as unused.
bool anyExtraContentItem(const DataRecord& record) {
    for (int n = 6; n <= pf::ContentItemCount; ++n) {
        const QStringView item = record.trimmedRaw(el::disc_conteudo_1 + n - 1);
        if (!item.isEmpty() && item != u"|||")
            return true;
    }
    return false;
}

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void fillAddressee(const DataRecord& record, PrintRecord& out) {
    const AddresseeLines lines = addresseeLines(
        record.value(el::des_log), record.value(el::des_nro), record.value(el::des_cpl));
    out[pf::des_log] = lines.street;
    out[pf::des_cpl] = lines.complement;
}

// Reads ctt_nro and tip_rel back from out, so the plain copies and the record's own layout must
// already be written. An empty or "0" contract gives ctt_cbo "0"; any other gives the service
// family. ect_vdc is passed whenever the element is present, even if blank.
void fillService(const DataRecord& record, const ServiceInfo& service, const QString& serviceCode,
                 PrintRecord& out) {
    std::optional<QStringView> declaredValue;
    if (record.has(el::ect_vdc))
        declaredValue = record.raw(el::ect_vdc);
    const QString services =
        additionalServices(record.raw(el::ect_adc), declaredValue) + service.servicesSuffix;
    out[pf::ect_adc] = services;
    out[pf::MP] = services.contains(u"MP", Qt::CaseInsensitive) ? QStringLiteral("MP") : QString();
    if (!service.volObs3Replacement.isNull())
        out[pf::vol_obs3] = service.volObs3Replacement;
    const QString contract = out[pf::ctt_nro];
    out[pf::ctt_cbo] =
        contract.isEmpty() || contract == u"0" ? QStringLiteral("0") : service.family;
    if (serviceCode == u"76678")
        out[pf::nom_acf].clear();
    out[pf::ser_dsc] = service.serviceName;
    out[pf::Italico] = flag(service.italics);
    out[pf::ect_srv] = serviceCode;
    // Layout 8 gets "0" whatever the service says.
    out[pf::CepNet] = flag(service.postalCodeBarcode && out[pf::tip_rel] != u"8");
    out[pf::SimboloRemessa] = service.symbolPicture;
    out[pf::tipo_oper] = QString::number(service.operationType);
    out[pf::img_chancela] = service.indiciaPicture;
}

} // namespace

void fillPrintRecord(const DataRecord& record, const RecordContext& context, PrintRecord& out) {
    // Checked before any parsing, so a missing ect_srv is reported as missing, not as an invalid
    // number.
    requireElement(record, el::ect_adc, context.position);
    requireElement(record, el::ect_srv, context.position);
    const QString serviceCode = serviceCodeOf(record, context.position);
    const QString ownLayout = record.borrowedValue(el::tip_rel);
    const int ownLayoutCode = recordLayoutOf(ownLayout, context.position);
    const ServiceInfo service =
        ServiceCatalogue::lookup(serviceCode, ownLayoutCode, context.indiciaOn);

    // out may still hold the previous record's fields. Clearing it leaves every field not set
    // below empty.
    for (QString& value : out)
        value.clear();
    for (const Copy& copy : PlainCopies)
        out[copy.field] = record.borrowedValue(copy.element);
    // CepNet looks at the record's own layout, so field 1 is replaced only at the end.
    out[pf::tip_rel] = ownLayout;
    // A trailing blank is added, so "SP" becomes "SP " and an absent rem_uf gives a single blank.
    out[pf::rem_uf] = record.value(el::rem_uf) + u' ';
    // A non-blank date in the record wins. If the record has none and context.today is empty,
    // borrowedValue falls back to the clock's date.
    const bool ownDate = !record.trimmedRaw(el::dta_ar).isEmpty() || context.today.isEmpty();
    out[pf::dta_ar] = ownDate ? record.borrowedValue(el::dta_ar) : context.today;
    fillAddressee(record, out);
    fillService(record, service, serviceCode, out);
    out[pf::ImpPDF] = QStringLiteral("0");
    fillContentItems(record, out, context.position);
    out[pf::datamatrix] = flag(anyExtraContentItem(record));
    // Cut to 50 UTF-16 units without splitting a surrogate pair, and then passed to
    // PrimeirasMaiusculas.
    out[pf::nro_viz] = PrimeirasMaiusculas(leftWholeCharacters(record.value(el::nro_viz), 50));
    out[pf::nro_pedido] = leftWholeCharacters(record.value(el::nro_pedido), 12);
    out[pf::obs_notafiscal] = record.value(el::obs_notafiscal).replace(u';', u' ');
    if (context.numbering)
        out[pf::NroEtq] = QString::number(context.position);
    // Written last, so CepNet above was computed from the record's own layout. A value of 0 or
    // below keeps that layout.
    if (context.forcedLayout >= 1)
        out[pf::tip_rel] = QString::number(context.forcedLayout);
}

void requireElement(const DataRecord& record, int element, int position) {
    if (!record.has(element))
        throw IntakeError(QStringLiteral("Elemento obrigatório \"%1\" ausente no registro %2.")
                              .arg(dataElementName(element))
                              .arg(position));
}

// Fields may point into the data record's buffer. Rebuilding each one from its characters makes a
// copy that does not.
PrintRecord buildPrintRecord(const DataRecord& record, const RecordContext& context) {
    PrintRecord out;
    fillPrintRecord(record, context, out);
    // Own copies, so the print record outlives the data record.
    for (QString& value : out)
        value = QString(value.constData(), value.size());
    return out;
}

// For example, tip_rel "40" with an access key but no protocol is dropped, while layout "37" is
// never dropped here.
bool isDroppedRecord(const PrintRecord& record) {
    static const QStringList danfeLayouts = {"38", "39", "40", "41", "42", "43"};
    return danfeLayouts.contains(record[pf::tip_rel]) &&
           (record[pf::protocolo_autorizacao].isEmpty() || record[pf::chave_acesso].isEmpty());
}

namespace {

// Blanks what would end a value or its line: ";" and CR and LF in the file, and the line breaks
// the printed text honours as well (vertical tab, form feed, NEL, U+2028, U+2029), so a value
// always prints on its own line. Returns the new end (a multi-byte break becomes one blank).
char* blankSeparators(char* begin, char* end) {
    // Compacts in place: each step reads one to three bytes and writes one, so out never overtakes
    // in. U+2028 (E2 80 A8) becomes one blank, and the end moves back two bytes.
    char* out = begin;
    for (char* in = begin; in < end; ++in) {
        const auto byte = quint8(*in);
        if (byte == ';' || byte == '\r' || byte == '\n' || byte == '\v' || byte == '\f') {
            *out++ = ' ';
        } else if (byte == 0xC2 && in + 1 < end && quint8(in[1]) == 0x85) {
            *out++ = ' ';
            in += 1;
        } else if (byte == 0xE2 && in + 2 < end && quint8(in[1]) == 0x80 &&
                   (quint8(in[2]) == 0xA8 || quint8(in[2]) == 0xA9)) {
            *out++ = ' ';
            in += 2;
        } else {
            *out++ = *in;
        }
    }
    return out;
}

} // namespace

void appendPrintRecordLine(const PrintRecord& record, QByteArray& out) {
    // Each value is encoded straight onto the end of the output. ";", CR and LF are single
    // bytes in UTF-8 that never occur inside another character, so they are blanked there.
    // The encoder is stateless: a lone surrogate at the end of one value becomes U+FFFD there
    // instead of being carried into the next field, so every value takes at most 3 bytes per
    // UTF-16 unit (a pair takes 4 for its 2 units) and the room reserved below always suffices.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    for (const QString& value : record) {
        const qsizetype start = out.size();
        // Reserves three bytes per UTF-16 unit plus one for the ";". A four-unit value "ab;c"
        // reserves 13 bytes, writes "ab c;" in 5, and truncate gives back the rest.
        const qsizetype needed = start + value.size() * 3 + 1;
        if (needed > out.capacity())
            out.reserve(std::max(needed, out.capacity() * 2)); // amortised growth
        out.resize(needed);
        char* const begin = out.data() + start;
        char* end = blankSeparators(begin, utf8.appendToBuffer(begin, value));
        *end++ = ';';
        out.truncate(end - out.constData());
    }
    // Every field, the last included, ends with ";", so the line ends with ";" followed by CR LF.
    out.append("\r\n", 2);
}

} // namespace klb
