#include "Report.h"

#include "BitmapFile.h"
#include "DisplayFormats.h"
#include "PageBuffers.h"
#include "ReportDataSource.h"
#include "ReportError.h"
#include "ReportPreview.h"
#include "ReportPrinter.h"
#include "SdfDataSet.h"
#include "SymbolEncoder.h"
#include "TextLayouts.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QSaveFile>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>

#include <algorithm>
#include <cmath>

namespace klb {

namespace {

constexpr double unitsPerMm = 96.0 / 25.4;
constexpr double unitsPerPoint = 96.0 / 72.0;

QFont fontOf(const ReportObject& object) {
    QFont font(object.fontFamily());
    font.setPointSizeF(object.fontSize());
    font.setBold(object.bold());
    font.setItalic(object.italic());
    // The same glyph widths on screen, printer and PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Maps a box given in the unrotated frame of an object (size w x h before turning) into the
// page, for an object whose box on the page is `box`, turned by `quarterTurns` counter-clockwise.
QRectF turnInto(const QRectF& local, const QRectF& box, int quarterTurns) {
    switch (quarterTurns & 3) {
    case 1: // local x runs up the page from the bottom-left corner
        return QRectF(box.left() + local.top(), box.bottom() - local.right(), local.height(),
                      local.width());
    case 2:
        return QRectF(box.right() - local.right(), box.bottom() - local.bottom(), local.width(),
                      local.height());
    case 3: // local x runs down the page from the top-right corner
        return QRectF(box.right() - local.bottom(), box.top() + local.left(), local.height(),
                      local.width());
    default:
        return local.translated(box.topLeft());
    }
}

ZXing::BarcodeFormat formatOf(const QString& type) {
    return ZXing::BarcodeFormatFromString(type.toStdString());
}

bool isMatrixFormat(ZXing::BarcodeFormat format) {
    using F = ZXing::BarcodeFormat;
    return format == F::DataMatrix || format == F::QRCode || format == F::Aztec ||
           format == F::PDF417 || format == F::MicroQRCode;
}

// A 1-bit picture whose colour table reads {white, black} (as the DataMatrix BMPs come) is
// turned into the same picture with the table {black, white}: the PDF writer keeps only that
// order as a lossless 1-bit image; any other it widens to colour and stores as JPEG, which is
// slow, large and blurs the modules. Done once at load, so every page shares the result.
QImage withBlackFirst(QImage image) {
    if (image.depth() != 1 || image.colorCount() != 2)
        return image;
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    if (image.color(0) != white || image.color(1) != black)
        return image;
    image.invertPixels();
    image.setColorTable({black, white});
    return image;
}

// A 1-bit symbol picture with every pixel repeated `dots` times each way: one image pixel per
// printer dot. A PDF rasteriser then copies the image dot for dot at the printer's resolution
// instead of scaling it (which smooths and dithers a 2D symbol's modules until it no longer
// reads); a printer device draws it unscaled.
// Each source row is widened once and its bytes copied to the other rows of its dots: a symbol
// per label makes this a step of every job, and setting every pixel of the output through
// QImage::setPixel took a fifth of a 1,000-label job's processor time.
QImage onePixelPerDot(const QImage& symbol, int dots) {
    QImage out(symbol.width() * dots, symbol.height() * dots, symbol.format());
    out.setColorTable(symbol.colorTable());
    const bool mono = symbol.format() == QImage::Format_Mono;
    const qsizetype rowBytes = out.bytesPerLine();
    for (int y = 0; y < symbol.height(); ++y) {
        uchar* first = out.scanLine(y * dots);
        if (mono) {
            const uchar* source = symbol.constScanLine(y);
            std::fill_n(first, rowBytes, uchar(0));
            for (int x = 0; x < symbol.width(); ++x) {
                if (!(source[x >> 3] & (0x80 >> (x & 7))))
                    continue;
                for (int column = x * dots; column < (x + 1) * dots; ++column)
                    first[column >> 3] |= uchar(0x80 >> (column & 7));
            }
        } else {
            for (int x = 0; x < symbol.width(); ++x) {
                const uint index = uint(symbol.pixelIndex(x, y));
                for (int dx = 0; dx < dots; ++dx)
                    out.setPixel(x * dots + dx, y * dots, index);
            }
            first = out.scanLine(y * dots);
        }
        for (int dy = 1; dy < dots; ++dy)
            std::copy_n(first, rowBytes, out.scanLine(y * dots + dy));
    }
    return out;
}

// The modules of a QR symbol picture prepared with its quiet zone: the square its dark pixels
// cover when a finder pattern sits in three of its corners; an empty rectangle for any other
// picture. The quiet zone is margin the template keeps clear around the picture box, not part of
// what is fitted into the box: counted inside, it shrinks the symbol by a fifth.
QRect qrSymbolArea(const QImage& image) {
    if (image.depth() != 1 || image.isNull())
        return {};
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(x, y)) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    const QRect area(QPoint(left, top), QPoint(right, bottom));
    constexpr int finder = 7;
    if (right < 0 || area.width() != area.height() || area.width() < 3 * finder)
        return {};
    // Dark ring, light ring, dark 3 x 3 centre.
    const auto finderAt = [&](int x0, int y0) {
        for (int y = 0; y < finder; ++y)
            for (int x = 0; x < finder; ++x)
                if (dark(x0 + x, y0 + y) != (qMax(std::abs(x - 3), std::abs(y - 3)) != 2))
                    return false;
        return true;
    };
    const int far = area.width() - finder;
    if (!finderAt(left, top) || !finderAt(left + far, top) || !finderAt(left, top + far))
        return {};
    return area;
}

// How much room a text takes when the page is painted at a resolution: the same painter text
// layout as PreparedPages::paint (fonts in points on a device of that resolution, the box in
// device pixels), answered in 1/96 inch. Glyph advances are whole device pixels, so the result
// depends a little on the resolution. The painter is made once and kept: making one for every
// text would cost more than laying the text out.
class TextMeasure {
public:
    explicit TextMeasure(int dpi) : device_(1, 1, QImage::Format_Mono), scale_(dpi / 96.0) {
        const int dotsPerMeter = qRound(dpi / 0.0254);
        device_.setDotsPerMeterX(dotsPerMeter);
        device_.setDotsPerMeterY(dotsPerMeter);
        painter_.begin(&device_);
    }
    QSizeF laidOutSize(const QFont& font, const QSizeF& box, int flags, const QString& text) {
        painter_.setFont(font);
        const QRectF needed = painter_.boundingRect(
            QRectF(0, 0, box.width() * scale_, box.height() * scale_), flags, text);
        return needed.size() / scale_;
    }
    // The lines of a text the output prints whole in a box at the origin: the painter's own
    // line placement, each line kept only when its glyphs lie inside the box, which clips them.
    std::vector<TextLayouts::PlacedLine> wholeLines(const QFont& font, const QSizeF& box, int flags,
                                                    const QString& text) {
        painter_.setFont(font);
        const QRectF area(0, 0, box.width() * scale_, box.height() * scale_);
        std::vector<TextLayouts::PlacedLine> whole;
        for (TextLayouts::PlacedLine& line : TextLayouts::placeLines(painter_, area, flags, text)) {
            if (line.text.trimmed().isEmpty() || !line.whole)
                continue;
            const QRectF& b = line.box;
            line.box =
                QRectF(b.x() / scale_, b.y() / scale_, b.width() / scale_, b.height() / scale_);
            whole.push_back(std::move(line));
        }
        return whole;
    }

private:
    QImage device_;
    QPainter painter_;
    double scale_;
};

// A picture file as the pages draw it: the 1-bit BMP symbols a label job has one of per record
// directly, any other picture through Qt's image readers.
QImage readPicture(const QString& fileName) {
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly) && file.peek(2) == "BM") {
        const QImage symbol = decodeMonoBitmap(file.readAll());
        if (!symbol.isNull())
            return symbol;
    }
    return QImage(fileName);
}

