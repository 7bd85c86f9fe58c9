#include "print/ReportComponents.h"

#include "intake/PrintRecord.h"
#include "report/ReportComponents.h"

namespace klb {

// The engine's list of components (reportComponentSettings) holds the names; the enum
// Component follows its order.
QString componentName(Component component) {
    return reportComponentSettings().at(qsizetype(component)).name;
}

ReportComponents::ReportComponents() : dataSet_(printRecordFieldNames()), dataSource_(&dataSet_) {
    for (int index = 0; index < ComponentCount; ++index) {
        // The engine knows each component's settings by its name.
        auto report = createReportComponent(componentName(Component(index)));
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
