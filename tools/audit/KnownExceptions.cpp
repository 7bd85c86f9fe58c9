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
    {"tracking-size|label-2d-size|text-fit", "EctCtt10x15|ZebraMercadoEnviosConteudos",
     "BarObjeto|DataMatrix|txtDestinatario",
     "the 10x15 page holds the 10x10 label (89 mm with the 9.5 mm neighbour shift) over a "
     "5-line content declaration of 58 mm already set at 5-6 pt: the official 18 mm tracking "
     "bars and a 21.5 mm 2D box need 7.5 mm more, and the address beside the CEP bars stays at "
     "6.5 pt in 17.5 mm (four lines; the test prints' attention line needs five)"},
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
    {"text-fit", ".*",
     "txtDestinatario1|txtDestinatarioAR|txtRemetenteAR|txtRemDecl|txtDesDecl|"
     "txtDecRemetente.|txtDecDestinatario.|txtEmitente|txtCidade|AgeStoMcu|txtConteudo|TxtObs|"
     "txtObsDec|txtItem..|txtCtd..|txtCtt..",
     "the worst-case record fills every field to its limit at once (50-character names, "
     "street, district and city, 30-character complement, 80-character observations, "
     "90-character items): a 50-character name alone is 98 mm at 9 pt bold and the sender's "
     "address needs three lines, so no block of the official sizes (and the 18 mm CEP bars) "
     "holds them all; each field alone fits"},
    // A label that shares its page with a DANFE, a declaration or an AR card.
    {"tracking-size|cep-size|quiet-zone|barcode-edge|label-2d-size|outside-paper|overlap|"
     "text-fit",
     "MiniDanfeIntegrado.*|ARe3xFolhaIntegrado|ARIntegrado|ARDigitalIntegrado.Digitos|"
     "DeclaracaoConteudoIntegrado.*",
     ".*",
     "the label shares its page with a second document: the official 80 x 18 mm tracking "
     "and 40 x 18 mm CEP bars, their quiet zones and a 20 mm 2D symbol do not fit beside a "
     "DANFE, a declaration or an AR in the same cell; these combined models are not redrawn "
     "to the label's official sizes yet"},
    {"text-fit", "DeclaracaoConteudoZebra", "",
     "the compact declaration's party captions (\"NOME:\" ...) sit in 2.2 mm rows for a "
     "2.4 mm line of 6 pt; they print whole, 0.2 mm over their row"},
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
