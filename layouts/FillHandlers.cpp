#include "FillHandlers.h"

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

Report::FillHandler fillHandlerFor(const QString& componentName, const FillContext& context) {
    const FillFunction function = fillFunctionFor(componentName);
    if (!function)
        return {};
    return [function, context](QStringList& lines, ReportObject& object) {
        function(context, lines, object);
    };
}

} // namespace klb
