#include "ReportComponents.h"

#include "intake/PrintRecord.h"

namespace klb {

namespace {

struct ComponentSettings {
    Component component;
    const char* name;
    bool showProgress;
    int defaultCopies;
};

// The settings each component was made with; DiscConteudo also forbids editing its pages.
constexpr ComponentSettings componentSettings[ComponentCount] = {
    {Component::Zebra, "Zebra", false, 0},
    {Component::ZebraLogo, "ZebraLogo", true, 0},
    {Component::ECT4Folha, "ECT4Folha", true, 1},
    {Component::ECT6Folha, "ECT6Folha", true, 0},
    {Component::Lumo, "Lumo", false, 0},
    {Component::Lumo4Folha, "Lumo4Folha", false, 0},
    {Component::Lumo6Folha, "Lumo6Folha", false, 0},
    {Component::AR, "AR", false, 0},
    {Component::ARCompacto, "ARCompacto", false, 0},
    {Component::ARIntegrado, "ARIntegrado", false, 0},
    {Component::ARDataMatrix, "ARDataMatrix", false, 0},
    {Component::DiscConteudo, "DiscConteudo", true, 0},
};

} // namespace

QString componentName(Component component) {
    return QString::fromLatin1(componentSettings[std::size_t(component)].name);
}

ReportComponents::ReportComponents() : dataSet_(printRecordFieldNames()), dataSource_(&dataSet_) {
    for (const ComponentSettings& settings : componentSettings) {
        auto report = std::make_unique<Report>(QString::fromLatin1(settings.name));
        report->setShowProgress(settings.showProgress);
        report->setDefaultCopies(settings.defaultCopies);
        report->setModifyPrepared(settings.component != Component::DiscConteudo);
        report->setDataSource(&dataSource_);
        reports_[std::size_t(settings.component)] = std::move(report);
    }
}

Report* ReportComponents::find(const QString& name) {
    for (auto& report : reports_)
        if (report->name() == name)
            return report.get();
    return nullptr;
}

} // namespace klb
