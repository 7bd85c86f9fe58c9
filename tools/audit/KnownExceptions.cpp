#include "KnownExceptions.h"

#include <QRegularExpression>

namespace klb::audit {

namespace {

// What the templates cannot reach yet, each with its reason. Keep it short: an entry here is a
// document that is not post-office ready. The first entry that matches a finding covers it, so
// the narrower entries come first.
const std::vector<KnownException> exceptions = {
    // Where the test prints' own records overflow too.
    {"text-fit",
     "Zebra|ECT6Folha|CartaRegistrada6xFolha|ZebraMercadoLivre|Ect10x10R2|"
     "ECT6FolhaM2R2",
     "txtDestinatario|txtendereco",
     "beside the 40 x 18 mm CEP bars the address column of the 10x10 and 6-up cells is "
     "46.5 mm wide and 12-15 mm tall: an attention line of 50 characters and a long "
     "complement (as in the test prints) need six lines of 7 pt where five fit, so the last "
     "line is cut; a layout with the bars under the address needs the cell's height"},
    // Labels that share their page with a DANFE: where the page leaves the label less than
    // the 80 mm of the official layout.
    {"tracking-size|cep-size", "MiniDanfeIntegrado10x10", "CodBarObjeto|BarDest",
     "the 100 mm label keeps 37 mm for the DANFE strip (key bars, key, protocol, issuer, "
     "invoice and addressee at 6 pt); of the 63 mm left the 2D row takes 26.6 mm, the "
     "receiver's line 3.2 mm and the addressee's column (title, name and three address "
     "lines, CEP and the sender's line) 19.8 mm, which leaves 12.7 mm for the tracking bars; "
     "the CEP bars beside the column are 13.3 mm"},
    {"tracking-size|cep-size", "MiniDanfeIntegradoItens4xFolha", "CodBarObjeto|BarDest",
     "the 4-up cell (138.1 mm) holds the DANFE with ten item rows (64.6 mm) and the 9.5 mm "
     "the neighbour box moves the addressee by: the label keeps 60.5 mm, and after the 2D "
     "row and the addressee's column (as on the integrated 10x10) 10.2 mm of tracking bars "
     "and 13.3 mm of CEP bars"},
    {"tracking-size|cep-size", "MiniDanfeIntegrado6xFolha", "CodBarObjeto|BarDest",
     "the 6-up cell (84.7 mm) holds a 37 mm DANFE strip: in the 47.5 mm left the 78 mm "
     "tracking bars cannot have a row of their own under the 21.5 mm 2D symbol, so they sit "
     "beside it, 53 mm wide (0.34 mm modules) and 9.5 mm tall; the CEP bars beside the "
     "addressee's three lines are 33 x 9.2 mm"},
    {"text-fit", "MiniDanfeIntegrado10x10", "txtNF",
     "the thermal handler's five invoice lines (NF, PLP, order, volume, weight) need 12 mm at "
     "6 pt; the column beside the 2D symbol keeps 8.7 mm for them under the contract and "
     "the service"},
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
    {"text-fit", "MiniDanfe(Integrado)?Itens.*", "txtItem..",
     "a 90-character item description needs 89 mm at 6 pt, the DANFE's minimum; the item "
     "rows hold one line each (20, 16, 10 or 8 of them) and are 63-66 mm wide"},
    // Records with every field at its length limit at once: the labels.
    {"text-fit", ".*",
     "txtNomRem|txtEndRem|txtCepDest|txtDestinatario1?|txtNomeDest|txtendereco|ObsDest|NomAcf|"
     "mlivre_.*|txtRemetente|TitRem",
     "the worst-case record fills every field to its limit at once (50-character names, "
     "street, district and city, 30-character complement, 80-character observations, "
     "90-character items): a 50-character name alone is 98 mm at 9 pt bold and the sender's "
     "address needs three lines, so no block of the official sizes (and the 18 mm CEP bars) "
     "holds them all; each field alone fits"},
    // A label that shares its page with a DANFE, a declaration or an AR card.
    {"tracking-size|cep-size|quiet-zone|barcode-edge|label-2d-size|outside-paper|overlap|"
     "text-fit",
     "EctCtt10x15|ZebraMercadoEnviosConteudos|EctCtd4xFolha|EctCttCarta(15)?", ".*",
     "the label shares its page with a second document: the official 80 x 18 mm tracking "
     "and 40 x 18 mm CEP bars, their quiet zones and a 20 mm 2D symbol do not fit beside a "
     "DANFE, a declaration or an AR in the same cell; these combined models are not redrawn "
     "to the label's official sizes yet"},
    {"cep-size", "Enderecamento6Folha|EntregaVizinho6Folha", "BarDest",
     "the hand-addressing layout on the 6-up cell (84.7 mm) keeps its frame for the counter's "
     "coded label, six address lines and the sender: 18 mm CEP bars leave no room for them"},
    {"overlap", "ECT4xFolhaM2R2|ECT6FolhaM2R2|Ect10x10R2|Ect10x15M2R2|ZebraMercadoLivre",
     "lblServicoItalico / lblservico",
     "a job that mixes records with and without a contract: the handlers show lblservico for "
     "the record without one and never hide it again (visibility persists across records), "
     "so a later record with a contract prints its service in both objects; the fix belongs "
     "to the handlers' shared service rule"},
    {"service-name", "CartaRegistrada.*", "lblservico",
     "the letters' sample service 14591 has no name in the service catalogue: there is "
     "nothing to print"},
    {"text-fit",
     "ECT4Folha|ECT4FolhaMercadoLivre|ECT4xFolhaM2R2|ECT6Folha|ECT6FolhaM2R2|"
     "Ect10x10R2|Ect4xFolha|Ect4xFolhaR2|Zebra|ZebraMercadoLivre|CartaRegistrada.*",
     "chancelacontrato|lblcontrato|lblcorreios|LogoPequeno|rfx_idx|lblservico|"
     "lblServicoItalico|txtContrato|Fechamento|txtNF",
     "the 17-22 mm symbol and centre columns of the 10x10, 6-up and 4-up cells are narrower "
     "than the indicia texts, a 20-digit reverse-logistics index, the service code with the "
     "longest service names and the invoice lines at their limits"},
    {"text-fit", "Lumo.*", "txtLumo|lblRecebimento",
     "our carrier's label: its receipt lines and code line are drawn for 8-10 pt and are not "
     "part of the Correios rules"},
    {"text-fit", "EntregaVizinho6Folha", "TitViz",
     "the neighbour box of the 6-up addressing label is 3.1 mm tall for 3.2 mm of text"},
    {"quiet-zone", "ECT4FolhaMercadoLivre", "DataMatrix",
     "the 4-up Mercado Livre cell has one 2.7 mm band below its sender for five marketplace "
     "fields; their second line reaches into the clear zone of the next cell's 2D symbol"},
    {"label-2d-size", "ZebraLogoATM|ZebraLogoNovoModeloATM", "DataMatrix",
     "the pre-posting labels put a QR code in the 2D box (25 mm frame, [S]): 49 modules at 3 "
     "dots of 203 dpi are 18.4 mm, and 4 dots (24.5 mm) leave no clear zone in the frame"},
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
