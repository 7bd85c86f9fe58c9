#include "layouts/SharedFillRules.h"

#include "layouts/FillText.h"
#include "layouts/SignatureImage.h"

#include "report/DisplayFormats.h"
#include "report/ReportObject.h"
#include "settings/Settings.h"

#include <QRegularExpression>

namespace klb::fill {

namespace {

// These services may be opened by the post office for inspection.
bool mayBeOpened(const FillCall& call) {
    static const QStringList serviceCodes = {QStringLiteral("14770"), QStringLiteral("14761"),
                                             QStringLiteral("14591"), QStringLiteral("14575"),
                                             QStringLiteral("14753"), QStringLiteral("14745")};
    if (call.field("ser_dsc").contains(QStringLiteral("Impresso")))
        return true;
    const QString service = call.field("ect_srv");
    for (const QString& code : serviceCodes) {
        if (service.contains(code))
            return true;
    }
    return false;
}

// The invoice number takes the observation's place when the box asks for it and there is one.
bool printsInvoiceNumber(const FillCall& call) {
    return call.labels().invoiceBarcodeOnDeclaration && !call.fieldEmpty("not_num");
}

// Indicia pictures are the catalogue's ".jpg" symbols; the service symbols are ".png".
bool hasIndicia(const FillCall& call) {
    return call.field("SimboloRemessa").contains(QStringLiteral(".jpg"));
}

bool withoutContract(const FillCall& call) {
    return call.field("ctt_cbo") == QStringLiteral("0");
}

} // namespace

RuleAction visibleWhenSymbolIs(const QString& symbolFile) {
    return [symbolFile](FillCall& call) {
        call.visibleIff(call.field("SimboloRemessa") == symbolFile);
    };
}

void etqSiglaVisibility(FillCall& call) {
    call.visibleIff(call.field("EtqSigla") != QStringLiteral("*"));
}

void chancelaContratoVisibility(FillCall& call) {
    call.visibleIff(hasIndicia(call) && !call.fieldBlank("ctt_nro"));
}

void indiciaTextVisibility(FillCall& call) {
    const bool needsContract = call.name() == QStringLiteral("lblcontrato");
    call.visibleIff(hasIndicia(call) && !(needsContract && call.fieldBlank("ctt_nro")));
}

void clearIndiciaWithoutTexts(FillCall& call) {
    if (!hasIndicia(call))
        return;
    static const QStringList texts = {QStringLiteral("chancelacontrato"),
                                      QStringLiteral("lblcontrato"),
                                      QStringLiteral("nomechancela")};
    for (const QString& text : texts) {
        if (call.templateHasText(text))
            return;
    }
    call.clearPicture();
}

void imprimeDataVisibility(FillCall& call) {
    call.visibleIff(call.labels().printDate);
}

void imprimePesoVisibility(FillCall& call) {
    call.visibleIff(call.labels().printWeight);
}

void codRastVisibility(FillCall& call) {
    call.visibleIff(!call.fieldEmpty("cod_rast"));
}

void fechamento(FillCall& call) {
    call.object().setVisible(false);
    call.setText(QStringLiteral("Fechamento Autorizado. Pode Ser Aberto Pelos Correios"));
    if (!call.labels().omitMayBeOpened && mayBeOpened(call))
        call.object().setVisible(true);
}

void numberingVisibility(FillCall& call) {
    call.visibleIff(call.labels().numberRecords);
}

// Visibility stays on an object from one record to the next, so both service objects decide it
// for every record: in a job that mixes records with and without a contract the italic name and
// the code line must never print together. With a contract the template decides which of the
// two carries the name (the one it shows).
void serviceItalic(FillCall& call) {
    if (withoutContract(call))
        call.clearLines();
    else
        call.setText(call.field("ser_dsc"));
    call.visibleIff(!withoutContract(call) && call.object().templateVisible());
}

RuleAction serviceLabel(std::function<void(ReportObject&)> styleCodeLine) {
    return [styleCodeLine = std::move(styleCodeLine)](FillCall& call) {
        if (withoutContract(call)) {
            styleCodeLine(call.object());
            call.setText(call.field("ect_srv") + " - " + call.field("ser_dsc"));
        } else {
            call.setText(call.field("ser_dsc"));
        }
        // With a contract the template decides: hidden where an italic name carries it.
        call.visibleIff(withoutContract(call) || call.object().templateVisible());
        if (utf8Length(call.trimmedField("ser_dsc")) >= 12)
            call.object().setFontSize(9);
        else
            call.moveDown(5);
    };
}

void visibleWhenFieldOfSameName(FillCall& call) {
    call.visibleIff(!call.fieldEmpty(call.name().toLatin1().constData()));
}

void nroNfeObs(FillCall& call) {
    call.setText(printsInvoiceNumber(call)
                     ? QStringLiteral("Nº Nota Fiscal: ") + call.field("not_num")
                     : QStringLiteral("Observação"));
}

void nroNfeObsPequeno(FillCall& call) {
    call.setText(printsInvoiceNumber(call) ? call.field("not_num") : QStringLiteral("Observação"));
}

void txtObsVisibility(FillCall& call) {
    call.visibleIff(!printsInvoiceNumber(call));
}

void codBarDecCont(FillCall& call) {
    call.visibleIff(printsInvoiceNumber(call));
}

void thirdCopyMark(FillCall& call) {
    call.visibleIff(call.field("SimboloRemessa").contains(QStringLiteral("3v.png")));
}

void contentItemList(FillCall& call) {
    static const QRegularExpression itemField(QStringLiteral("\\[disc_(?:qntd|cont|valor)_(\\d+)"));
    call.keepLinesIf([&call](const QString& line) {
        const QRegularExpressionMatch match = itemField.match(line);
        if (!match.hasMatch())
            return true;
        const QByteArray n = match.captured(1).toLatin1();
        for (const char* field : {"disc_qntd_", "disc_cont_", "disc_valor_"})
            if (!call.fieldBlank((field + n).constData()))
                return true;
        return false;
    });
}

void signaturePicture(FillCall& call) {
    call.clearPicture();
    call.load(signatureImagePath());
}

QString streetComplementDistrict(const FillCall& call) {
    const QString street = call.field("des_log");
    if (!call.fieldEmpty("des_cpl"))
        return street + " " + call.field("des_cpl") + " - " + call.field("des_brr");
    return street + " " + call.field("des_brr");
}

QString cepParts(const FillCall& call, const QString& separator) {
    // Split the CEP's eight digits, not the value as written: "13010-011" must not split
    // inside its own hyphen.
    const QString cep = cepDigits(call.field("des_cep"));
    return utf8Left(cep, 5) + separator + utf8Mid(cep, 5, 3);
}

} // namespace klb::fill