// Resolution the PDF export lays text out at.
constexpr int pdfResolution = 1200;

// Pictures already read in this preparation, by file or by the image a handler set. Kept pages
// hold every picture anyway; when pages are streamed only the recent pictures are held, so a job
// of thousands of labels, each with a symbol picture of its own, never holds them all, while a
// picture most pages show stays the same image (which a PDF stores once).
template <typename Key> class RecentImages {
public:
    // At most about twice `bound` pictures; 0: no bound.
    explicit RecentImages(qsizetype bound) : bound_(bound) {}

    std::optional<QImage> find(const Key& key) {
        if (const auto it = recent_.constFind(key); it != recent_.cend())
            return *it;
        const auto it = older_.constFind(key);
        if (it == older_.cend())
            return std::nullopt;
        const QImage image = *it;
        insert(key, image);
        return image;
    }
    void insert(const Key& key, const QImage& image) {
        if (bound_ > 0 && recent_.size() >= bound_) {
            older_ = std::move(recent_);
            recent_.clear();
        }
        recent_.insert(key, image);
    }

private:
    qsizetype bound_;
    QHash<Key, QImage> recent_;
    QHash<Key, QImage> older_;
};

constexpr qsizetype streamedPictures = 64;

// A PDF file written page by page beside its name and renamed into place once it is whole: a
// failed export leaves no half file behind.
class PdfDocument {
public:
    PdfDocument(const QString& fileName, const QPageLayout& layout, const QString& title)
        : fileName_(fileName), file_(fileName) {
        keepPageBuffersInHeap();
        if (!file_.open(QIODevice::WriteOnly))
            throw ReportError(QStringLiteral("O arquivo \"%1\" não pôde ser criado: %2")
                                  .arg(fileName, file_.errorString()));
        writer_ = std::make_unique<QPdfWriter>(&file_);
        writer_->setResolution(pdfResolution);
        writer_->setPageLayout(layout);
        writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
        writer_->setCreator(QStringLiteral("KLB"));
        writer_->setTitle(title);
        if (!painter_.begin(writer_.get()))
            throw ReportError(QStringLiteral("O PDF \"%1\" não pôde ser gerado.").arg(fileName));
    }
    ~PdfDocument() {
        if (painter_.isActive())
            painter_.end();
    }

