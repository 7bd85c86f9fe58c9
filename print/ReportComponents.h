#pragma once

#include "report/Report.h"
#include "report/ReportDataSource.h"
#include "report/SdfDataSet.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace klb {

// The report components every print job loads its template into.
enum class Component {
    Zebra,
    ZebraLogo,
    ECT4Folha,
    ECT6Folha,
    Lumo,
    Lumo4Folha,
    Lumo6Folha,
    AR,
    ARCompacto,
    ARIntegrado,
    ARDataMatrix,
    DiscConteudo,
};
inline constexpr int ComponentCount = 12;

QString componentName(Component component);

// The twelve report components with their settings, the record set SdfDataSet1 over
// ImpKlb.csv and the data source frDBDataSet1 that hands it to all of them. One set exists per
// program: every job shares it. The program binds the fill handlers of the label layouts with
// report(...).setFillHandler(...); handlers read the current record from dataSet().
class ReportComponents {
public:
    ReportComponents();
    ReportComponents(const ReportComponents&) = delete;
    ReportComponents& operator=(const ReportComponents&) = delete;

    Report& report(Component component) { return *reports_[std::size_t(component)]; }
    // The component of that name; nullptr when there is none.
    Report* find(const QString& name);

    SdfDataSet& dataSet() { return dataSet_; }
    ReportDataSource& dataSource() { return dataSource_; }

private:
    SdfDataSet dataSet_;
    ReportDataSource dataSource_;
    std::array<std::unique_ptr<Report>, ComponentCount> reports_;
};

} // namespace klb
