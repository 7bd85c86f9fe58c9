#include "tools/audit/AuditRules.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>

// What the audit measures against, where documents.md leaves a choice or contradicts itself:
// - Barcodes stay 5 mm from the edge of their label [O], the shipper's code (CodRast) too,
//   although its band (140-148 mm) would put it 2.7 mm from the bottom: the [O] edge wins, and
//   its bars end at 145 mm; their 10 mm height [S] only warns.
// - The edge is the label's: the page of a thermal label, the cell of a 4-up or 6-up sheet, the
//   sheet of a form. Other content keeps 2 mm from it [S]. The sheet grids' "5 mm inside each
//   cell" [S] contradicts the 2 mm of the label areas; office sheets get a 4 mm warning from the
//   paper edge instead, which is what a laser printer loses.
// - No text under 6 pt warns [S]; on a DANFE (templates named "...Danfe...") it fails [O].
// - The label 2D symbol is at least 20 x 20 mm on every label: the 25 mm of the 10x15 is its
//   frame with the 3 mm clear zone. The 6 mm next to address text is not measured.
// - Registered letters and the combined label models are labels: the 80 x 18 mm tracking and
//   40 x 18 mm CEP bars apply to them as to any label. Where a combined model's page (or a 6-up
//   label cell) cannot hold those sizes, its symbols give way (never its text) down to the size
//   written down in ReducedSymbols.cpp with the reason: that is a listed reduced symbol, not a
//   failure.
// - Quiet zones: 10 modules left and right of a linear code; 3 mm around the label 2D symbol.
//   An outline (role="frame") is print inside a quiet zone; a background is not.
// - Text is judged by what is printed: the lines the engine puts down whole (the trace's drawn
//   lines), never the box. A text fits when every character of it is on those lines; a field
//   of the record prints whole when its whole value is on the lines of one object.
// - Overlaps compare the glyphs of the printed lines, not the generous box, with 0.3 mm of
//   tolerance. Frames and backgrounds may hold other objects, but text over a shape's outline
//   (a rectangle's sides, a line, the inked pixels of a picture) overlaps whatever the shape's
//   role.
namespace klb::audit {

namespace {

constexpr double unitsPerMm = 96.0 / 25.4;

double mm(double units) {
    return units / unitsPerMm;
}
double units(double millimetres) {
    return millimetres * unitsPerMm;
}

// Two boxes closer than this are not taken for an overlap: line spacing and the anti-aliased
// edge of a glyph are not ink on somebody else's text.
constexpr double overlapToleranceMm = 0.3;

// What documents.md asks of each symbol. Sizes are the smallest the readers accept; the
// tolerance takes the rounding to whole printer dots (0.125 mm at 203 dpi).
constexpr double dotToleranceMm = 0.15;
// Modules are measured to 0.01 mm (4 dots at 203 dpi are 0.5004 mm, 6 at 300 dpi 0.508 mm).
constexpr double moduleToleranceMm = 0.01;
constexpr double trackingHeightMm = 18;  // [O] 80 x 18 mm
constexpr double cepHeightMm = 18;       // [O] 40 x 18 mm
constexpr double linearModuleMm = 0.50;  // [O] X = 4 dots at 203 dpi (0.50 mm), 6 at 300+
constexpr double labelSymbolMm = 20;     // [O] the label 2D symbol, 20-22 mm
constexpr double labelSymbolClearMm = 3; // [O] clear around the label 2D symbol
constexpr double shortBarsMm = 10;       // [S] key, declaration, Lumo and shipper codes
constexpr double arBarsMm = 9.5;         // [S] about 50 x 10 mm on the AR card
constexpr double barcodeEdgeMm = 5;      // [O] barcodes stay 5 mm from the label edge
constexpr double contentEdgeMm = 2;      // [S] other content 2 mm from the label edge
constexpr double laserEdgeMm = 4;        // [S] office printers do not print the sheet edge
constexpr double smallestFontPt = 6;     // [S]; [O] on the DANFE

// The official sizes as the reduced-symbol findings name them.
constexpr const char* officialTracking = "80 x 18 mm, module 0.50 mm";
constexpr const char* officialCep = "40 x 18 mm, module 0.50 mm";
constexpr const char* officialLabelSymbol = "20 x 20 mm";

const std::vector<Rule> ruleTable = {
    {"text-fit", Severity::Failure,
     "every character of a visible text is printed: the lines drawn whole hold the whole text "
     "(a line the box cuts or the engine leaves out is lost)"},
    {"field-whole", Severity::Failure,
     "every record field a template shows (names, address parts, CEPs, invoice, order, "
     "contract, observations, tracking code) is printed whole on one object's drawn lines"},
    {"overlap", Severity::Failure,
     "no two visible objects overlap, unless the template marks one of them as frame or "
     "background (role=\"frame\"/\"background\"); text never crosses a shape's outline or "
     "a picture's ink, whatever the shape's role"},
    {"service-name", Severity::Failure,
     "every Correios label shows its service name (lblservico or lblServicoItalico), with and "
     "without contract"},
    {"tracking-size", Severity::Failure,
     "the tracking Code 128 of a label has bars at least 18 mm tall and modules of at least 4 "
     "dots at 203 dpi (80 x 18 mm)"},
    {"cep-size", Severity::Failure,
     "the CEP Code 128 has bars at least 18 mm tall and modules of at least 4 dots at 203 dpi "
     "(40 x 18 mm)"},
    {"cep-payload", Severity::Failure, "the CEP Code 128 holds exactly the CEP's eight digits"},
    {"label-2d-size", Severity::Failure,
     "the label 2D symbol (DataMatrix, or the QR of the pre-posting labels) is at least 20 x 20 "
     "mm"},
    {"reduced-symbol", Severity::Warning,
     "a symbol below its official size where the model's page cannot hold it: no smaller than "
     "the size written down with its reason (tools/audit/ReducedSymbols.cpp)"},
    {"2d-square", Severity::Failure, "a DataMatrix is square (ECC 200 square sizes)"},
    {"quiet-zone", Severity::Failure,
     "nothing else is printed in a barcode's quiet zone (10 modules beside a linear code, 3 mm "
     "around the label 2D symbol)"},
    {"prepared-symbol", Severity::Failure,
     "a template whose layout row prepares a symbol has a DataMatrix object to show it"},
    {"barcode-edge", Severity::Failure, "barcodes stay 5 mm from the edge of their label"},
    {"outside-paper", Severity::Failure, "everything lies on the paper the layout row prints on"},
    {"danfe-font", Severity::Failure, "no text under 6 pt on a DANFE"},
    {"cep-display", Severity::Failure, "the addressee's CEP prints as 00000-000 (CepDest)"},
    {"tracking-display", Severity::Failure,
     "the tracking number prints as AA 000 000 000 BR above its bars (txtObjeto)"},
    {"small-bars", Severity::Warning,
     "the access key, declaration, Lumo and shipper codes have bars at least 10 mm tall; the "
     "AR's tracking bars about 10 mm"},
    {"font-size", Severity::Warning, "no text under 6 pt"},
    {"content-edge", Severity::Warning, "content stays 2 mm from the edge of its label"},
    {"laser-edge", Severity::Warning,
     "on office sheets content stays 4 mm from the paper edge, which laser printers lose"},
    {"key-display", Severity::Warning,
     "the access key prints in 11 groups of four digits (txtChaveAcesso)"},
};

// A text without its blanks and line breaks: wrapping turns blanks into breaks, and what
// counts is that every other character is printed, in order.
QString squeezed(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            out.append(c);
    return out;
}

// Only the letters and digits of a text, in order.
QString lettersAndDigits(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            out.append(c);
    return out;
}

const QStringList fieldNames = {
    QStringLiteral("des_nom"),    QStringLiteral("des_log"),  QStringLiteral("des_nro"),
    QStringLiteral("des_cpl"),    QStringLiteral("des_brr"),  QStringLiteral("des_cid"),
    QStringLiteral("des_cep"),    QStringLiteral("rem_nom"),  QStringLiteral("rem_log"),
    QStringLiteral("rem_nro"),    QStringLiteral("rem_cpl"),  QStringLiteral("rem_brr"),
    QStringLiteral("rem_cid"),    QStringLiteral("rem_cep"),  QStringLiteral("not_num"),
    QStringLiteral("nro_pedido"), QStringLiteral("ctt_nro"),  QStringLiteral("vol_obs1"),
    QStringLiteral("vol_obs2"),   QStringLiteral("vol_obs3"), QStringLiteral("ect_reg"),
};

const Rule& ruleById(const char* id) {
    for (const Rule& r : ruleTable)
        if (qstrcmp(r.id, id) == 0)
            return r;
    return ruleTable.front();
}

class PageChecker {
public:
    PageChecker(const TracedPage& page, const PageContext& context)
        : page_(page), context_(context) {}

