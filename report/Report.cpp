/*
 * Drives one report component. It holds the loaded template and the paper, margin, printer and
 * cell choices, turns them into a PageBuilder::Job, and sends pages to a PDF or a printer.
 * prepareReport keeps every page in prepared_, while the streaming outputs build each page only
 * when the PDF or the printer asks for it. Every preparation begins with startPreparing, which
 * clears the previous pages, trace and error.
 */
#include "report/Report.h"

#include "report/PdfDocument.h"
#include "report/ReportDataSource.h"
#include "report/ReportError.h"
#include "report/ReportPrinter.h"
#include "report/SdfDataSet.h"
#include "report/TextLayouts.h"

#include <QPainter>

namespace klb {

Report::Report(const QString& name, QObject* parent) : QObject(parent), name_(name) {
    setObjectName(name);
}

Report::~Report() = default;

void Report::loadFromFile(const QString& fileName) {
    // The load goes into a local first, so a load that throws leaves the previous template and
    // settings untouched.
    auto loaded = ReportTemplate::load(fileName);
    // Nothing of the previous template survives a load.
    template_ = std::move(loaded);
    prepared_.clear();
    trace_.clear();
    paperRequested_ = false;
    marginsInUse_ = false;
    leftPosition_ = 0;
    error_.clear();
}

ReportObject* Report::findObject(const QString& name) const {
    return template_ ? template_->findObject(name) : nullptr;
}

std::vector<ReportObject*> Report::objects() const {
    return template_ ? template_->objects() : std::vector<ReportObject*>();
}

void Report::setPaper(int paperCode, int widthTenthsMm, int heightTenthsMm,
                      QPageLayout::Orientation orientation) {
    Q_UNUSED(paperCode); // every request is a custom size here
    paperRequested_ = true;
    // Tenths become millimetres: 2100 × 2970 gives 210 × 297 mm.
    requestedSizeMm_ = QSizeF(widthTenthsMm / 10.0, heightTenthsMm / 10.0);
    requestedOrientation_ = orientation;
}

void Report::setMargins(bool inUse, int left, int top, int right, int bottom) {
    marginsInUse_ = inUse;
    requestedMarginsMm_ = QMarginsF(left, top, right, bottom);
}

void Report::selectPrinter(int previousIndex, int newIndex) {
    Q_UNUSED(previousIndex);
    const QStringList names = reportPrinter().printerNames();
    // An index outside the list, such as -1 with three printers, marks the choice as the engine's,
    // so pageLayout keeps the requested paper.
    printerChosenByEngine_ = newIndex < 0 || newIndex >= names.size();
    printerName_ =
        printerChosenByEngine_ ? reportPrinter().defaultPrinterName() : names.at(newIndex);
}

void Report::setPrinterName(const QString& name) {
    printerName_ = name;
    printerChosenByEngine_ = false;
}

QPageLayout Report::pageLayout() const {
    QSizeF sizeMm = template_ ? template_->page.sizeMm : QSizeF(210, 297);
    QPageLayout::Orientation orientation =
        template_ ? template_->page.orientation : QPageLayout::Portrait;
    // ExactMatch keeps the template's size as given; with no template the page is A4 portrait.
    QPageSize pageSize(sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    if (paperRequested_) {
        orientation = requestedOrientation_;
        // The printer's paper is asked for only when a printer was named explicitly; an empty
        // answer falls back to the requested size.
        const auto printerLayout = printerName_.isEmpty() || printerChosenByEngine_
                                       ? std::optional<QPageLayout>()
                                       : reportPrinter().pageLayout(printerName_);
        pageSize = printerLayout ? printerLayout->pageSize()
                                 : QPageSize(requestedSizeMm_, QPageSize::Millimeter, QString(),
                                             QPageSize::ExactMatch);
    }
    // The layout carries no margins; the requested margins travel separately in the job.
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0));
}

SdfDataSet* Report::startPreparing() {
    error_.clear();
    prepared_.clear();
    trace_.clear();
    if (!template_) {
        error_ = QStringLiteral("Nenhum modelo foi carregado.");
        return nullptr;
    }
    SdfDataSet* data = dataSource_ ? dataSource_->dataSet() : nullptr;
    if (!data || !data->isOpen()) {
        error_ = QStringLiteral("Não há dados para o relatório.");
        return nullptr;
    }
    return data;
}

PageBuilder::Job Report::jobFor(SdfDataSet& data) {
    PageBuilder::Job job;
    job.reportTemplate = template_.get();
    job.data = &data;
    job.source = dataSource_;
    job.fill = fillHandler_;
    job.layout = pageLayout();
    // When margins are not in use, marginsMm is left at the job's default, so the template's
    // margins apply.
    if (marginsInUse_)
        job.marginsMm = requestedMarginsMm_;
    job.leftPosition = leftPosition_;
    job.firstCell = firstCell_;
    job.outputResolution = outputResolution_;
    job.trace = traceEnabled_ ? &trace_ : nullptr;
    // A progress display is made only for reports that show progress, and it is sized by the
    // record count.
    if (showProgress_)
        job.progress = makePreparationProgress(data.recordCount());
    job.nextFreeCell = &nextFreeCell_;
    return job;
}

