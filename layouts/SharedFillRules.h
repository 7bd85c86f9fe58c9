#pragma once

#include "layouts/FillRules.h"

namespace klb::fill {

// Rule actions that several handlers share, named as the rule tables name them.

// The four service symbol pictures ("economico", "expressa", "standard", "premium" in any case):
// each is shown only when the record's symbol file is its own, so at most one is printed.
RuleAction visibleWhenSymbolIs(const QString& symbolFile);

void etqSiglaVisibility(FillCall& call); // txtEtqSigla
// chancelacontrato: the contract line of the indicia, shown over an indicia picture when the
// record has a contract (without one the line would print empty or as a bare "/year-DR").
void chancelaContratoVisibility(FillCall& call);
// The texts printed over a letter's indicia picture: without the picture (indicia option off)
// they would print as loose words in an empty box; the contract line also needs a contract.
void indiciaTextVisibility(FillCall& call);
// SimboloRemessa holding an indicia picture: cleared when the template prints none of the
// indicia texts, since the bare outline would say nothing the post office can check.
void clearIndiciaWithoutTexts(FillCall& call);
inline const QStringList& indiciaTexts() {
    static const QStringList names = {QStringLiteral("lblcontrato"), QStringLiteral("nomechancela"),
                                      QStringLiteral("lblcorreios"), QStringLiteral("LogoPequeno")};
    return names;
}
void imprimeDataVisibility(FillCall& call); // txtData and the declaration's date line
void imprimePesoVisibility(FillCall& call); // txtPeso
void codRastVisibility(FillCall& call);     // CodRast
void fechamento(FillCall& call);            // Fechamento
void numberingVisibility(FillCall& call);   // "NroEtq" objects
// lblServicoItalico: the description, shown only for a record with a contract.
void serviceItalic(FillCall& call);

// lblservico of the label families: with `ctt_cbo` "0" the service code goes before the
// description and the object is shown, in the family's own style for that line; with a
// contract it shows the description and is visible as the template has it (hidden beside an
// italic name). Then a description of 12 or more characters gets font size 9 and a shorter one
// moves down 5.
RuleAction serviceLabel(std::function<void(ReportObject&)> styleCodeLine);
void visibleWhenFieldOfSameName(FillCall& call); // mlivre_sku, mlivre_quantidade, ...

// The invoice number / observation trio of the content declarations.
void nroNfeObs(FillCall& call);        // txtNroNfeObs
void nroNfeObsPequeno(FillCall& call); // txtNroNfeObsPequeno
void txtObsVisibility(FillCall& call); // TxtObs
void codBarDecCont(FillCall& call);    // CodBarDecCont

void signaturePicture(FillCall& call); // PicAssinatura

// txtCttItens: the goods of the declaration beside a 10x15 label as one text, a template line
// per item; the lines of the items the record leaves empty are dropped, so that the list
// closes up and shows no bare item numbers.
void contentItemList(FillCall& call);

// txtTerceiraVia: the third copy of a label (a symbol file ending "3v.png") says so.
void thirdCopyMark(FillCall& call);

// The address line shared by the newer label models: street, complement and district.
QString streetComplementDistrict(const FillCall& call);

// First five and then the sixth to eighth characters of `des_cep` around a separator.
QString cepParts(const FillCall& call, const QString& separator);

inline const QStringList& mercadoLivreFields() {
    static const QStringList names = {QStringLiteral("mlivre_sku"),
                                      QStringLiteral("mlivre_quantidade"),
                                      QStringLiteral("mlivre_des_nick_email")};
    return names;
}

} // namespace klb::fill