    std::vector<Finding> run() {
        for (const TracedObject& object : page_.objects)
            if (object.visible)
                checkObject(object);
        checkOverlaps();
        checkOutlines();
        checkQuietZones();
        checkFields();
        if (context_.serviceNamesKnown)
            checkServiceNames();
        return std::move(findings_);
    }

private:
    void add(const char* id, const QString& object, const QString& detail,
             const ReducedSymbol* reduced = nullptr) {
        const Rule& r = ruleById(id);
        findings_.push_back({QString::fromLatin1(r.id), r.severity, context_.templateName,
                             context_.optionSet, object, detail, reduced});
    }

    // A symbol under its official size fails, unless its model has it written down among the
    // reduced symbols and it still reaches the size written there (within a printer dot).
    void addSizeFinding(const char* id, const QString& object, const SymbolSize& drawn,
                        const char* official) {
        const QString measure = describe(drawn);
        const ReducedSymbol* reduced =
            reducedSymbolFor(QLatin1String(id), context_.templateName, object);
        if (!reduced) {
            add(id, object, measure);
        } else if (reaches(drawn, reduced->floor)) {
            add("reduced-symbol", object,
                QStringLiteral("%1 (official %2): %3")
                    .arg(measure, QLatin1String(official), QString::fromUtf8(reduced->reason)),
                reduced);
        } else {
            add(id, object,
                QStringLiteral("%1, under the %2 written down for this model")
                    .arg(measure, describe(reduced->floor)));
        }
    }