namespace {
const QString noRecordsText = QStringLiteral("Não há registros para imprimir.");
} // namespace

bool Report::prepareReport() {
    SdfDataSet* data = startPreparing();
    if (!data)
        return false;
    try {
        // Kept mode stores every page in prepared_. If it throws, pages and trace are cleared so
        // no partial result remains.
        PageBuilder(jobFor(*data), prepared_, PageBuilder::Pages::Kept).run();
    } catch (const std::exception& e) {
        error_ = QString::fromStdString(e.what());
        prepared_.clear();
        trace_.clear();
        return false;
    }
    if (prepared_.isEmpty()) {
        error_ = noRecordsText;
        return false;
    }
    return true;
}

std::unique_ptr<PageBuilder> Report::startStreaming() {
    SdfDataSet* data = startPreparing();
    if (!data)
        return nullptr;
    auto builder =
        std::make_unique<PageBuilder>(jobFor(*data), prepared_, PageBuilder::Pages::Streamed);
    // The page count is known once the builder is constructed, so an empty run is caught before
    // any PDF file or print job is started.
    if (builder->pageCount() == 0) {
        error_ = noRecordsText;
        return nullptr;
    }
    return builder;
}

bool Report::prepareAndExportToPdf(const QString& fileName) {
    const std::unique_ptr<PageBuilder> builder = startStreaming();
    if (!builder)
        return false;
    // The file is created only after pages are known to exist. If painting throws, the PdfDocument
    // is destroyed without commit and no file is left; commit itself may throw ReportError.
    PdfDocument pdf(fileName, prepared_.layout, documentTitle());
    TextLayouts layouts;
    try {
        while (const PreparedPage* page = builder->nextPage())
            prepared_.paint(pdf.nextPage(), *page, &layouts);
    } catch (const std::exception& e) {
        // As a failed preparation: no file is written.
        error_ = QString::fromStdString(e.what());
        trace_.clear();
        return false;
    }
    pdf.commit();
    return true;
}

bool Report::prepareAndPrint(int copies) {
    const std::unique_ptr<PageBuilder> streaming = startStreaming();
    if (!streaming)
        return false;
    PageBuilder& builder = *streaming;
    // The printer asks for the pages in order; each is built when it is asked for.
    int built = 0;
    const PreparedPage* current = nullptr;
    TextLayouts layouts;
    ReportPrintJob job = printJob(copies, builder.pageCount());
    job.paintPage = [&](QPainter& painter, int index) {
        // A new index builds the next page, and the last built index repaints it. For example,
        // requests 0, 0, 1 work, but 0, 2 throws.
        if (index == built) {
            current = builder.nextPage();
            ++built;
        } else if (index != built - 1) {
            throw ReportError(
                QStringLiteral("A impressora pediu as páginas de \"%1\" fora de ordem.")
                    .arg(name_));
        }
        // current is null once the builder has no more pages, so such a page stays blank.
        if (current)
            prepared_.paint(painter, *current, &layouts);
    };
    reportPrinter().print(job);
    // A printer that did not ask for every page still has every record filled and placed.
    builder.run();
    return true;
}

ReportPrintJob Report::printJob(int copies, int pageCount) const {
    ReportPrintJob job;
    job.printerName = printerName_.isEmpty() ? reportPrinter().defaultPrinterName() : printerName_;
    job.documentName = name_;
    // Zero or negative copies count as one.
    job.copies = qMax(1, copies);
    job.layout = prepared_.layout;
    job.pageCount = pageCount;
    return job;
}

void Report::printPreparedReport(const QList<int>& pages, int copies) {
    QList<int> selected;
    // Out-of-range indexes are dropped and duplicates are kept; a non-empty list with no valid
    // index prints nothing.
    for (int page : pages)
        if (page >= 0 && page < prepared_.count())
            selected.append(page);
    if (pages.isEmpty())
        for (int page = 0; page < prepared_.count(); ++page)
            selected.append(page);
    if (selected.isEmpty())
        return;
    ReportPrintJob job = printJob(copies, int(selected.size()));
    // Shared so every copy of paintPage uses one layout cache; the lambda also captures `this`, so
    // the job must not outlive the Report.
    auto layouts = std::make_shared<TextLayouts>();
    job.paintPage = [this, selected, layouts](QPainter& painter, int index) {
        prepared_.paint(painter, selected.at(index), layouts.get());
    };
    reportPrinter().print(job);
}

void Report::exportToPdf(const QString& fileName) {
    // Throws before any file is created.
    if (prepared_.isEmpty())
        throw ReportError(
            QStringLiteral("Não há páginas preparadas para o PDF \"%1\".").arg(fileName));
    PdfDocument pdf(fileName, prepared_.layout, documentTitle());
    TextLayouts layouts;
    for (int page = 0; page < prepared_.count(); ++page)
        prepared_.paint(pdf.nextPage(), page, &layouts);
    pdf.commit();
}

} // namespace klb
