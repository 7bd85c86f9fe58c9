#pragma once

#include "report/GraphicItems.h"
#include "report/ObjectTrace.h"
#include "report/PreparationProgress.h"
#include "report/PreparedPages.h"
#include "report/ReportObject.h"
#include "report/ReportTemplate.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace klb {

class ReportDataSource;
class SdfDataSet;
class TextMeasure;

// Builds the prepared pages of one job, page by page: walks the records, calls the fill
// handler and turns every visible object into display items. Every record fills the next cell,
// so the number of pages is known before the first is built.
class PageBuilder {
public:
    // The fill callback: called before every object is rendered, with the object's text lines
    // (as the template has them, editable) and the object itself. The record being rendered is
    // the data set's current record during the call.
    using FillHandler = std::function<void(QStringList& lines, ReportObject& object)>;

    // What one preparation works from.
    struct Job {
        ReportTemplate* reportTemplate = nullptr;
        SdfDataSet* data = nullptr; // open, the source's record set
        ReportDataSource* source = nullptr;
        FillHandler fill;
        QPageLayout layout;
        // Margins in millimetres instead of the template's.
        std::optional<QMarginsF> marginsMm;
        int leftPosition = 0; // 1/96 inch
        // See Report::setFirstCell.
        int firstCell = 0;
        int outputResolution = 203;
        // Where every handled object is recorded; nullptr: no trace.
        ObjectTrace* trace = nullptr;
        // Told as records are placed; nullptr: nobody watches.
        std::unique_ptr<PreparationProgress> progress;
        // Set when the run ends: the first free cell of the last page (0 when it is full or
        // nothing was built).
        int* nextFreeCell = nullptr;
    };
    // Kept: every page goes into `out` (preview, printing and export afterwards). Streamed: each
    // page is built into one scratch page, which the caller hands on before asking for the next.
    enum class Pages { Kept, Streamed };

    // `out` is emptied and takes the job's page layout.
    PageBuilder(Job job, PreparedPages& out, Pages pages);
    ~PageBuilder();
    PageBuilder(const PageBuilder&) = delete;
    PageBuilder& operator=(const PageBuilder&) = delete;

    int pageCount() const { return pageCount_; }
    // The next page, built; nullptr once every record has its cell.
    const PreparedPage* nextPage();
    void run() {
        while (nextPage()) {
        }
    }

private:
    struct Grid {
        QRectF body; // area for master-data cells
        double cellWidth = 0;
        double cellHeight = 0;
        int columns = 1;
        int rows = 1;
        QPointF header;
        QPointF footer;
    };

    Grid layoutGrid() const;
    QPointF cellOrigin(int cell) const;
    void startPage();
    // Puts the record set back where the run found it (batch mode) and notes the next free cell.
    void finish();
    void renderBand(BandKind kind, QPointF origin);
    void renderObject(ReportObject& object, QPointF origin);
    void addMemo(const ReportObject& object, const QRectF& box);
    void addBarcode(const ReportObject& object, const QRectF& box);
    void addText(const ReportObject& object, const QRectF& box, const QString& text, int flags,
                 int rotation, const QFont& font);
    // The object's font, made smaller (down to its minimum size) while the text does not fit;
    // `fits` tells whether it does in the end.
    QFont fittedFont(const ReportObject& object, const QSizeF& available, const QString& text,
                     int flags, bool* fits) const;
    // The longest beginning of a text, cut between words, whose lines all fit the box's height.
    QString wholeLinesThatFit(const QFont& font, const QSizeF& available, const QString& text,
                              int flags) const;
    // The laid-out text at the output's and at the PDF's resolution, whichever is larger: the
    // text must fit on both.
    QSizeF neededSize(const QFont& font, const QSizeF& available, const QString& text,
                      int flags) const;
    QString substitute(const QString& text) const;
    QString textOf(const ReportObject& object, qsizetype lineCount) const;
    void traceMemo(const ReportObject& object, const QRectF& box, const QSizeF& available,
                   const QString& text, const QString& drawn, int flags, const QFont& font);

    Job job_;
    ReportTemplate& template_;
    SdfDataSet& data_;
    ReportDataSource& source_;
    PreparedPages& out_;
    const Pages keep_;
    GraphicItems graphics_;
    Grid grid_;
    int cellsPerPage_ = 1;
    int cell_ = 0;
    int pageCount_ = 0;
    int pagesBuilt_ = 0;
    int recordsDone_ = 0;
    bool finished_ = false;
    PreparedPage scratch_;
    PreparedPage* page_ = nullptr;
    // The object being traced (tracing on only); valid during renderObject.
    TracedObject* traced_ = nullptr;
    // Made at the first text measured, for the life of the preparation.
    mutable std::unique_ptr<TextMeasure> outputMeasure_;
    mutable std::unique_ptr<TextMeasure> pdfMeasure_;
};

} // namespace klb
