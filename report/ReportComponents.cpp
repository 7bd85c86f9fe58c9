/*
 * Holds the known component names with their progress, copies and modify-prepared settings, and a
 * factory that builds a Report and applies the matching row. An unknown name still yields a Report
 * with the class defaults.
 */
#include "report/ReportComponents.h"

#include "report/Report.h"

namespace klb {

const QList<ReportComponentSettings>& reportComponentSettings() {
    static const QList<ReportComponentSettings> settings{
        {QStringLiteral("Zebra"), false, 0, true},
        {QStringLiteral("ZebraLogo"), true, 0, true},
        {QStringLiteral("ECT4Folha"), true, 1, true},
        {QStringLiteral("ECT6Folha"), true, 0, true},
        {QStringLiteral("Lumo"), false, 0, true},
        {QStringLiteral("Lumo4Folha"), false, 0, true},
        {QStringLiteral("Lumo6Folha"), false, 0, true},
        {QStringLiteral("AR"), false, 0, true},
        {QStringLiteral("ARCompacto"), false, 0, true},
        {QStringLiteral("ARIntegrado"), false, 0, true},
        {QStringLiteral("ARDataMatrix"), false, 0, true},
        {QStringLiteral("DiscConteudo"), true, 0, false},
    };
    return settings;
}

std::unique_ptr<Report> createReportComponent(const QString& name) {
    auto report = std::make_unique<Report>(name);
    // The comparison is case-sensitive and the loop does not stop at a match; each name appears
    // once in the table, so at most one row applies.
    for (const ReportComponentSettings& s : reportComponentSettings()) {
        if (s.name != name)
            continue;
        report->setShowProgress(s.showProgress);
        report->setDefaultCopies(s.defaultCopies);
        report->setModifyPrepared(s.modifyPrepared);
    }
    return report;
}

} // namespace klb
