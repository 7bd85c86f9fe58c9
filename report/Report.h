#pragma once

#include "report/ObjectTrace.h"
#include "report/PageBuilder.h"
#include "report/PreparedPages.h"
#include "report/ReportObject.h"
#include "report/ReportPrinter.h"
#include "report/ReportTemplate.h"

#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

namespace klb {

class ReportDataSource;
class SdfDataSet;

// A report component (Zebra, ECT4Folha, AR, ...): one loaded template, its data source, the
// fill handler it is bound to, its settings, the printer it prints on and its prepared pages.
// The pages themselves are laid out by PageBuilder; the preview and the progress display live
// above the engine (report/output).
class Report : public QObject {
    Q_OBJECT
public:
    // The fill callback (OnEnterRect): see PageBuilder::FillHandler.
    using FillHandler = PageBuilder::FillHandler;

    // Paper code for a custom size in the paper request.
    static constexpr int customPaper = 256;

    explicit Report(const QString& name = {}, QObject* parent = nullptr);
    ~Report() override;

    const QString& name() const { return name_; }
    // The title PDF files carry (the document they hold, e.g. "AR comum"); the component's
    // name until one is set.
    const QString& documentTitle() const {
        return documentTitle_.isEmpty() ? name_ : documentTitle_;
    }
    void setDocumentTitle(const QString& title) { documentTitle_ = title; }

    // Settings. A report that shows its progress tells the display installed with
    // setPreparationProgress while it prepares.
    bool showProgress() const { return showProgress_; }
    void setShowProgress(bool show) { showProgress_ = show; }
    int defaultCopies() const { return defaultCopies_; }
    void setDefaultCopies(int copies) { defaultCopies_ = copies; }
    bool modifyPrepared() const { return modifyPrepared_; }
    void setModifyPrepared(bool modify) { modifyPrepared_ = modify; }
    bool rebuildable() const { return rebuildable_; }
    void setRebuildable(bool rebuildable) { rebuildable_ = rebuildable; }

    void setFillHandler(FillHandler handler) { fillHandler_ = std::move(handler); }
    void setDataSource(ReportDataSource* source) { dataSource_ = source; }
    ReportDataSource* dataSource() const { return dataSource_; }

    // Loads a template file; replaces whatever was loaded before (objects, paper request,
    // margins and prepared pages). Throws ReportError naming the file and the line.
    void loadFromFile(const QString& fileName);
    bool isLoaded() const { return template_ != nullptr; }
    const ReportTemplate* reportTemplate() const { return template_.get(); }

    // The named object of the loaded template: exact name, else without regard to case;
    // nullptr when there is none.
    ReportObject* findObject(const QString& name) const;
    std::vector<ReportObject*> objects() const;

    // First-page paper request: paper code (customPaper), width and height in tenths of a
    // millimetre, orientation. With a printer selected its own paper is used in that
    // orientation; with none the requested size.
    void setPaper(int paperCode, int widthTenthsMm, int heightTenthsMm,
                  QPageLayout::Orientation orientation);
    // First-page margins in millimetres; with inUse false the template's margins apply.
    void setMargins(bool inUse, int left, int top, int right, int bottom);
    // First-page left position in 1/96 inch: shifts the content right.
    void setLeftPosition(int left) { leftPosition_ = left; }
    int leftPosition() const { return leftPosition_; }

    // Cell of the first page the first record goes to, counted from 0 in the template's cell
    // order (a partly used label sheet): the cells before it stay blank, later pages start at
    // their first cell. Out-of-range values count as 0; single-cell templates ignore it.
    void setFirstCell(int cell) { firstCell_ = cell; }
    int firstCell() const { return firstCell_; }
    // After a preparation: the first free cell of the last page, counted from 0 (0 when the
    // last page is full or nothing was prepared).
    int nextFreeCell() const { return nextFreeCell_; }

