/*
 * Builds the 232 print-record field names in file order, plus a name-to-position lookup over them.
 * The list is a head of 72 named fields, then four fields per content item for items 1 to 35, then
 * a tail of 20 named fields. Positions must therefore agree with the pf enumeration and the
 * discQuantity helpers.
 */
#include "intake/PrintRecord.h"

#include <QHash>

namespace klb {

namespace {

// Each content group runs quantity, description, value, weight. Item 1 lands at positions 72 to
// 75, item 2 at 76 to 79 and item 35 at 208 to 211, so the tail starts at 212 with
// disc_total_qntd.
QStringList buildFieldNames() {
    static const char* const head[] = {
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
        "des_nom",
        "des_log",
        "des_nro",
        "des_cpl",
        "des_brr",
        "des_cid",
        "des_uf",
        "des_cep",
        "des_pais",
        "ect_reg",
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
        "ctt_nro",
        "ctt_car",
        "ctt_adm",
        "ctt_der",
        "ctt_cbo",
        "lot_nom",
        "nom_acf",
        "ser_dsc",
        "lumo",
        "nomechancela",
        "exe_ver",
        "vol_dim",
        "vol_dim2",
        "vol_dim3",
        "conteudo",
        "cto_sms",
        "des_tel",
        "des_eml",
        "urlsirk",
        "EtqSigla",
        "Italico",
        "MP",
        "dta_ar",
        "ect_srv",
        "usr_logo",
        "CepNet",
        "des_acd",
        "plp_num",
        "AnoContrato",
        "SimboloRemessa",
        "mlivre",
        "mlivre_conteudo",
        "mlivre_quantidade",
        "mlivre_des_nick_email",
        "ImpPDF",
        "mlivre_sku",
        "sigla_AD",
        "tipo_oper",
    };
    static const char* const tail[] = {
        "disc_total_qntd", "disc_total_valor", "disc_total_peso", "rem_doc",
        "des_doc",         "datamatrix",       "rem_tel",         "ent_viz",
        "nro_viz",         "nro_pedido",       "img_chancela",    "protocolo_autorizacao",
        "data_notafiscal", "chave_acesso",     "rem_ie",          "obs_notafiscal",
        "cod_rast",        "NroEtq",           "sto_mcu",         "rfxidx",
    };
    QStringList names;
    names.reserve(PrintRecordFieldCount);
    for (const char* name : head)
        names.append(QString::fromLatin1(name));
    for (int n = 1; n <= pf::ContentItemCount; ++n) {
        const QString suffix = QString::number(n);
        names << "disc_qntd_" + suffix << "disc_cont_" + suffix << "disc_valor_" + suffix
              << "disc_peso_" + suffix;
    }
    for (const char* name : tail)
        names.append(QString::fromLatin1(name));
    return names;
}

} // namespace

// Built on the first call and kept for the whole run, so callers may hold on to the reference.
const QStringList& printRecordFieldNames() {
    static const QStringList names = buildFieldNames();
    return names;
}

// Case-sensitive: any name outside the list gives -1. The hash keeps its own copies of the names
// and is filled on the first call.
int printRecordFieldIndex(const QString& name) {
    static const QHash<QString, int> index = [] {
        QHash<QString, int> map;
        const QStringList& names = printRecordFieldNames();
        for (int i = 0; i < names.size(); ++i)
            map.insert(names[i], i);
        return map;
    }();
    return index.value(name, -1);
}

} // namespace klb