    // The painter on a fresh page.
    QPainter& nextPage() {
        if (pages_++ > 0)
            writer_->newPage();
        return painter_;
    }
    void commit() {
        painter_.end();
        writer_.reset();
        if (!file_.commit())
            throw ReportError(QStringLiteral("O arquivo \"%1\" não pôde ser gravado: %2")
                                  .arg(fileName_, file_.errorString()));
    }

private:
    QString fileName_;
    QSaveFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    int pages_ = 0;
};

} // namespace

// Builds the prepared pages of one job, page by page: walks the records, calls the fill
// handler and turns every visible object into display items. Every record fills the next cell,
// so the number of pages is known before the first is built.
class Report::Builder {
public:
    // Kept: every page goes into the report's prepared pages (preview, printing and export
    // afterwards). Streamed: each page is built into one scratch page, which the caller hands on
    // before asking for the next.
    enum class Pages { Kept, Streamed };

    Builder(Report& report, SdfDataSet& data, Pages pages);
    ~Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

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
    void addPicture(const ReportObject& object, const QRectF& box);
    void addBarcode(const ReportObject& object, const QRectF& box);
    void addFill(const ReportObject& object, const QRectF& box);
    void addFrame(const ReportObject& object, const QRectF& box);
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
    int imageIndex(const QImage& image);
    // A QR picture cut to its modules (see qrSymbolArea), made once per picture; any other
    // picture as it is.
    QImage withoutQuietZone(const QImage& picture);
    // The symbol picture at one pixel per dot, made once per picture and size.
    QImage dottedImage(const QImage& symbol, int dots) {
        const QString key = QStringLiteral("%1/%2").arg(symbol.cacheKey()).arg(dots);
        if (const std::optional<QImage> known = dottedImages_.find(key))
            return *known;
        const QImage dotted = onePixelPerDot(symbol, dots);
        dottedImages_.insert(key, dotted);
        return dotted;
    }
    QImage pictureOf(const ReportObject& object);
    QString substitute(const QString& text) const;
    QString textOf(const ReportObject& object, qsizetype lineCount) const;
    DisplayItem& add(DisplayItem::Type type);
    void traceMemo(const ReportObject& object, const QRectF& box, const QSizeF& available,
                   const QString& text, const QString& drawn, int flags, const QFont& font);
    // One printer dot of the output, in 1/96 inch, and a point moved onto the dots' grid.
    double dot() const { return 96.0 / report_.outputResolution_; }
    QPointF onDotGrid(QPointF point) const {
        return QPointF(std::round(point.x() / dot()) * dot(),
                       std::round(point.y() / dot()) * dot());
    }
    // Whole printer dots per module for `modules` modules in `length` (1/96 inch): the nearest
    // whole number when the symbol then overruns its length by at most 2 % (into its quiet
    // zone: a box drawn a hair short of two dots a module must not fall to one), else the
    // whole dots that fit; at least 1.
    double wholeDots(double length, int modules) const {
        const double exact = length / modules / dot();
        const double nearest = std::round(exact);
        if (nearest >= 1 && nearest * modules * dot() <= length * 1.02)
            return nearest;
        return qMax(1.0, std::floor(exact + 1e-6));
    }
    double wholeDotsPerPixel(const QImage& image, const QSizeF& box) const;

    Report& report_;
    SdfDataSet& data_;
    ReportDataSource& source_;
    PreparedPages& out_ = report_.prepared_;
    const Pages keep_;
    Grid grid_;
    int cellsPerPage_ = 1;
    int cell_ = 0;
    int pageCount_ = 0;
    int pagesBuilt_ = 0;
    int recordsDone_ = 0;
    bool finished_ = false;
    std::unique_ptr<QProgressDialog> progress_;
    PreparedPage scratch_;
    PreparedPage* page_ = nullptr;
    // The object being traced (tracing on only); valid during renderObject.
    TracedObject* traced_ = nullptr;
    // Made at the first text measured, for the life of the preparation.
    mutable std::unique_ptr<TextMeasure> outputMeasure_;
    mutable std::unique_ptr<TextMeasure> pdfMeasure_;
    RecentImages<QString> fileImages_;
    RecentImages<qint64> memoryImages_;
    RecentImages<QString> dottedImages_;
    RecentImages<qint64> symbolImages_;
};

Report::Builder::Grid Report::Builder::layoutGrid() const {
    const ReportTemplate& t = *report_.template_;
    const PageSetup& setup = t.page;
    const QSizeF page = out_.pageSize();
    const QMarginsF marginsMm = report_.marginsInUse_
                                    ? report_.requestedMarginsMm_
                                    : QMarginsF(setup.marginLeftMm, setup.marginTopMm,
                                                setup.marginRightMm, setup.marginBottomMm);
    QRectF area(QPointF(0, 0), page);
    area = area.marginsRemoved(marginsMm * unitsPerMm);
    area.translate(report_.leftPosition_, 0);

    const Band* header = t.band(BandKind::PageHeader);
    const Band* footer = t.band(BandKind::PageFooter);
    const Band* master = t.band(BandKind::MasterData);
    const double headerHeight = header ? header->height : 0;
    const double footerHeight = footer ? footer->height : 0;

    Grid grid;
    grid.header = area.topLeft();
    grid.footer = QPointF(area.left(), area.bottom() - footerHeight);
    grid.body = area.adjusted(0, headerHeight, 0, -footerHeight);
    grid.columns = setup.columns;
    grid.cellWidth = (grid.body.width() - (grid.columns - 1) * setup.columnGap) / grid.columns;
    const double bandHeight = master ? master->height : 0;
    if (setup.rows > 0) {
        grid.rows = setup.rows;
        grid.cellHeight = (grid.body.height() - (grid.rows - 1) * setup.rowGap) / grid.rows;
    } else {
        grid.cellHeight = bandHeight;
        grid.rows =
            bandHeight > 0
                ? int((grid.body.height() + setup.rowGap + 0.01) / (bandHeight + setup.rowGap))
                : 1;
        grid.rows = qMax(1, grid.rows);
    }
    return grid;
}

