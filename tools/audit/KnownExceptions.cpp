#include "tools/audit/KnownExceptions.h"

#include "tools/audit/WholeMatch.h"

namespace klb::audit {

namespace {

// The label templates of tools/templates/make_labels.py (every family but the return receipts,
// the DANFEs and the declarations).
constexpr const char* LabelTemplates =
    "Zebra.*|Ect.*|ECT.*|CartaRegistrada.*|Lumo.*|Enderecamento.*|EntregaVizinho.*";

// Fields of the address blocks, for the field-whole findings that go with a cut address.
#define ADDRESSEE_FIELDS "des_(nom|log|nro|cpl|brr|cid|cep)"
#define SENDER_FIELDS "rem_(nom|log|nro|cpl|brr|cid|cep)"

// What the templates cannot reach when several fields are at their length limits at once, each
// with its measure. Only the worst-case records use these: the test prints' own records and
// each field alone at its limit must print whole with no exception. Keep it short: an entry
// here is a document that loses text on a real record. The first entry that matches a finding
// covers it, so the narrower entries come first.
const std::vector<KnownException> exceptions = {
    // Records with every field at its length limit at once, on the label blocks.
    {"text-fit|field-whole", LabelTemplates,
     "txtDestinatario|txtNomeDest|txtendereco|" ADDRESSEE_FIELDS,
     "a 50-character name, attention line, street with number and complement (88 characters) "
     "and district need 9-11 lines of the addressee's 8 pt minimum across a label and 14 "
     "(46 mm) in the 43 mm beside the CEP bars of the 6-up cells; the blocks give five to "
     "nine (10x15 and 4-up 17-19 mm, 10x10 17 mm across, 6-up 30 mm beside the bars, "
     "hand-addressing 33-40 mm beside the bars)"},
    {"text-fit|field-whole", LabelTemplates, "txtEndRem|txtRemetente|" SENDER_FIELDS,
     "the sender's street line at its limits (street, number, complement, district: 172 mm at "
     "6 pt) needs three lines with the CEP line; the sender rows of the 10x10, 6-up and 4-up "
     "blocks (and Lumo's 6-up) hold two"},
    {"text-fit|field-whole", LabelTemplates, "ObsDest|vol_obs.",
     "three 80-character observations, the posting agency and the date need 22-30 mm of 6-7 "
     "pt; the observation column beside the CEP bars is 15-18 mm on the 10x15 and the 4-up "
     "(six lines, what the test prints need) and 12.5 mm on the 10x10 (five lines)"},
    // Forms (tools/templates_forms/make_forms.py) and the forms' halves of the models above.
    {"text-fit|field-whole",
     "MiniDanfeIntegrado.*|ARe3xFolhaIntegrado|ARIntegrado|ARDigitalIntegrado.Digitos|"
     "DeclaracaoConteudoIntegrado.*",
     "txtDestinatario|txtEndRem|txtCepDest|ObsDest|txtNomRem|" ADDRESSEE_FIELDS "|" SENDER_FIELDS
     "|vol_obs.",
     "the worst-case record on a label that shares its page with a form: the addressee's "
     "column beside the 40 x 18 mm CEP bars is 34-68 mm wide, and 50-character names, "
     "streets, districts and cities need two to three times the lines of 6-7 pt it has"},
    {"text-fit|field-whole", "AR.*",
     "txtRemetenteAR|txtDestinatario1|" ADDRESSEE_FIELDS "|" SENDER_FIELDS,
     "the return address (and the digital and electronic cards' addressee with its CEP line) "
     "at the length limits needs five to seven lines of 6 pt (14.6-27 mm); the card's left "
     "column keeps 9-13 mm for the return address under the addressee and the tracking bars, "
     "and 20.6-23.7 mm for the addressee"},
    {"text-fit|field-whole", "DeclaracaoConteudoIntegrado4Folha",
     "txtDecRemetente2|txtDecDestinatario2|" ADDRESSEE_FIELDS "|" SENDER_FIELDS,
     "street, number, complement and district at their limits need three lines of 6 pt "
     "(7.4 mm); the declaration under a 4-up label gives the address two 2.5 mm rows (a "
     "third would take the observation box's last 5 mm)"},
    {"text-fit|field-whole",
     "DeclaracaoConteudoIntegrado4Folha|DeclaracaoConteudoIntegradoMercadoLivre",
     "txtObsDec|vol_obs.",
     "the legal warning and three 80-character observations need 19.6 mm at 6 pt on the "
     "94 mm declaration under a 4-up label and 9.7 mm across the Mercado Livre sheet; under "
     "the label, the parties, the items and the legal text these keep 13.5 and 7.5 mm"},
    // The declaration halves of the label-generated combined models at the length limits.
    {"text-fit|field-whole",
     "EctCtd4xFolha|EctCtt10x15|EctCttCarta(15)?|ZebraMercadoEnviosConteudos",
     "txtRemDecl|txtDesDecl|TxtObs|" ADDRESSEE_FIELDS "|" SENDER_FIELDS "|vol_obs.",
     "the parties' name, address and city lines of the declaration beside or under the label "
     "at the length limits need 10-31 mm of height in boxes of 10-15 mm"},
    // Item lists with every item at its longest description: a record with that many long
    // items at once; a long item alone wraps under itself and prints whole.
    {"text-fit", "EctCtt10x15|ZebraMercadoEnviosConteudos", "txtCttItens",
     "five items at their longest (three 90-character descriptions take two lines each) need "
     "eight lines, 19.9 mm of 6 pt; the list has six, 15.1 mm, under the label's 2D symbol, "
     "bars, address and the 9.5 mm of the neighbour shift, above the totals, the declaration "
     "text and the signature"},
    {"text-fit", "MiniDanfeIntegradoItens10x15|MiniDanfeIntegradoItens4xFolha", "txtItens",
     "eight items at their longest (four 90-character descriptions take two lines each) need "
     "twelve lines, 29.4-29.9 mm of 6 pt; the DANFE strip under the label (54 mm: title, key "
     "bars, protocol, issuer and recipient) leaves the list eight, 20.5-20.8 mm"},
};

#undef ADDRESSEE_FIELDS
#undef SENDER_FIELDS

} // namespace

const std::vector<KnownException>& knownExceptions() {
    return exceptions;
}

const KnownException* exceptionFor(const Finding& finding) {
    for (const KnownException& exception : exceptions)
        if (matchesWhole(exception.ruleId, finding.ruleId) &&
            matchesWhole(exception.templates, finding.templateName) &&
            matchesWhole(exception.objects, finding.object))
            return &exception;
    return nullptr;
}

} // namespace klb::audit
