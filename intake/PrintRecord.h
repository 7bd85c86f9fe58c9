#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace klb {

// The print record: the flat form of one shipping record, 232 text fields in a fixed order.
// One record is one line of ImpKlb.csv; the record sets, the templates and the fill handlers
// address the fields by these names.
inline constexpr int PrintRecordFieldCount = 232;

using PrintRecord = std::array<QString, PrintRecordFieldCount>;

// The field names in file order, from "tip_rel" to "rfxidx".
const QStringList& printRecordFieldNames();

// Position (0-based) of a field name, or -1 when the record has no such field.
int printRecordFieldIndex(const QString& name);

// 0-based positions of the fields, named as the fields themselves. The 35 content items
// (disc_qntd_N, disc_cont_N, disc_valor_N, disc_peso_N) are reached through the helpers below.
namespace pf {
enum Field : int {
    tip_rel = 0,
    rem_nom = 1,
    rem_log = 2,
    rem_nro = 3,
    rem_cpl = 4,
    rem_brr = 5,
    rem_cid = 6,
    rem_cep = 7,
    rem_uf = 8,
    rem_pais = 9,
    des_nom = 10,
    des_log = 11,
    des_nro = 12,
    des_cpl = 13,
    des_brr = 14,
    des_cid = 15,
    des_uf = 16,
    des_cep = 17,
    des_pais = 18,
    ect_reg = 19,
    ect_ARD = 20,
    ect_sigep = 21,
    ect_adc = 22,
    ect_vdc = 23,
    ect_acb = 24,
    vol_pes = 25,
    vol_obs1 = 26,
    vol_obs2 = 27,
    vol_obs3 = 28,
    vol_pos = 29,
    vol_qtd = 30,
    not_ser = 31,
    not_num = 32,
    not_vlr = 33,
    ctt_nro = 34,
    ctt_car = 35,
    ctt_adm = 36,
    ctt_der = 37,
    ctt_cbo = 38,
    lot_nom = 39,
    nom_acf = 40,
    ser_dsc = 41,
    lumo = 42,
    nomechancela = 43,
    exe_ver = 44,
    vol_dim = 45,
    vol_dim2 = 46,
    vol_dim3 = 47,
    conteudo = 48,
    cto_sms = 49,
    des_tel = 50,
    des_eml = 51,
    urlsirk = 52,
    EtqSigla = 53,
    Italico = 54,
    MP = 55,
    dta_ar = 56,
    ect_srv = 57,
    usr_logo = 58,
    CepNet = 59,
    des_acd = 60,
    plp_num = 61,
    AnoContrato = 62,
    SimboloRemessa = 63,
    mlivre = 64,
    mlivre_conteudo = 65,
    mlivre_quantidade = 66,
    mlivre_des_nick_email = 67,
    ImpPDF = 68,
    mlivre_sku = 69,
    sigla_AD = 70,
    tipo_oper = 71,
    disc_total_qntd = 212,
    disc_total_valor = 213,
    disc_total_peso = 214,
    rem_doc = 215,
    des_doc = 216,
    datamatrix = 217,
    rem_tel = 218,
    ent_viz = 219,
    nro_viz = 220,
    nro_pedido = 221,
    img_chancela = 222,
    protocolo_autorizacao = 223,
    data_notafiscal = 224,
    chave_acesso = 225,
    rem_ie = 226,
    obs_notafiscal = 227,
    cod_rast = 228,
    NroEtq = 229,
    sto_mcu = 230,
    rfxidx = 231,
};

inline constexpr int ContentItemCount = 35;
// N from 1 to 35.
constexpr int discQuantity(int n) {
    return 72 + 4 * (n - 1);
}
constexpr int discDescription(int n) {
    return discQuantity(n) + 1;
}
constexpr int discValue(int n) {
    return discQuantity(n) + 2;
}
constexpr int discWeight(int n) {
    return discQuantity(n) + 3;
}
} // namespace pf

} // namespace klb