QPointF Report::Builder::cellOrigin(int cell) const {
    const PageSetup& setup = report_.template_->page;
    const int column = setup.acrossFirst ? cell % grid_.columns : cell / grid_.rows;
    const int row = setup.acrossFirst ? cell / grid_.columns : cell % grid_.rows;
    return grid_.body.topLeft() + QPointF(column * (grid_.cellWidth + setup.columnGap),
                                          row * (grid_.cellHeight + setup.rowGap));
}

Report::Builder::Builder(Report& report, SdfDataSet& data, Pages pages)
    : report_(report), data_(data), source_(*report.dataSource_), keep_(pages),
      fileImages_(pages == Pages::Kept ? 0 : streamedPictures),
      memoryImages_(pages == Pages::Kept ? 0 : streamedPictures),
      dottedImages_(pages == Pages::Kept ? 0 : streamedPictures),
      symbolImages_(pages == Pages::Kept ? 0 : streamedPictures) {
    out_.clear();
    out_.layout = report_.pageLayout();
    grid_ = layoutGrid();
    cellsPerPage_ = grid_.columns * grid_.rows;

    if (report_.showProgress_ && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        progress_ = std::make_unique<QProgressDialog>(QStringLiteral("Preparando..."), QString(), 0,
                                                      data_.recordCount());
        progress_->setMinimumDuration(1000);
        progress_->setWindowModality(Qt::NonModal);
    }

    source_.beginRun();
    const int firstCell = report_.firstCell_;
    cell_ = firstCell > 0 && firstCell < cellsPerPage_ ? firstCell : 0;
    const int records = source_.runLength();
    pageCount_ = records > 0 ? (cell_ + records + cellsPerPage_ - 1) / cellsPerPage_ : 0;
}

Report::Builder::~Builder() {
    finish();
}

const PreparedPage* Report::Builder::nextPage() {
    if (finished_ || source_.atEnd()) {
        finish();
        return nullptr;
    }
    startPage();
    renderBand(BandKind::PageHeader, grid_.header);
    for (;;) {
        renderBand(BandKind::MasterData, cellOrigin(cell_));
        const int record = data_.recNo();
        const bool full = ++cell_ == cellsPerPage_;
        if (full) {
            renderBand(BandKind::PageFooter, grid_.footer);
            cell_ = 0;
        }
        source_.nextRecord();
        if (progress_ && ++recordsDone_ % 50 == 0)
            progress_->setValue(recordsDone_);
        if (full)
            return page_;
        if (source_.atEnd()) {
            // The footer of the last page sees the last record, as it would on a full page.
            data_.moveTo(record);
            renderBand(BandKind::PageFooter, grid_.footer);
            data_.next();
            return page_;
        }
    }
}

void Report::Builder::finish() {
    if (finished_)
        return;
    finished_ = true;
    report_.nextFreeCell_ = pagesBuilt_ > 0 ? cell_ : 0;
    source_.endRun();
}

void Report::Builder::startPage() {
    ++pagesBuilt_;
    if (keep_ == Pages::Kept) {
        page_ = &out_.pages.emplace_back();
    } else {
        scratch_.clear();
        page_ = &scratch_;
    }
    if (report_.traceEnabled_)
        report_.trace_.pages.emplace_back();
}

void Report::Builder::renderBand(BandKind kind, QPointF origin) {
    Band* band = report_.template_->band(kind);
    if (!band)
        return;
    for (auto& object : band->objects)
        renderObject(*object, origin);
}

void Report::Builder::renderObject(ReportObject& object, QPointF origin) {
    object.restoreTemplateState();
    if (report_.fillHandler_)
        report_.fillHandler_(object.lines(), object);
    const QRectF box = object.geometry().translated(origin);
    traced_ = nullptr;
    if (report_.traceEnabled_) {
        TracedObject& traced = report_.trace_.pages.back().objects.emplace_back();
        traced.name = object.name();
        traced.kind = object.kind();
        traced.band = object.band();
        traced.role = object.role();
        traced.visible = object.visible();
        traced.record = data_.recNo();
        traced.box = box;
        traced_ = &traced;
    }
    if (!object.visible())
        return;
    switch (object.kind()) {
    case ObjectKind::Memo:
        addMemo(object, box);
        break;
    case ObjectKind::Picture:
        addPicture(object, box);
        break;
    case ObjectKind::Barcode:
        addBarcode(object, box);
        break;
    case ObjectKind::Line: {
        DisplayItem& item = add(DisplayItem::Line);
        item.rect = box;
        item.penWidth = float(object.lineWidth());
        item.color = object.lineColor().rgba();
        break;
    }
    case ObjectKind::Rectangle: {
        if (object.fillColor().isValid()) {
            DisplayItem& fill = add(DisplayItem::Fill);
            fill.rect = box;
            fill.color = object.fillColor().rgba();
        }
        if (object.frameWidth() > 0) {
            DisplayItem& frame = add(DisplayItem::Frame);
            frame.rect = box;
            frame.flags = FrameAll;
            frame.penWidth = float(object.frameWidth());
            frame.color = object.frameColor().rgba();
        }
        break;
    }
    }
}