    static bool reaches(const SymbolSize& drawn, const SymbolSize& floor) {
        return drawn.widthMm >= floor.widthMm - dotToleranceMm &&
               drawn.heightMm >= floor.heightMm - dotToleranceMm &&
               drawn.moduleMm >= floor.moduleMm - moduleToleranceMm;
    }

    // The parts of an object that put ink on the paper.
    std::vector<QRectF> ink(const TracedObject& object) const {
        switch (object.kind) {
        case ObjectKind::Memo: {
            const MemoStyle style = context_.memoStyles.value(object.name);
            if (style.paintsBox)
                return {object.box};
            if (object.memo.text.trimmed().isEmpty())
                return {};
            if (!object.memo.lineBoxes.empty())
                return object.memo.lineBoxes;
            return {textBox(object, style)};
        }
        case ObjectKind::Barcode:
            if (!object.barcode.drawn)
                return {};
            return {object.barcode.symbolBox};
        case ObjectKind::Picture:
            if (object.picture.pixelSize.isEmpty())
                return {};
            return {object.picture.imageBox};
        case ObjectKind::Line:
            return {object.box.adjusted(-0.5, -0.5, 0.5, 0.5)};
        case ObjectKind::Rectangle:
            if (object.role == ObjectRole::Background)
                return {object.box};
            return strokes(object.box);
        }
        return {};
    }

    static std::vector<QRectF> strokes(const QRectF& box) {
        const double w = 0.75;
        return {QRectF(box.left() - w, box.top() - w, box.width() + 2 * w, 2 * w),
                QRectF(box.left() - w, box.bottom() - w, box.width() + 2 * w, 2 * w),
                QRectF(box.left() - w, box.top() - w, 2 * w, box.height() + 2 * w),
                QRectF(box.right() - w, box.top() - w, 2 * w, box.height() + 2 * w)};
    }

    // Where the laid-out text sits in its box: its needed size (at most the box) placed by the
    // memo's alignment.
    static QRectF textBox(const TracedObject& object, const MemoStyle& style) {
        const bool sideways = (object.memo.rotation / 90) % 2 == 1;
        QSizeF needed = object.memo.neededSize;
        if (sideways)
            needed.transpose();
        needed = needed.boundedTo(object.box.size());
        if (needed.isEmpty())
            return object.box;
        QRectF text(object.box.topLeft(), needed);
        const int align = style.alignment;
        if (sideways) {
            text.moveCenter(object.box.center());
            return text;
        }
        if (align & Qt::AlignHCenter)
            text.moveLeft(object.box.center().x() - needed.width() / 2);
        else if (align & Qt::AlignRight)
            text.moveRight(object.box.right());
        if (align & Qt::AlignVCenter)
            text.moveTop(object.box.center().y() - needed.height() / 2);
        else if (align & Qt::AlignBottom)
            text.moveBottom(object.box.bottom());
        return text;
    }