    // Printer by its position in reportPrinter().printerNames(); an index that is not in the
    // list (e.g. -1) keeps a printer of the engine's choice (the default printer, if any),
    // whose paper does not override a paper request (so PDF jobs keep the requested size).
    void selectPrinter(int previousIndex, int newIndex);
    void setPrinterName(const QString& name);
    const QString& printerName() const { return printerName_; }

    // The page layout the next preparation uses.
    QPageLayout pageLayout() const;

    // Builds the pages; false when nothing could be built (no template, no data, or an
    // error: see errorString()). Moves through the records of the data source and calls the
    // fill handler for every object.
    bool prepareReport();
    const QString& errorString() const { return error_; }
    // The pages of the last prepareReport(). After the outputs below that stream their pages
    // only the page layout is kept.
    const PreparedPages& preparedPages() const { return prepared_; }

    // Resolution of the device the pages go to, in dots per inch (the thermal printer's 203
    // or 300, the laser's, 203 for PDF files).
    void setOutputResolution(int dpi) { outputResolution_ = dpi > 0 ? dpi : 203; }
    int outputResolution() const { return outputResolution_; }

    // Object trace: with tracing on, every preparation also records, per page, every object
    // the engine handled (see ObjectTrace.h). Off by default; when off it costs nothing.
    void setTraceEnabled(bool enabled) { traceEnabled_ = enabled; }
    bool traceEnabled() const { return traceEnabled_; }
    const ObjectTrace& trace() const { return trace_; }

    // Prints the prepared pages (indexes from 0; empty: all), copies 0 counts as 1. Throws
    // ReportError when the printer refuses the job.
    void printPreparedReport(const QList<int>& pages = {}, int copies = 0);
    // Writes the prepared pages to a PDF file (searchable text, vector barcodes). Throws
    // ReportError when the file cannot be written.
    void exportToPdf(const QString& fileName);

    // Output that needs no preview, streamed: each page is prepared, handed to its
    // destination and dropped before the next is built, so memory stays the same whatever the
    // number of records. The records, the fill calls, the pages and nextFreeCell() are those of
    // prepareReport() followed by the matching call above.
    // Prepares into a PDF file: false when nothing was prepared (no file is left; see
    // errorString()); throws ReportError when the file cannot be written.
    bool prepareAndExportToPdf(const QString& fileName);
    // Prepares onto the report's printer, copies 0 counting as 1: false when there was
    // nothing to print. Throws ReportError when the printer refuses the job; an error while
    // preparing ends the job with its own exception.
    bool prepareAndPrint(int copies = 0);

private:
    // Starts a preparation: clears what the last one left and finds the records. nullptr (with
    // errorString() set) when there is no template or no open record set.
    SdfDataSet* startPreparing();
    // What the builder needs of this component's choices for a run over `data`.
    PageBuilder::Job jobFor(SdfDataSet& data);
    // A builder that hands the pages on one by one; nullptr (error set) when there is nothing
    // to build.
    std::unique_ptr<PageBuilder> startStreaming();
    ReportPrintJob printJob(int copies, int pageCount) const;

    QString name_;
    QString documentTitle_;
    bool showProgress_ = false;
    int defaultCopies_ = 0;
    bool modifyPrepared_ = true;
    bool rebuildable_ = false;
    FillHandler fillHandler_;
    ReportDataSource* dataSource_ = nullptr;
    std::unique_ptr<ReportTemplate> template_;
    bool paperRequested_ = false;
    QSizeF requestedSizeMm_;
    QPageLayout::Orientation requestedOrientation_ = QPageLayout::Portrait;
    bool marginsInUse_ = false;
    QMarginsF requestedMarginsMm_;
    int leftPosition_ = 0;
    int firstCell_ = 0;
    int nextFreeCell_ = 0;
    QString printerName_;
    bool printerChosenByEngine_ = false;
    PreparedPages prepared_;
    int outputResolution_ = 203;
    bool traceEnabled_ = false;
    ObjectTrace trace_;
    QString error_;
};

} // namespace klb
