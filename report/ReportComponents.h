#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace klb {

class Report;

// Settings of one report component of the main window, in the engine's terms.
struct ReportComponentSettings {
    QString name;
    bool showProgress = false;
    int defaultCopies = 0;
    bool modifyPrepared = true;
};

// The twelve components the print jobs use (Zebra, ZebraLogo, ECT4Folha, ECT6Folha, Lumo,
// Lumo4Folha, Lumo6Folha, AR, ARCompacto, ARIntegrado, ARDataMatrix, DiscConteudo).
const QList<ReportComponentSettings>& reportComponentSettings();

// A component with the settings of that name (plain defaults for a name not in the list);
// the caller binds its data source and fill handler.
std::unique_ptr<Report> createReportComponent(const QString& name);

} // namespace klb