    const QRectF* cellOf(const QRectF& box) const {
        for (const QRectF& cell : context_.cells)
            if (cell.contains(box.center()))
                return &cell;
        return nullptr;
    }

    static double edgeDistance(const QRectF& box, const QRectF& area) {
        return std::min({box.left() - area.left(), box.top() - area.top(),
                         area.right() - box.right(), area.bottom() - box.bottom()});
    }

    void checkObject(const TracedObject& object) {
        const std::vector<QRectF> parts = ink(object);
        if (parts.empty())
            return;
        QRectF bounds;
        for (const QRectF& part : parts)
            bounds |= part;
        checkEdges(object, bounds);
        switch (object.kind) {
        case ObjectKind::Memo:
            checkMemo(object);
            break;
        case ObjectKind::Barcode:
            checkBarcode(object);
            break;
        case ObjectKind::Picture:
            checkPicture(object);
            break;
        default:
            break;
        }
    }

    void checkEdges(const TracedObject& object, const QRectF& bounds) {
        const QRectF paper(QPointF(0, 0), context_.paper);
        const double tolerance = units(0.1);
        if (!paper.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(bounds)) {
            add("outside-paper", object.name,
                QStringLiteral("reaches %1 mm past the paper edge")
                    .arg(-mm(edgeDistance(bounds, paper)), 0, 'f', 1));
            return;
        }
        if (context_.laserPaper && edgeDistance(bounds, paper) < units(laserEdgeMm) - tolerance)
            add("laser-edge", object.name,
                QStringLiteral("%1 mm from the sheet edge")
                    .arg(mm(edgeDistance(bounds, paper)), 0, 'f', 1));
        const QRectF* cell = cellOf(bounds);
        if (!cell)
            return;
        const double distance = edgeDistance(bounds, *cell);
        if (object.kind == ObjectKind::Barcode && distance < units(barcodeEdgeMm) - tolerance)
            add("barcode-edge", object.name,
                QStringLiteral("%1 mm from the label edge").arg(mm(distance), 0, 'f', 1));
        else if (object.role == ObjectRole::Content && distance < units(contentEdgeMm) - tolerance)
            add("content-edge", object.name,
                QStringLiteral("%1 mm from the label edge").arg(mm(distance), 0, 'f', 1));
    }

    bool onDanfe() const {
        return context_.templateName.contains(QLatin1String("Danfe"), Qt::CaseInsensitive);
    }

    void checkMemo(const TracedObject& object) {
        const TracedMemo& memo = object.memo;
        const QString whole = squeezed(memo.text);
        const QString printed = squeezed(memo.drawnLines.join(QLatin1Char(' ')));
        if (printed != whole)
            add("text-fit", object.name,
                QStringLiteral("prints %1 of %2 characters, needs %3 x %4 mm, has %5 x %6 mm "
                               "at %7 pt (\"%8\")")
                    .arg(printed.size())
                    .arg(whole.size())
                    .arg(mm(memo.neededSize.width()), 0, 'f', 1)
                    .arg(mm(memo.neededSize.height()), 0, 'f', 1)
                    .arg(mm(memo.availableSize.width()), 0, 'f', 1)
                    .arg(mm(memo.availableSize.height()), 0, 'f', 1)
                    .arg(memo.fontSize)
                    .arg(memo.text.left(60).replace(QLatin1Char('\n'), QLatin1String(" / "))));
        if (memo.fontSize > 0 && memo.fontSize < smallestFontPt - 0.01)
            add(onDanfe() ? "danfe-font" : "font-size", object.name,
                QStringLiteral("%1 pt").arg(memo.fontSize));
        const QString text = memo.text.trimmed();
        static const QRegularExpression cep(QStringLiteral("^\\d{5}-\\d{3}\\b"));
        static const QRegularExpression tracking(
            QStringLiteral("^[A-Z]{2} \\d{3} \\d{3} \\d{3} [A-Z]{2}$"));
        static const QRegularExpression key(QStringLiteral("^(\\d{4} ){10}\\d{4}$"));
        if (object.name == u"CepDest" && !cep.match(text).hasMatch())
            add("cep-display", object.name, QStringLiteral("prints \"%1\"").arg(text));
        if (object.name == u"txtObjeto" && !tracking.match(text).hasMatch())
            add("tracking-display", object.name, QStringLiteral("prints \"%1\"").arg(text));
        if (object.name == u"txtChaveAcesso" && !key.match(text).hasMatch())
            add("key-display", object.name, QStringLiteral("prints \"%1\"").arg(text));
    }

