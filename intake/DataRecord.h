#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <vector>

namespace klb {

// The elements of a data-file record that the reader looks at. Any other element is ignored.
// The 35 content items disc_conteudo_1 to disc_conteudo_35 follow the named ones.
namespace el {
enum Element : int {
    tip_rel,
    rem_nom,
    rem_log,
    rem_nro,
    rem_cpl,
    rem_brr,
    rem_cid,
    rem_cep,
    rem_uf,
    rem_pais,
    rem_tel,
    rem_doc,
    rem_ie,
    des_nom,
    des_log,
    des_nro,
    des_cpl,
    des_brr,
    des_cid,
    des_uf,
    des_cep,
    des_pais,
    des_tel,
    des_doc,
    des_acd,
    ect_reg,
    ect_ARD,
    ect_sigep,
    ect_vdc,
    ect_acb,
    ect_adc,
    ect_srv,
    vol_pes,
    vol_obs1,
    vol_obs2,
    vol_obs3,
    vol_pos,
    vol_qtd,
    not_ser,
    not_num,
    not_vlr,
    data_notafiscal,
    chave_acesso,
    protocolo_autorizacao,
    obs_notafiscal,
    ctt_nro,
    ctt_car,
    ctt_adm,
    ctt_der,
    ctt_ano,
    lot_nom,
    nom_acf,
    tar_LUMO,
    nomechancela,
    exe_ver,
    conteudo,
    usr_logo,
    plp_num,
    sigla_AD,
    cod_rast,
    sto_mcu,
    rfxidx,
    nro_viz,
    nro_pedido,
    EtqSigla,
    dta_ar,
    ent_viz,
    mlivre,
    mlivre_conteudo,
    mlivre_quantidade,
    mlivre_des_nick_email,
    mlivre_sku,
    aut_key,
    disc_conteudo_1,
    ElementCount = disc_conteudo_1 + 35
};
} // namespace el

// Element name in the data file ("tip_rel", ..., "disc_conteudo_35").
QString dataElementName(int element);

// Element number of a name (case-sensitive), or -1 for an element the reader ignores.
int dataElementIndex(QStringView name);

// One record of a data file as read: the text content of the first occurrence of every known
// element. All texts share one buffer, so ten thousand records stay small in memory.
class DataRecord {
public:
    bool has(int element) const { return spans_[element].offset >= 0; }
    // Text content exactly as in the file (entities resolved), empty when absent.
    QStringView raw(int element) const;
    // The trimmed text, or the element's default when it is absent or blank.
    QString value(int element) const;
    // The same text without a copy: it refers to the record's buffer, so it is only for use
    // while the record lives and is not changed.
    QString borrowedValue(int element) const;
    // The raw text without the blanks around it.
    QStringView trimmedRaw(int element) const;

    // Building: begin an element, append its text pieces, end it.
    void beginElement(int element);
    void appendText(QStringView text) { buffer_.append(text); }
    void endElement(int element);
    void reserve(qsizetype characters) { buffer_.reserve(characters); }
    qsizetype textSize() const { return buffer_.size(); }
    // Gives back what the buffer reserved beyond the record's text, when that is worth a copy.
    void squeeze() {
        if (buffer_.capacity() - buffer_.size() > 256)
            buffer_.squeeze();
    }
    // Sets a whole element at once (tests and generators).
    void set(int element, QStringView text);

private:
    struct Span {
        int offset = -1;
        int length = 0;
    };
    QString buffer_;
    std::array<Span, el::ElementCount> spans_;
};

// Characters with codes up to 32 are what the data files treat as blank.
QStringView trimControl(QStringView text);

} // namespace klb
