#include "report/PageBuilder.h"

#include "report/DisplayFormats.h"
#include "report/PdfDocument.h"
#include "report/ReportDataSource.h"
#include "report/SdfDataSet.h"
#include "report/TextLayouts.h"

#include <QFontInfo>
#include <QPainter>

#include <cmath>

namespace klb {

namespace {

constexpr double unitsPerMm = 96.0 / 25.4;

QFont fontOf(const ReportObject& object) {
    QFont font(object.fontFamily());
    font.setPointSizeF(object.fontSize());
    font.setBold(object.bold());
    font.setItalic(object.italic());
    // The same glyph widths on screen, printer and PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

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

PageBuilder::Grid PageBuilder::layoutGrid() const {
    const ReportTemplate& t = template_;
    const PageSetup& setup = t.page;
    const QSizeF page = out_.pageSize();
    const QMarginsF marginsMm = job_.marginsMm
                                    ? *job_.marginsMm
                                    : QMarginsF(setup.marginLeftMm, setup.marginTopMm,
                                                setup.marginRightMm, setup.marginBottomMm);
    QRectF area(QPointF(0, 0), page);
    area = area.marginsRemoved(marginsMm * unitsPerMm);
    area.translate(job_.leftPosition, 0);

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

QPointF PageBuilder::cellOrigin(int cell) const {
    const PageSetup& setup = template_.page;
    const int column = setup.acrossFirst ? cell % grid_.columns : cell / grid_.rows;
    const int row = setup.acrossFirst ? cell / grid_.columns : cell % grid_.rows;
    return grid_.body.topLeft() + QPointF(column * (grid_.cellWidth + setup.columnGap),
                                          row * (grid_.cellHeight + setup.rowGap));
}

PageBuilder::PageBuilder(Job job, PreparedPages& out, Pages pages)
    : job_(std::move(job)), template_(*job_.reportTemplate), data_(*job_.data),
      source_(*job_.source), out_(out), keep_(pages),
      graphics_(job_.outputResolution, pages == Pages::Kept) {
    out_.clear();
    out_.layout = job_.layout;
    grid_ = layoutGrid();
    cellsPerPage_ = grid_.columns * grid_.rows;

    source_.beginRun();
    const int firstCell = job_.firstCell;
    cell_ = firstCell > 0 && firstCell < cellsPerPage_ ? firstCell : 0;
    const int records = source_.runLength();
    pageCount_ = records > 0 ? (cell_ + records + cellsPerPage_ - 1) / cellsPerPage_ : 0;
}

PageBuilder::~PageBuilder() {
    finish();
}

const PreparedPage* PageBuilder::nextPage() {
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
        if (job_.progress && ++recordsDone_ % 50 == 0)
            job_.progress->recordsPlaced(recordsDone_);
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

void PageBuilder::finish() {
    if (finished_)
        return;
    finished_ = true;
    if (job_.nextFreeCell)
        *job_.nextFreeCell = pagesBuilt_ > 0 ? cell_ : 0;
    source_.endRun();
}

void PageBuilder::startPage() {
    ++pagesBuilt_;
    if (keep_ == Pages::Kept) {
        page_ = &out_.pages.emplace_back();
    } else {
        scratch_.clear();
        page_ = &scratch_;
    }
    if (job_.trace)
        job_.trace->pages.emplace_back();
}

void PageBuilder::renderBand(BandKind kind, QPointF origin) {
    Band* band = template_.band(kind);
    if (!band)
        return;
    for (auto& object : band->objects)
        renderObject(*object, origin);
}

void PageBuilder::renderObject(ReportObject& object, QPointF origin) {
    object.restoreTemplateState();
    if (job_.fill)
        job_.fill(object.lines(), object);
    const QRectF box = object.geometry().translated(origin);
    traced_ = nullptr;
    if (job_.trace) {
        TracedObject& traced = job_.trace->pages.back().objects.emplace_back();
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
        graphics_.addPicture(*page_, object, box, traced_);
        break;
    case ObjectKind::Barcode:
        addBarcode(object, box);
        break;
    case ObjectKind::Line: {
        DisplayItem& item = addItem(*page_, DisplayItem::Line);
        item.rect = box;
        item.penWidth = float(object.lineWidth());
        item.color = object.lineColor().rgba();
        break;
    }
    case ObjectKind::Rectangle: {
        if (object.fillColor().isValid()) {
            DisplayItem& fill = addItem(*page_, DisplayItem::Fill);
            fill.rect = box;
            fill.color = object.fillColor().rgba();
        }
        if (object.frameWidth() > 0) {
            DisplayItem& frame = addItem(*page_, DisplayItem::Frame);
            frame.rect = box;
            frame.flags = FrameAll;
            frame.penWidth = float(object.frameWidth());
            frame.color = object.frameColor().rgba();
        }
        break;
    }
    }
}

void PageBuilder::addMemo(const ReportObject& object, const QRectF& box) {
    // Fill below the text, frame above it.
    addFill(*page_, object, box);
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
    addFrame(*page_, object, box);
    if (traced_)
        traceMemo(object, box, available, text, drawn, flags, font);
}

void PageBuilder::addBarcode(const ReportObject& object, const QRectF& box) {
    const QString text = textOf(object, 1);
    if (const std::optional<QRectF> caption =
            graphics_.addBarcode(*page_, object, box, text, traced_))
        addText(object, *caption, text, Qt::AlignHCenter | Qt::AlignVCenter, object.rotation(),
                fontOf(object));
}

namespace {
// Half a pixel at 1200 dpi of slack: the painter clips on whole device pixels.
constexpr double clipSlack = 0.05;

bool fitsIn(const QSizeF& needed, const QSizeF& available) {
    return needed.width() <= available.width() + clipSlack &&
           needed.height() <= available.height() + clipSlack;
}
} // namespace

QSizeF PageBuilder::neededSize(const QFont& font, const QSizeF& available, const QString& text,
                               int flags) const {
    if (!outputMeasure_) {
        outputMeasure_ = std::make_unique<TextMeasure>(job_.outputResolution);
        pdfMeasure_ = std::make_unique<TextMeasure>(pdfResolution);
    }
    const QSizeF atOutput = outputMeasure_->laidOutSize(font, available, flags, text);
    const QSizeF atPdf = pdfMeasure_->laidOutSize(font, available, flags, text);
    return atOutput.expandedTo(atPdf);
}

QFont PageBuilder::fittedFont(const ReportObject& object, const QSizeF& available,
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

QString PageBuilder::wholeLinesThatFit(const QFont& font, const QSizeF& available,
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

void PageBuilder::traceMemo(const ReportObject& object, const QRectF& box, const QSizeF& available,
                            const QString& text, const QString& drawn, int flags,
                            const QFont& font) {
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

void PageBuilder::addText(const ReportObject& object, const QRectF& box, const QString& text,
                          int flags, int rotation, const QFont& font) {
    DisplayItem& item = addItem(*page_, DisplayItem::Text);
    item.rect = box;
    item.text = text;
    item.flags = flags;
    item.rotation = quint8(rotation / 90);
    item.color = object.fontColor().rgba();
    item.style = quint32(out_.fontIndex(font));
}

// Field references belong to the template: they are expanded in the lines that are still the
// template's own (the handler left them in place), never in a line the handler wrote, since
// that text comes from a record and must print exactly as the record has it.
QString PageBuilder::textOf(const ReportObject& object, qsizetype lineCount) const {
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

QString PageBuilder::substitute(const QString& text) const {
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

} // namespace klb