    void checkBarcode(const TracedObject& object) {
        const TracedBarcode& code = object.barcode;
        if (!code.drawn)
            return;
        const QString& name = object.name;
        const SymbolSize drawn{code.symbolSizeMm.width(), code.barHeightMm, code.moduleWidthMm};
        const QString size = describe(drawn);
        const bool linear = code.rows <= 1;
        if (name == u"BarObjeto" || name == u"CodBarObjeto") {
            if (code.barHeightMm < trackingHeightMm - dotToleranceMm ||
                code.moduleWidthMm < linearModuleMm - moduleToleranceMm)
                addSizeFinding("tracking-size", name, drawn, officialTracking);
        } else if (name == u"BarDest") {
            if (code.barHeightMm < cepHeightMm - dotToleranceMm ||
                code.moduleWidthMm < linearModuleMm - moduleToleranceMm)
                addSizeFinding("cep-size", name, drawn, officialCep);
            static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
            if (!eightDigits.match(code.payload).hasMatch())
                add("cep-payload", name, QStringLiteral("encodes \"%1\"").arg(code.payload));
        } else if (name == u"CodBarAR") {
            if (code.barHeightMm < arBarsMm - dotToleranceMm)
                add("small-bars", name, size);
        } else if (linear && code.barHeightMm < shortBarsMm - dotToleranceMm) {
            add("small-bars", name, size);
        }
        if (code.symbology == u"DataMatrix" && code.columns != code.rows)
            add("2d-square", name,
                QStringLiteral("%1 x %2 modules").arg(code.columns).arg(code.rows));
    }

    // The label's own 2D symbol comes as a picture prepared for the record.
    static bool showsPreparedSymbol(const TracedObject& object) {
        return object.kind == ObjectKind::Picture && object.name == u"DataMatrix" &&
               object.picture.file.contains(QLatin1String("TempDM")) &&
               !object.picture.pixelSize.isEmpty();
    }

    bool isArDigitalSymbol() const {
        return context_.templateName.startsWith(QLatin1String("ARDigital"));
    }

    void checkPicture(const TracedObject& object) {
        if (!showsPreparedSymbol(object))
            return;
        const QSize pixels = object.picture.pixelSize;
        const QRectF box = object.picture.imageBox;
        if (pixels.width() != pixels.height())
            add("2d-square", object.name,
                QStringLiteral("%1 x %2 pixels").arg(pixels.width()).arg(pixels.height()));
        if (isArDigitalSymbol())
            return; // the AR-digital code is 8-10 mm by design
        const double side = mm(std::min(box.width(), box.height()));
        if (side < labelSymbolMm - dotToleranceMm)
            addSizeFinding("label-2d-size", object.name, {side, 0, 0}, officialLabelSymbol);
    }

    // Every object with ink, for the pairwise checks.
    struct Inked {
        const TracedObject* object;
        std::vector<QRectF> parts;
    };

    std::vector<Inked> inkedObjects() const {
        std::vector<Inked> out;
        for (const TracedObject& object : page_.objects) {
            if (!object.visible)
                continue;
            std::vector<QRectF> parts = ink(object);
            if (!parts.empty())
                out.push_back({&object, std::move(parts)});
        }
        return out;
    }

    static bool meets(const std::vector<QRectF>& a, const std::vector<QRectF>& b,
                      double tolerance) {
        for (const QRectF& x : a)
            for (const QRectF& y : b) {
                const QRectF common = x & y;
                if (common.width() > tolerance && common.height() > tolerance)
                    return true;
            }
        return false;
    }

