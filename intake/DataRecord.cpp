/*
 * Keeps a record's element texts as spans into one shared buffer, and maps element numbers to the
 * names the data file uses. A reader builds a record by calling beginElement, appendText and
 * endElement for each element. raw, trimmedRaw, value and borrowedValue then read a span back,
 * trimmed by trimControl, with a per-element default for absent or blank text. The name list's
 * order must match the el enumeration, since a name's position in the list is its element number.
 */
#include "intake/DataRecord.h"

#include "platform/Clock.h"

#include <QHash>

namespace klb {

namespace {

// Built once, on the first call: the named entries come first, then the content items.
const QStringList& elementNames() {
    static const QStringList names = [] {
        QStringList list = {
            "tip_rel",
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
            "rem_doc",
            "rem_ie",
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
            "des_doc",
            "des_acd",
            "ect_reg",
            "ect_ARD",
            "ect_sigep",
            "ect_vdc",
            "ect_acb",
            "ect_adc",
            "ect_srv",
            "vol_pes",
            "vol_obs1",
            "vol_obs2",
            "vol_obs3",
            "vol_pos",
            "vol_qtd",
            "not_ser",
            "not_num",
            "not_vlr",
            "data_notafiscal",
            "chave_acesso",
            "protocolo_autorizacao",
            "obs_notafiscal",
            "ctt_nro",
            "ctt_car",
            "ctt_adm",
            "ctt_der",
            "ctt_ano",
            "lot_nom",
            "nom_acf",
            "tar_LUMO",
            "nomechancela",
            "exe_ver",
            "conteudo",
            "usr_logo",
            "plp_num",
            "sigla_AD",
            "cod_rast",
            "sto_mcu",
            "rfxidx",
            "nro_viz",
            "nro_pedido",
            "EtqSigla",
            "dta_ar",
            "ent_viz",
            "mlivre",
            "mlivre_conteudo",
            "mlivre_quantidade",
            "mlivre_des_nick_email",
            "mlivre_sku",
            "aut_key",
        };
        // n from 1 to 35 yields disc_conteudo_1 to disc_conteudo_35, filling the slots from
        // el::disc_conteudo_1 to el::ElementCount - 1.
        for (int n = 1; n <= 35; ++n)
            list.append("disc_conteudo_" + QString::number(n));
        return list;
    }();
    return names;
}

// The text a record gets for an absent or blank element.
QString defaultValue(int element) {
    // dta_ar's default is read from the clock on every call, so records read on different days get
    // different dates. Any content item defaults to "|||", an item with four empty parts. Every
    // other element defaults to an empty string.
    switch (element) {
    case el::tip_rel:
    case el::mlivre:
        return QStringLiteral("0");
    case el::EtqSigla:
        return QStringLiteral("*");
    case el::ent_viz:
        return QStringLiteral("N");
    case el::dta_ar:
        return clock().today().toString(QStringLiteral("dd/MM/yyyy"));
    case el::obs_notafiscal:
        return QStringLiteral(
            "Valores Aproximados Dos Tributos (IBPC) R$ 0,00 - Valores Totais Do ICMS Intere "
            "Estadual DIFAL de UF Destino R$ 0,00; DIFAL de UF Origem R$ 0,00");
    default:
        if (element >= el::disc_conteudo_1)
            return QStringLiteral("|||");
        return {};
    }
}

} // namespace

// QStringList::value gives an empty string for a number outside the list, so an out-of-range
// element yields an empty name.
QString dataElementName(int element) {
    return elementNames().value(element);
}

int dataElementIndex(QStringView name) {
    // Keys are views into the name list, which lives for the whole run.
    static const QHash<QStringView, int> index = [] {
        QHash<QStringView, int> map;
        const QStringList& names = elementNames();
        for (int i = 0; i < names.size(); ++i)
            map.insert(QStringView(names[i]), i);
        return map;
    }();
    return index.value(name, -1);
}

// Strips codes 0 to 32 from both ends. An all-blank text gives an empty view, and " \t40010\r\n"
// becomes "40010".
QStringView trimControl(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin);
}

// Offset -1 marks an element that was never begun. A begun element with no text has length 0, so
// has() is true while the view is empty.
QStringView DataRecord::raw(int element) const {
    const Span& span = spans_[element];
    if (span.offset < 0)
        return {};
    return QStringView(buffer_).sliced(span.offset, span.length);
}

QStringView DataRecord::trimmedRaw(int element) const {
    return trimControl(raw(element));
}

QString DataRecord::value(int element) const {
    const QStringView text = trimmedRaw(element);
    if (text.isEmpty())
        return defaultValue(element);
    return text.toString();
}

// QString::fromRawData keeps pointing into buffer_, so an append that reallocates the buffer
// invalidates the result. Defaults are ordinary strings.
QString DataRecord::borrowedValue(int element) const {
    const QStringView text = trimmedRaw(element);
    if (text.isEmpty())
        return defaultValue(element);
    return QString::fromRawData(text.data(), text.size());
}

// The span starts at the buffer's current end, so the element's text is whatever appendText adds
// before endElement. Beginning the element again points the span at the new text, and the old text
// stays in the buffer.
void DataRecord::beginElement(int element) {
    spans_[element].offset = int(buffer_.size());
    spans_[element].length = 0;
}

void DataRecord::endElement(int element) {
    spans_[element].length = int(buffer_.size()) - spans_[element].offset;
}

void DataRecord::set(int element, QStringView text) {
    beginElement(element);
    appendText(text);
    endElement(element);
}

} // namespace klb
