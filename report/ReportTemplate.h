#pragma once

#include "report/ReportObject.h"

#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

namespace klb {

// Page setup of a template: size in millimetres, orientation, margins in millimetres, and the
// grid of master-data cells for multi-up sheets (columns x rows, filled across then down, or
// down then across).
struct PageSetup {
    QSizeF sizeMm{210, 297};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginLeftMm = 0;
    double marginTopMm = 0;
    double marginRightMm = 0;
    double marginBottomMm = 0;
    int columns = 1;
    int rows = 0;            // 0: as many master-data bands as fit one below the other
    double columnGap = 0;    // 1/96 inch between cells
    double rowGap = 0;       // 1/96 inch between cells
    bool acrossFirst = true; // order="across" (default) or "down"
};

struct Band {
    BandKind kind = BandKind::MasterData;
    double height = 0; // 1/96 inch
    std::vector<std::unique_ptr<ReportObject>> objects;
};

// A loaded template: one page setup and its bands. Objects are owned here and keep what the
// fill handlers set on them for the whole job.
class ReportTemplate {
public:
    // Reads a template file. Throws ReportError naming the file and the line when it cannot.
    static std::unique_ptr<ReportTemplate> load(const QString& fileName);
    static std::unique_ptr<ReportTemplate> parse(const QByteArray& xml, const QString& fileName);

    PageSetup page;
    std::vector<Band> bands;
    QString fileName;

    const Band* band(BandKind kind) const;
    Band* band(BandKind kind);
    // Exact name first, then without regard to case.
    ReportObject* findObject(const QString& name) const;
    std::vector<ReportObject*> objects() const;
};

} // namespace klb