    void checkOverlaps() {
        const std::vector<Inked> inked = inkedObjects();
        const double tolerance = units(overlapToleranceMm);
        QSet<QString> reported;
        for (std::size_t i = 0; i < inked.size(); ++i) {
            const TracedObject& a = *inked[i].object;
            if (a.role != ObjectRole::Content)
                continue;
            for (std::size_t j = i + 1; j < inked.size(); ++j) {
                const TracedObject& b = *inked[j].object;
                if (b.role != ObjectRole::Content)
                    continue;
                if (!meets(inked[i].parts, inked[j].parts, tolerance))
                    continue;
                const QString pair = nameOf(a) + QLatin1String(" / ") + nameOf(b);
                if (!reported.contains(pair)) {
                    reported.insert(pair);
                    add("overlap", pair, {});
                }
            }
        }
    }

    static QString nameOf(const TracedObject& object) {
        if (!object.name.isEmpty())
            return object.name;
        // Unnamed captions and rules: say what they print and where.
        const QString what = object.kind == ObjectKind::Memo
                                 ? QStringLiteral("\"%1\"").arg(object.memo.text.left(24))
                                 : QStringLiteral("unnamed object");
        return QStringLiteral("%1 at %2,%3 mm")
            .arg(what)
            .arg(mm(object.box.left()), 0, 'f', 0)
            .arg(mm(object.box.top()), 0, 'f', 0);
    }

    // Text over a shape's outline: a rectangle's sides, a line, the inked pixels of a picture,
    // whatever role the shape has (content pairs are checked above).
    void checkOutlines() {
        const double tolerance = units(overlapToleranceMm);
        for (const TracedObject& shape : page_.objects) {
            if (!shape.visible || shape.role == ObjectRole::Content)
                continue;
            for (const TracedObject& text : page_.objects) {
                if (!text.visible || text.kind != ObjectKind::Memo || &text == &shape ||
                    context_.memoStyles.value(text.name).paintsBox)
                    continue;
                const std::vector<QRectF> lines = ink(text);
                if (lines.empty() || !crossesOutline(shape, lines, tolerance))
                    continue;
                add("overlap", nameOf(text) + QLatin1String(" / ") + nameOf(shape),
                    QStringLiteral("the text crosses the outline of %1").arg(nameOf(shape)));
            }
        }
    }

    static bool crossesOutline(const TracedObject& shape, const std::vector<QRectF>& lines,
                               double tolerance) {
        switch (shape.kind) {
        case ObjectKind::Rectangle:
            return meets(strokes(shape.box), lines, tolerance);
        case ObjectKind::Line:
            return meets({shape.box.adjusted(-0.5, -0.5, 0.5, 0.5)}, lines, tolerance);
        case ObjectKind::Picture:
            return inksUnder(shape.picture, lines, tolerance);
        default:
            return false;
        }
    }

    // Whether a dark pixel of the picture lies under one of the boxes (shrunk by the tolerance).
    static bool inksUnder(const TracedPicture& picture, const std::vector<QRectF>& boxes,
                          double tolerance) {
        const QImage& image = picture.image;
        const QRectF area = picture.imageBox;
        if (image.isNull() || area.isEmpty())
            return false;
        const double kx = image.width() / area.width();
        const double ky = image.height() / area.height();
        for (const QRectF& box : boxes) {
            const QRectF common = box.adjusted(tolerance, tolerance, -tolerance, -tolerance) & area;
            if (common.isEmpty())
                continue;
            const QRect pixels =
                QRectF((common.left() - area.left()) * kx, (common.top() - area.top()) * ky,
                       common.width() * kx, common.height() * ky)
                    .toAlignedRect() &
                image.rect();
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    if (qAlpha(pixel) > 128 && qGray(pixel) < 128)
                        return true;
                }
        }
        return false;
    }

