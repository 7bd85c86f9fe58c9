#include "print/ReportComponents.h"

#include "intake/PrintRecord.h"
#include "report/ReportComponents.h"

namespace klb {

namespace {

constexpr const char* names[ComponentCount] = {
    "Zebra",      "ZebraLogo", "ECT4Folha",  "ECT6Folha",   "Lumo",         "Lumo4Folha",
    "Lumo6Folha", "AR",        "ARCompacto", "ARIntegrado", "ARDataMatrix", "DiscConteudo"};

} // namespace

QString componentName(Component component) {
    return QString::fromLatin1(names[std::size_t(component)]);
}

ReportComponents::ReportComponents() : dataSet_(printRecordFieldNames()), dataSource_(&dataSet_) {
    for (int index = 0; index < ComponentCount; ++index) {
        // The engine knows each component's settings by its name.
        auto report = createReportComponent(QString::fromLatin1(names[index]));
        report->setDataSource(&dataSource_);
        reports_[std::size_t(index)] = std::move(report);
    }
}

Report* ReportComponents::find(const QString& name) {
    for (auto& report : reports_)
        if (report->name() == name)
            return report.get();
    return nullptr;
}

} // namespace klb