DisplayItem& Report::Builder::add(DisplayItem::Type type) {
    DisplayItem& item = page_->items.emplace_back();
    item.type = type;
    return item;
}

void Report::Builder::addFill(const ReportObject& object, const QRectF& box) {
    if (object.fillColor().isValid() && object.fillColor().alpha() > 0) {
        DisplayItem& fill = add(DisplayItem::Fill);
        fill.rect = box;
        fill.color = object.fillColor().rgba();
    }
}

void Report::Builder::addFrame(const ReportObject& object, const QRectF& box) {
    if (object.frame() != FrameNone && object.frameWidth() > 0) {
        DisplayItem& frame = add(DisplayItem::Frame);
        frame.rect = box;
        frame.flags = object.frame();
        frame.penWidth = float(object.frameWidth());
        frame.color = object.frameColor().rgba();
    }
}

void Report::Builder::addMemo(const ReportObject& object, const QRectF& box) {
    // Fill below the text, frame above it.
    addFill(object, box);
    const QString text = textOf(object, object.lines().size());
    const int flags = object.alignment() | (object.wordWrap() ? Qt::TextWordWrap : 0);
    const QSizeF available = object.rotation() % 180 == 0 ? box.size() : box.size().transposed();
    bool fits = true;
    const QFont font = fittedFont(object, available, text, flags, &fits);
    // A text too long even at its smallest size shows the lines that fit whole, never a line
    // cut through its letters; the trace keeps the whole text, so the loss is still seen.
    const bool multiLine = object.wordWrap() || text.contains(QLatin1Char('\n'));
    const QString drawn =
        fits || !multiLine ? text : wholeLinesThatFit(font, available, text, flags);
    if (!drawn.isEmpty())
        addText(object, box, drawn, flags, object.rotation(), font);
    addFrame(object, box);
    if (traced_)
        traceMemo(object, box, available, text, drawn, flags, font);
}

namespace {
// Half a pixel at 1200 dpi of slack: the painter clips on whole device pixels.
constexpr double clipSlack = 0.05;

bool fitsIn(const QSizeF& needed, const QSizeF& available) {
    return needed.width() <= available.width() + clipSlack &&
           needed.height() <= available.height() + clipSlack;
}
} // namespace

QSizeF Report::Builder::neededSize(const QFont& font, const QSizeF& available, const QString& text,
                                   int flags) const {
    if (!outputMeasure_) {
        outputMeasure_ = std::make_unique<TextMeasure>(report_.outputResolution_);
        pdfMeasure_ = std::make_unique<TextMeasure>(pdfResolution);
    }
    const QSizeF atOutput = outputMeasure_->laidOutSize(font, available, flags, text);
    const QSizeF atPdf = pdfMeasure_->laidOutSize(font, available, flags, text);
    return atOutput.expandedTo(atPdf);
}

QFont Report::Builder::fittedFont(const ReportObject& object, const QSizeF& available,
                                  const QString& text, int flags, bool* fits) const {
    QFont font = fontOf(object);
    const double smallest = object.minFontSize();
    // Only texts that may shrink are measured: the others print as the template drew them.
    if (text.isEmpty() || smallest <= 0)
        return font;
    if (fitsIn(neededSize(font, available, text, flags), available))
        return font;
    // Half-point steps keep the sizes a clerk would pick, and the last step is the minimum
    // itself, so a text that fits nowhere is drawn at the smallest size allowed.
    for (double size = std::ceil(object.fontSize() * 2 - 1) / 2; size > smallest; size -= 0.5) {
        font.setPointSizeF(size);
        if (fitsIn(neededSize(font, available, text, flags), available))
            return font;
    }
    font.setPointSizeF(qMin(smallest, object.fontSize()));
    *fits = fitsIn(neededSize(font, available, text, flags), available);
    return font;
}

QString Report::Builder::wholeLinesThatFit(const QFont& font, const QSizeF& available,
                                           const QString& text, int flags) const {
    // Cut points: after every word; the longest beginning that fits is found by halving.
    QList<qsizetype> ends;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text.at(i).isSpace() && !text.at(i - 1).isSpace())
            ends.append(i);
    ends.append(text.size());
    const auto fitsHeight = [&](qsizetype end) {
        const QSizeF needed = neededSize(font, available, text.left(end), flags);
        return needed.height() <= available.height() + clipSlack;
    };
    qsizetype low = 0; // ends[low - 1] fits (0: nothing does)
    qsizetype high = ends.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fitsHeight(ends[middle - 1]))
            low = middle;
        else
            high = middle - 1;
    }
    return low == 0 ? QString() : text.left(ends[low - 1]);
}

