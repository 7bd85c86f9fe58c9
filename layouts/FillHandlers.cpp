#include "layouts/FillHandlers.h"

#include "report/DisplayFormats.h"
#include "report/ReportObject.h"
#include "report/SdfDataSet.h"

#include <QHash>

namespace klb {

FillFunction fillFunctionFor(const QString& componentName) {
    static const QHash<QString, FillFunction> bindings = {
        {"Zebra", ZebraEnterRect},
        {"ECT6Folha", ZebraEnterRect},
        {"ZebraLogo", ECT4FolhaEnterRect},
        {"ECT4Folha", ECT4FolhaEnterRect},
        {"Lumo", LumoEnterRect},
        {"Lumo4Folha", LumoEnterRect},
        {"Lumo6Folha", LumoEnterRect},
        {"AR", AREnterRect},
        {"ARDataMatrix", ARDataMatrixEnterRect},
        {"DiscConteudo", DiscConteudoEnterRect},
    };
    return bindings.value(componentName, nullptr);
}

namespace {

// The CEP bar code carries the CEP's eight digits whatever expression the template gives it:
// templates from the download service still hold "[des_cep]", which a CEP written with its
// hyphen or without its leading zero would put into the bars as written.
void cepBarsCarryTheDigits(const FillContext& context, QStringList& lines, ReportObject& object) {
    if (object.kind() != ObjectKind::Barcode || object.name() != u"BarDest" || !context.records)
        return;
    lines = QStringList{cepDigits(context.records->fieldByName(QLatin1StringView("des_cep")))};
}

} // namespace

Report::FillHandler fillHandlerFor(const QString& componentName, const FillContext& context) {
    const FillFunction function = fillFunctionFor(componentName);
    return [function, context](QStringList& lines, ReportObject& object) {
        if (function)
            function(context, lines, object);
        cepBarsCarryTheDigits(context, lines, object);
    };
}

} // namespace klb
