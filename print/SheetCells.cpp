/*
 * Counts the cells of a label-sheet template so a job can start on a chosen cell. A template
 * counts as a sheet by its file name alone; its cells are the page's columns times its rows, set
 * in the template or worked out from page height, margins and band heights. The print-type variant
 * finds the template the settings would choose and loads it from the template folder.
 */
#include "print/SheetCells.h"

#include "platform/ProgramFolder.h"
#include "print/LayoutTable.h"
#include "print/TemplateConditions.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"
#include "settings/Settings.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QRegularExpression>

namespace klb {

namespace {

constexpr double unitsPerMm = 96.0 / 25.4; // the templates' 1/96 inch

bool namedAsLabelSheet(const QString& fileName) {
    static const QRegularExpression sheetName(QStringLiteral("[46]x?Folha"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Only the name before the last extension is searched: "Etiqueta6Folha" and "etiqueta4xfolha"
    // both match.
    return QFileInfo(fileName).completeBaseName().contains(sheetName);
}

// Rows of master-data bands that fit the template's own page, as the engine lays them out when
// the template leaves the rows open.
int rowsThatFit(const ReportTemplate& reportTemplate) {
    const PageSetup& page = reportTemplate.page;
    const QPageLayout layout(
        QPageSize(page.sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
        page.orientation, QMarginsF());
    // The body height, top and bottom margins taken off, is turned into template units so band
    // heights can be subtracted from it.
    double body = (layout.fullRect(QPageLayout::Millimeter).height() - page.marginTopMm -
                   page.marginBottomMm) *
                  unitsPerMm;
    for (BandKind kind : {BandKind::PageHeader, BandKind::PageFooter})
        if (const Band* band = reportTemplate.band(kind))
            body -= band->height;
    const Band* master = reportTemplate.band(BandKind::MasterData);
    // Without a master band, or with no height, one row is assumed, so the division below never
    // has a zero height.
    if (!master || master->height <= 0)
        return 1;
    // n rows take n heights and n - 1 gaps, so n is (body + gap) / (height + gap), rounded down;
    // the 0.01 lets an exact fit count. Example: body 1000, height 300, gap 20 gives 1020.01 /
    // 320, so 3 rows.
    return qMax(1, int((body + page.rowGap + 0.01) / (master->height + page.rowGap)));
}

} // namespace

int sheetCells(const ReportTemplate& reportTemplate) {
    if (!namedAsLabelSheet(reportTemplate.fileName))
        return 0;
    const PageSetup& page = reportTemplate.page;
    const int rows = page.rows > 0 ? page.rows : rowsThatFit(reportTemplate);
    // A template with no columns set counts as one column.
    return qMax(1, page.columns) * rows;
}

int firstCellFor(const ReportTemplate& reportTemplate, int startCell) {
    // Example: on a 6-cell sheet start cell 3 gives 2; start cell 0, 1 or 7 gives 0.
    return startCell > 1 && startCell <= sheetCells(reportTemplate) ? startCell - 1 : 0;
}

int sheetCellsForPrintType(int printTypeIndex, const Settings& settings) {
    const LayoutRow* row = layoutRow(layoutCodeForPrintType(printTypeIndex));
    // Unknown print types and thermal outputs print no sheet.
    if (!row || isThermal(row->output))
        return 0;
    // No record is known yet: the choice follows the settings (Mercado Livre's own sheets have
    // as many cells as the others).
    const TemplateChoice* choice = chosenTemplate(*row, ConditionFacts{settings.labels});
    if (!choice || !namedAsLabelSheet(QString::fromLatin1(choice->file)))
        return 0;
    try {
        return sheetCells(
            *ReportTemplate::load(templateFolder() + QString::fromLatin1(choice->file)));
    } catch (const ReportError&) {
        // A template that cannot be loaded counts as no sheet rather than failing the caller.
        return 0;
    }
}

} // namespace klb