void Report::Builder::traceMemo(const ReportObject& object, const QRectF& box,
                                const QSizeF& available, const QString& text, const QString& drawn,
                                int flags, const QFont& font) {
    TracedMemo& memo = traced_->memo;
    memo.text = text;
    memo.fontFamily = object.fontFamily();
    memo.resolvedFamily = QFontInfo(font).family();
    memo.fontSize = font.pointSizeF();
    memo.templateFontSize = object.fontSize();
    memo.bold = object.bold();
    memo.italic = object.italic();
    memo.wordWrap = object.wordWrap();
    memo.rotation = object.rotation();
    memo.availableSize = available;
    if (text.isEmpty())
        return;
    memo.neededSize = neededSize(font, available, text, flags);
    memo.clippedHorizontally = memo.neededSize.width() > available.width() + clipSlack;
    memo.clippedVertically = memo.neededSize.height() > available.height() + clipSlack;
    // What is printed: the lines kept whole at the output's and at the PDF's resolution,
    // whichever keeps fewer characters.
    const auto characters = [](const std::vector<TextLayouts::PlacedLine>& lines) {
        qsizetype count = 0;
        for (const TextLayouts::PlacedLine& line : lines)
            count += line.text.size();
        return count;
    };
    const std::vector<TextLayouts::PlacedLine> atOutput =
        outputMeasure_->wholeLines(font, available, flags, drawn);
    const std::vector<TextLayouts::PlacedLine> atPdf =
        pdfMeasure_->wholeLines(font, available, flags, drawn);
    const auto& printed = characters(atPdf) < characters(atOutput) ? atPdf : atOutput;
    const int turns = object.rotation() / 90;
    for (const TextLayouts::PlacedLine& line : printed) {
        memo.drawnLines.append(line.text);
        memo.lineBoxes.push_back(turnInto(line.box, box, turns));
    }
}

void Report::Builder::addText(const ReportObject& object, const QRectF& box, const QString& text,
                              int flags, int rotation, const QFont& font) {
    DisplayItem& item = add(DisplayItem::Text);
    item.rect = box;
    item.text = text;
    item.flags = flags;
    item.rotation = quint8(rotation / 90);
    item.color = object.fontColor().rgba();
    item.style = quint32(out_.fontIndex(font));
}

// Index of a picture among the page's pictures; -1 for a null picture.
int Report::Builder::imageIndex(const QImage& image) {
    if (image.isNull())
        return -1;
    std::vector<QImage>& images = page_->images;
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i].cacheKey() == image.cacheKey())
            return int(i);
    images.push_back(image);
    return int(images.size() - 1);
}

// The picture as the pages draw it; a file is read once however many pages show it.
QImage Report::Builder::pictureOf(const ReportObject& object) {
    if (!object.pictureFile().isEmpty()) {
        if (const std::optional<QImage> known = fileImages_.find(object.pictureFile()))
            return *known;
        // A file that cannot be read is remembered too, and not tried again.
        const QImage image = withBlackFirst(readPicture(object.pictureFile()));
        fileImages_.insert(object.pictureFile(), image);
        return image;
    }
    const QImage& image = object.pictureImage();
    if (image.isNull())
        return {};
    if (const std::optional<QImage> known = memoryImages_.find(image.cacheKey()))
        return *known;
    const QImage shown = withBlackFirst(image);
    memoryImages_.insert(image.cacheKey(), shown);
    return shown;
}

QImage Report::Builder::withoutQuietZone(const QImage& picture) {
    if (picture.depth() != 1 || picture.isNull())
        return picture;
    if (const std::optional<QImage> known = symbolImages_.find(picture.cacheKey()))
        return *known;
    const QRect area = qrSymbolArea(picture);
    const QImage symbol = area.isEmpty() ? picture : picture.copy(area);
    symbolImages_.insert(picture.cacheKey(), symbol);
    return symbol;
}

// A 1-bit picture is a symbol (the prepared DataMatrix and QR images, one pixel per module): it
// is drawn with every pixel a whole number of printer dots, so no module comes out a dot wider
// than its neighbour. 0: not such a picture, or its pixels are finer than a dot (scaled freely).
double Report::Builder::wholeDotsPerPixel(const QImage& image, const QSizeF& box) const {
    if (image.depth() != 1 || image.isNull())
        return 0;
    const double perPixel = qMin(box.width() / image.width(), box.height() / image.height());
    const double dots = std::floor(perPixel / dot() + 1e-6);
    return dots >= 1 ? dots : 0;
}

