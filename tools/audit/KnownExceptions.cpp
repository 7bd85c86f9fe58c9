#include "KnownExceptions.h"

#include <QRegularExpression>

namespace klb::audit {

namespace {

// The label templates of tools/templates/make_labels.py (every family but the return receipts,
// the DANFEs and the declarations).
constexpr const char* LabelTemplates =
    "Zebra.*|Ect.*|ECT.*|CartaRegistrada.*|Lumo.*|Enderecamento.*|EntregaVizinho.*";

// What the templates cannot reach yet, each with its reason. Keep it short: an entry here is a
// document that is not post-office ready. The first entry that matches a finding covers it, so
// the narrower entries come first.
const std::vector<KnownException> exceptions = {
    // Labels (tools/templates/make_labels.py).
    {"text-fit", "ECT6Folha|CartaRegistrada6xFolha", "txtDestinatario",
     "the 6-up cell is 84.67 mm tall: beside the 40 x 18 mm CEP bars the address column is 43 mm "
     "wide and 17 mm (under the 21.5 mm 2D box) or 20 mm (letters) tall, five or six lines of "
     "the 8 pt minimum; a 50-character attention line (the test prints') wraps into three lines "
     "there and the address needs seven (23 mm), the worst-case record nine or more"},
    {"tracking-size|label-2d-size|cep-size", "EctCtt10x15|ZebraMercadoEnviosConteudos",
     "BarObjeto|DataMatrix|BarDest",
     "the 10x15 page holds the 10x10 label (75 mm with the 9.5 mm neighbour shift) over a "
     "5-line content declaration of 62.8 mm whose parties print six lines each at 6 pt: the "
     "tracking bars are 78 x 14 mm, the 2D symbol 3 dots a module (15.8 mm in an 18 mm box) "
     "and the CEP bars, under the addressee's four lines across the label, 39.5 x 14.5 mm"},
    {"label-2d-size", "ZebraLogoATM|ZebraLogoNovoModeloATM", "DataMatrix",
     "the pre-posting labels put a QR code in the 2D box (25 mm frame, [S]): 49 modules at 3 "
     "dots of 203 dpi are 18.4 mm, and 4 dots (24.5 mm) leave no clear zone in the frame"},
    {"service-name", "CartaRegistrada.*", "lblservico",
     "record 5 of the letters' test print has service 14591, which the main table of the "
     "service catalogue does not list (its \"Mala Direta Basica\" row has 14575, 14745, 14753, "
     "14761 but not 14591 or 14770; only the long-name table knows them): the record has no "
     "service name to print"},
    // Records with every field at its length limit at once, on the label blocks.
    {"text-fit", LabelTemplates, "txtDestinatario|txtNomeDest|txtendereco",
     "a 50-character name, attention line, street with number and complement (88 characters) "
     "and district need 9-11 lines of the addressee's 8 pt minimum (beside the CEP bars 4 mm "
     "more); the blocks give four to six (10x15 and 4-up 17-19 mm, 10x10 25 mm and 6-up 17-20 "
     "mm beside the bars, hand-addressing 33-40 mm beside the bars)"},
    {"text-fit", LabelTemplates, "txtEndRem|txtRemetente",
     "the sender's street line at its limits (street, number, complement, district: 172 mm at "
     "6 pt) needs three lines with the CEP line; the sender rows of the 10x10, 6-up and 4-up "
     "blocks (and Lumo's 6-up) hold two, so the street is cut rather than the CEP line lost"},
    {"text-fit", LabelTemplates, "txtCepDest",
     "a 50-character city with its UF needs 68 mm at 6 pt; beside or under the CEP bars of the "
     "10x10, 6-up and 4-up blocks the line is 25-43 mm (the 10x15 line holds it)"},
    {"text-fit", LabelTemplates, "ObsDest",
     "three 80-character observations, the posting agency and the date need 22-30 mm of 6-7 "
     "pt; the observation column beside the CEP bars is 15-18 mm (10x15, 4-up; six lines, what "
     "the test prints need) and the 10x10 band under the sender 9.4 mm"},
    // Forms (tools/templates_forms/make_forms.py) and the forms' halves of the models above.
    // Labels that share their page with a DANFE: where the page leaves the label less than
    // the 80 mm of the official layout.
    {"tracking-size|cep-size|label-2d-size", "MiniDanfeIntegrado10x10",
     "CodBarObjeto|BarDest|DataMatrix",
     "the 100 mm label keeps 37 mm for the DANFE strip (key bars, key, protocol, issuer, "
     "invoice and addressee at 6 pt); of the 63 mm left the addressee's four lines across the "
     "label (10.4 mm with the title's 4 mm), the receiver's line (3.2 mm) and the CEP, city and "
     "sender beside the CEP bars (11.3 mm) take 29.5 mm: the 2D symbol is drawn at 3 dots a "
     "module (0.375 mm, 15.8 mm; the 0.35 mm minimum holds), the tracking bars 78 x 10 mm and "
     "the CEP bars 39.5 x 11.3 mm"},
    {"tracking-size|cep-size|label-2d-size", "MiniDanfeIntegradoItens4xFolha",
     "CodBarObjeto|BarDest|DataMatrix",
     "the 4-up cell (138.1 mm) holds the DANFE with eight item rows (59.6 mm) and the 9.5 mm "
     "the neighbour box moves the addressee by: the label keeps 65.5 mm, and with the "
     "addressee's four lines across the label the 2D symbol is drawn at 3 dots a module "
     "(17.8 mm on the 600 dpi laser), the tracking bars 79.2 x 12.1 mm and the CEP bars "
     "40.1 x 11.7 mm"},
    {"text-fit", "MiniDanfeIntegrado10x10|MiniDanfeIntegradoItens4xFolha", "TitRem",
     "beside CEP bars of 11.3-11.7 mm the sender has its caption and name on one line of 6 pt "
     "(46.8 mm) over its street and CEP lines: a 50-character name needs 77.8 mm; a second "
     "line for it would take 2.5 mm from the addressee's four lines"},
    {"tracking-size|cep-size|label-2d-size", "MiniDanfeIntegrado6xFolha",
     "CodBarObjeto|BarDest|DataMatrix",
     "the 6-up cell (84.7 mm) holds a 37 mm DANFE strip: in the 47.5 mm left the 78 mm "
     "tracking bars cannot have a row of their own under the 2D symbol, so they sit beside "
     "it, 52.8 mm wide (0.34 mm modules) and 9.5 mm tall; the 2D symbol is drawn at 3 dots a "
     "module (17.8 mm on the 600 dpi laser) so that the addressee's four lines (10.7 mm) and "
     "the sender's two fit; the CEP bars beside the addressee are 33.4 x 10.4 mm"},
    {"text-fit", "MiniDanfeIntegrado10x10", "txtNF",
     "the thermal handler's five invoice lines (NF, PLP, order, volume, weight) need 12.4 mm "
     "at 6 pt; beside the 18 mm 2D symbol the column keeps 7.4 mm for them beside the "
     "contract and the service"},
    {"text-fit",
     "MiniDanfeIntegrado.*|ARe3xFolhaIntegrado|ARIntegrado|ARDigitalIntegrado.Digitos|"
     "DeclaracaoConteudoIntegrado.*",
     "txtDestinatario|txtEndRem|txtCepDest|ObsDest|txtNomRem",
     "the worst-case record on a label that shares its page with a form: the addressee's "
     "column beside the 40 x 18 mm CEP bars is 34-68 mm wide, and 50-character names, "
     "streets, districts and cities need two to three times the lines of 6-7 pt it has; "
     "each field alone fits"},
    // Records with every field at its length limit at once: the forms.
    {"text-fit", "AR.*", "txtRemetenteAR|txtDestinatario1",
     "the return address (and the digital and electronic cards' addressee with its CEP line) "
     "at the length limits needs five to seven lines of 6 pt (14.6-27 mm); the card's left "
     "column keeps 9-13 mm for the return address under the addressee and the tracking bars, "
     "and 20.6-23.7 mm for the addressee"},
    {"text-fit", "DeclaracaoConteudoIntegrado4Folha", "txtDecRemetente2|txtDecDestinatario2",
     "street, number, complement and district at their limits need three lines of 6 pt "
     "(7.4 mm); the declaration under a 4-up label gives the address two 2.5 mm rows (a "
     "third would take the observation box's last 5 mm)"},
    {"text-fit", "DeclaracaoConteudoIntegrado4Folha|DeclaracaoConteudoIntegradoMercadoLivre",
     "txtObsDec",
     "the legal warning and three 80-character observations need 19.6 mm at 6 pt on the "
     "94 mm declaration under a 4-up label and 9.7 mm across the Mercado Livre sheet; under "
     "the label, the parties, the items and the legal text these keep 13.5 and 7.5 mm"},
    // The test prints' own records (--samples).
    {"text-fit", "DeclaracaoConteudoZebra|DeclaracaoConteudoIntegrado4Folha", "txtCtt01",
     "the test print's second record has a 141-character item: at 6 pt, the compact "
     "declarations' minimum, it needs three lines (7.3-7.4 mm) in the 58-60 mm content column, "
     "whose 5 mm rows hold two; three-line rows would take 12 mm from the observation box, "
     "which the legal warning and three 80-character observations already fill on the 10x15 "
     "(21.1 mm) and overflow under the 4-up label (14.5 mm)"},
    {"text-fit", "MiniDanfe(Integrado)?Itens.*", "txtItem..",
     "a 90-character item description needs 89 mm at 6 pt, the DANFE's minimum; the item "
     "rows hold one line each (20, 16, 10 or 8 of them) and are 63-66 mm wide"},
    // The declaration halves of the label-generated combined models at the length limits.
    {"text-fit", "EctCtd4xFolha|EctCtt10x15|EctCttCarta(15)?|ZebraMercadoEnviosConteudos",
     "txtCidade|txtCt[dt]..|txtRemDecl|txtDesDecl|TxtObs",
     "the declaration beside or under the label at the length limits: a 90-character item "
     "needs 89-104 mm of one line at 6 pt where the item rows are 47-60 mm wide and one line "
     "tall; a 50-character city needs 65-76 mm in the 26-38 mm place-and-date line; the "
     "parties' name, address and city lines need 10-31 mm of height in boxes of 10-15 mm"},
};

bool matchesWhole(const char* pattern, const QString& text) {
    const QRegularExpression expression(
        QRegularExpression::anchoredPattern(QString::fromUtf8(pattern)));
    return expression.match(text).hasMatch();
}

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