    // Every checked field a record's objects show is printed whole by one of them, compared
    // letter for letter and digit for digit (a CEP may print as 00000-000, a street without the
    // comma before its number). A field is shown when the objects' texts (before anything was
    // cut) hold its beginning; a CEP is shown wherever its party's name is, except on a DANFE,
    // which prints no CEP.
    void checkFields() {
        for (const auto& [record, fields] : context_.records) {
            QStringList intended, printed;
            for (const TracedObject& object : page_.objects) {
                if (object.record != record || !object.visible || object.kind != ObjectKind::Memo)
                    continue;
                intended << lettersAndDigits(object.memo.text);
                printed << lettersAndDigits(object.memo.drawnLines.join(QLatin1Char(' ')));
            }
            if (intended.isEmpty())
                continue;
            const auto holds = [](const QStringList& texts, const QString& part) {
                for (const QString& text : texts)
                    if (text.contains(part))
                        return true;
                return false;
            };
            QSet<QString> shownNames;
            for (const RecordField& field : fields) {
                const QString value = lettersAndDigits(field.value);
                if (value.isEmpty())
                    continue;
                const QString party = field.name.left(4);
                const bool shown =
                    field.name.endsWith(QLatin1String("_cep"))
                        ? shownNames.contains(party) && context_.family != Family::Danfe
                        : holds(intended, value.left(10));
                if (!shown)
                    continue;
                if (field.name.endsWith(QLatin1String("_nom")))
                    shownNames.insert(party);
                if (!holds(printed, value))
                    add("field-whole", field.name,
                        QStringLiteral("record %1: \"%2\" (%3 characters) is not printed whole")
                            .arg(record + 1)
                            .arg(field.value.left(60))
                            .arg(field.value.size()));
            }
        }
    }

    void checkQuietZones() {
        const std::vector<Inked> inked = inkedObjects();
        for (const Inked& symbol : inked) {
            const TracedObject& object = *symbol.object;
            QRectF zone;
            if (object.kind == ObjectKind::Barcode && object.barcode.drawn) {
                const TracedBarcode& code = object.barcode;
                const double q = units(code.quietZoneMm);
                zone = code.rows <= 1 ? code.symbolBox.adjusted(-q, 0, q, 0)
                                      : code.symbolBox.adjusted(-q, -q, q, q);
            } else if (showsPreparedSymbol(object) && !isArDigitalSymbol()) {
                const double q = units(labelSymbolClearMm);
                zone = object.picture.imageBox.adjusted(-q, -q, q, q);
            } else {
                continue;
            }
            for (const Inked& other : inked) {
                if (other.object == symbol.object || other.object->role == ObjectRole::Background)
                    continue;
                if (meets({zone}, other.parts, units(0.1))) {
                    add("quiet-zone", object.name,
                        QStringLiteral("holds %1").arg(nameOf(*other.object)));
                }
            }
        }
    }

    void checkServiceNames() {
        // Per record: a template with a service object must show the name on every label.
        std::map<int, bool> shown;
        bool hasServiceObject = false;
        for (const TracedObject& object : page_.objects) {
            if (object.name != u"lblservico" && object.name != u"lblServicoItalico")
                continue;
            hasServiceObject = true;
            bool& seen = shown[object.record];
            if (object.visible && !object.memo.text.trimmed().isEmpty())
                seen = true;
        }
        if (!hasServiceObject)
            return;
        for (const auto& [record, seen] : shown)
            if (!seen && hasServiceName(record))
                add("service-name", QStringLiteral("lblservico"),
                    QStringLiteral("record %1 prints no service").arg(record + 1));
    }

    // A service code the catalogue does not name leaves the record nothing to show.
    bool hasServiceName(int record) const {
        const auto it = context_.serviceNames.find(record);
        return it == context_.serviceNames.end() || !it->second.trimmed().isEmpty();
    }

    const TracedPage& page_;
    const PageContext& context_;
    std::vector<Finding> findings_;
};

} // namespace

const QStringList& checkedFields() {
    return fieldNames;
}

const std::vector<Rule>& rules() {
    return ruleTable;
}

QString Finding::key() const {
    return QStringLiteral("%1 | %2 | %3 | %4").arg(ruleId, templateName, optionSet, object);
}

std::vector<Finding> checkPage(const TracedPage& page, const PageContext& context) {
    return PageChecker(page, context).run();
}

std::vector<Finding> checkTemplate(const QStringList& objectNames, bool rowPreparesSymbol,
                                   const PageContext& context) {
    std::vector<Finding> out;
    if (rowPreparesSymbol && !objectNames.contains(QStringLiteral("DataMatrix"))) {
        const Rule& r = ruleById("prepared-symbol");
        out.push_back({QString::fromLatin1(r.id), r.severity, context.templateName,
                       context.optionSet, QStringLiteral("DataMatrix"),
                       QStringLiteral("the row prepares a symbol the template cannot show")});
    }
    return out;
}

} // namespace klb::audit