void Report::Builder::addPicture(const ReportObject& object, const QRectF& box) {
    addFill(object, box);
    int index = -1;
    if (object.hasPicture()) {
        const QImage picture = pictureOf(object);
        index = imageIndex(object.stretch() ? withoutQuietZone(picture) : picture);
    }
    if (index >= 0) {
        const QImage image = page_->images[index];
        QSizeF size;
        if (!object.stretch()) {
            const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
            const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
            size =
                QSizeF(image.width() * 96 / (dpmX * 0.0254), image.height() * 96 / (dpmY * 0.0254));
        } else if (const double dots = wholeDotsPerPixel(image, box.size()); dots > 0) {
            size = QSizeF(image.size()) * (dots * dot());
        } else if (object.keepAspect()) {
            size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        } else {
            size = box.size();
        }
        QRectF target(box.topLeft(), size);
        if (object.center())
            target.moveCenter(box.center());
        if (image.depth() == 1) {
            target.moveTopLeft(onDotGrid(target.topLeft()));
            if (const int dots = qRound(target.width() / image.width() / dot());
                object.stretch() && dots >= 2 &&
                std::abs(target.width() / image.width() / dot() - dots) < 1e-6)
                index = imageIndex(dottedImage(image, dots));
        }
        DisplayItem& item = add(DisplayItem::Image);
        item.rect = target;
        item.style = quint32(index);
        if (traced_) {
            traced_->picture.pixelSize = image.size();
            traced_->picture.image = image;
            traced_->picture.imageBox = target;
            traced_->picture.pixelMm = target.width() / image.width() * 25.4 / 96;
        }
    }
    if (traced_)
        traced_->picture.file = object.pictureFile();
    addFrame(object, box);
}

void Report::Builder::addBarcode(const ReportObject& object, const QRectF& box) {
    const QString text = textOf(object, 1);
    const ZXing::BarcodeFormat format = formatOf(object.barcodeType());
    if (traced_) {
        traced_->barcode.symbology = object.barcodeType();
        traced_->barcode.payload = text;
    }
    if (text.isEmpty() || format == ZXing::BarcodeFormat::None)
        return;
    ZXing::BitMatrix matrix;
    try {
        matrix = encodeSymbol(format, text.toStdWString());
    } catch (const std::exception&) {
        return; // a text the symbology cannot carry prints no symbol, as an empty one
    }
    if (matrix.width() <= 0 || matrix.height() <= 0)
        return;
    const int turns = object.rotation() / 90;
    const bool sideways = turns % 2 == 1;
    const QSizeF local = sideways ? box.size().transposed() : box.size();
    const bool matrixCode = isMatrixFormat(format);
    const bool withText = object.showText() && !matrixCode;
    const double textHeight = withText ? object.fontSize() * unitsPerPoint * 1.25 : 0;

    // Modules in whole printer dots, the symbol centred in the room the box gives it and its
    // corner on a dot: every bar and space then prints exactly as wide as the symbology says.
    const QRectF room(QPointF(0, 0), QSizeF(local.width(), local.height() - textHeight));
    const int rows = matrixCode ? matrix.height() : 1;
    double moduleWidth = wholeDots(room.width(), matrix.width()) * dot();
    double moduleHeight = room.height();
    if (matrixCode) {
        moduleWidth = moduleHeight =
            qMin(wholeDots(room.width(), matrix.width()), wholeDots(room.height(), rows)) * dot();
    }
    QRectF symbol(0, 0, moduleWidth * matrix.width(), moduleHeight * rows);
    symbol.moveCenter(room.center());
    const QRectF symbolOnPage = turnInto(symbol, box, turns);
    const QPointF snap = onDotGrid(symbolOnPage.topLeft()) - symbolOnPage.topLeft();
    DisplayItem& item = add(DisplayItem::Bars);
    std::vector<QRectF>& bars = page_->bars;
    item.barsOffset = int(bars.size());
    for (int row = 0; row < rows; ++row) {
        int column = 0;
        while (column < matrix.width()) {
            if (!matrix.get(column, row)) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < matrix.width() && matrix.get(column, row))
                ++column;
            // A fiftieth of a dot inside each edge across the bars (rows too in a 2D code): a
            // rasteriser that paints every pixel a shape touches (PostScript's rule, used by PDF
            // rasterisers and drivers) would otherwise grow each bar whose edge lies on a pixel
            // boundary by a dot; one that paints pixel centres is not affected.
            const double inset = dot() / 50;
            const QRectF bar(symbol.left() + start * moduleWidth + inset,
                             symbol.top() + row * moduleHeight + (matrixCode ? inset : 0),
                             (column - start) * moduleWidth - 2 * inset,
                             moduleHeight - (matrixCode ? 2 * inset : 0));
            bars.push_back(turnInto(bar, box, turns).translated(snap));
        }
    }
    item.barsCount = int(bars.size()) - item.barsOffset;
    if (traced_) {
        TracedBarcode& traced = traced_->barcode;
        constexpr double mmPerUnit = 25.4 / 96;
        traced.drawn = true;
        traced.columns = matrix.width();
        traced.rows = rows;
        traced.moduleWidthMm = moduleWidth * mmPerUnit;
        traced.barHeightMm = moduleHeight * mmPerUnit;
        traced.symbolSizeMm = symbol.size() * mmPerUnit;
        traced.symbolBox = symbolOnPage.translated(snap);
        traced.quietZoneMm = quietZoneModules(object.barcodeType()) * moduleWidth * mmPerUnit;
    }
    if (withText) {
        const QRectF textBox(0, local.height() - textHeight, local.width(), textHeight);
        const QRectF onPage = turnInto(textBox, box, turns);
        addText(object, onPage, text, Qt::AlignHCenter | Qt::AlignVCenter, object.rotation(),
                fontOf(object));
    }
}

// Field references belong to the template: they are expanded in the lines that are still the
// template's own (the handler left them in place), never in a line the handler wrote, since
// that text comes from a record and must print exactly as the record has it.
QString Report::Builder::textOf(const ReportObject& object, qsizetype lineCount) const {
    const QStringList& lines = object.lines();
    lineCount = qMin(lineCount, lines.size());
    QString text;
    for (qsizetype i = 0; i < lineCount; ++i) {
        if (i > 0)
            text.append(QLatin1Char('\n'));
        text.append(object.isTemplateLine(lines[i]) ? substitute(lines[i]) : lines[i]);
    }
    return text;
}

QString Report::Builder::substitute(const QString& text) const {
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString result;
    result.reserve(text.size() + 32);
    qsizetype position = 0;
    while (position < text.size()) {
        qsizetype open = text.indexOf(QLatin1Char('['), position);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            result.append(QStringView(text).mid(position));
            break;
        }
        // "Ped: [x [not_num]": the reference is the innermost bracket before the "]".
        open = text.lastIndexOf(QLatin1Char('['), close);
        result.append(QStringView(text).mid(position, open - position));
        const QString reference = text.mid(open + 1, close - open - 1);
        const qsizetype colon = reference.indexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? reference : reference.left(colon);
        std::optional<QString> value;
        if (const int field = data_.fieldIndex(name); field >= 0)
            value = data_.value(field);
        else if (name == u"PAGE#")
            value = QString::number(pagesBuilt_);
        if (value && colon >= 0)
            value = applyDisplayFormat(reference.mid(colon + 1), *value);
        if (value)
            result.append(*value);
        else // not a field, or a format of no such name: printed as written
            result.append(QStringView(text).mid(open, close - open + 1));
        position = close + 1;
    }
    return result;
}

Report::Report(const QString& name, QObject* parent) : QObject(parent), name_(name) {
    setObjectName(name);
}

Report::~Report() = default;

void Report::loadFromFile(const QString& fileName) {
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
    QPageSize pageSize(sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    if (paperRequested_) {
        orientation = requestedOrientation_;
        const auto printerLayout = printerName_.isEmpty() || printerChosenByEngine_
                                       ? std::optional<QPageLayout>()
                                       : reportPrinter().pageLayout(printerName_);
        pageSize = printerLayout ? printerLayout->pageSize()
                                 : QPageSize(requestedSizeMm_, QPageSize::Millimeter, QString(),
                                             QPageSize::ExactMatch);
    }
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

namespace {
const QString noRecordsText = QStringLiteral("Não há registros para imprimir.");
} // namespace

bool Report::prepareReport() {
    SdfDataSet* data = startPreparing();
    if (!data)
        return false;
    try {
        Builder(*this, *data, Builder::Pages::Kept).run();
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

std::unique_ptr<Report::Builder> Report::startStreaming() {
    SdfDataSet* data = startPreparing();
    if (!data)
        return nullptr;
    auto builder = std::make_unique<Builder>(*this, *data, Builder::Pages::Streamed);
    if (builder->pageCount() == 0) {
        error_ = noRecordsText;
        return nullptr;
    }
    return builder;
}

bool Report::prepareAndExportToPdf(const QString& fileName) {
    const std::unique_ptr<Builder> builder = startStreaming();
    if (!builder)
        return false;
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
    const std::unique_ptr<Builder> streaming = startStreaming();
    if (!streaming)
        return false;
    Builder& builder = *streaming;
    // The printer asks for the pages in order; each is built when it is asked for.
    int built = 0;
    const PreparedPage* current = nullptr;
    TextLayouts layouts;
    ReportPrintJob job = printJob(copies, builder.pageCount());
    job.paintPage = [&](QPainter& painter, int index) {
        if (index == built) {
            current = builder.nextPage();
            ++built;
        } else if (index != built - 1) {
            throw ReportError(
                QStringLiteral("A impressora pediu as páginas de \"%1\" fora de ordem.")
                    .arg(name_));
        }
        if (current)
            prepared_.paint(painter, *current, &layouts);
    };
    reportPrinter().print(job);
    // A printer that did not ask for every page still has every record filled and placed.
    builder.run();
    return true;
}

ReportPrintJob Report::printJob(int copies, int pageCount) const {
    keepPageBuffersInHeap();
    ReportPrintJob job;
    job.printerName = printerName_.isEmpty() ? reportPrinter().defaultPrinterName() : printerName_;
    job.documentName = name_;
    job.copies = qMax(1, copies);
    job.layout = prepared_.layout;
    job.pageCount = pageCount;
    return job;
}

void Report::showReport() {
    if (prepareReport())
        showPreparedReport();
}

void Report::showPreparedReport() {
    ReportPreview preview(*this);
    preview.exec();
}

void Report::printPreparedReport(const QList<int>& pages, int copies) {
    QList<int> selected;
    for (int page : pages)
        if (page >= 0 && page < prepared_.count())
            selected.append(page);
    if (pages.isEmpty())
        for (int page = 0; page < prepared_.count(); ++page)
            selected.append(page);
    if (selected.isEmpty())
        return;
    ReportPrintJob job = printJob(copies, int(selected.size()));
    auto layouts = std::make_shared<TextLayouts>();
    job.paintPage = [this, selected, layouts](QPainter& painter, int index) {
        prepared_.paint(painter, selected.at(index), layouts.get());
    };
    reportPrinter().print(job);
}

void Report::exportToPdf(const QString& fileName) {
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
