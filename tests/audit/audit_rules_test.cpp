// The layout audit's rules on small hand-made pages: each rule fires on the fault it names and
// stays quiet on the layouts the templates use on purpose (frames, backgrounds, clear zones).
#include "tools/audit/AuditRules.h"
#include "tools/audit/KnownExceptions.h"
#include "tools/audit/ReducedSymbols.h"
#include "tools/audit/WorstCaseRecords.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace klb;
using namespace klb::audit;

namespace {

// 96 units per inch over 25.4 mm per inch gives about 3.78 units a millimetre, so the 100 mm paper
// width is about 378 units.
constexpr double u = 96.0 / 25.4; // units per mm

// Scales each coordinate from millimetres to page units. For example, mmBox(4, 75, 90, 20) starts
// at about (15.1, 283.5) and is about 340 by 76 units.
QRectF mmBox(double x, double y, double w, double h) {
    return {x * u, y * u, w * u, h * u};
}

// Builds a memo on record 0 that fits its box exactly, with needed and available size both equal
// to the box and a 9 pt default font. Each test then overwrites one field, such as drawnLines,
// neededSize or fontSize, to make the case it checks.
TracedObject memo(const QString& name, QRectF box, const QString& text, double size = 9) {
    TracedObject o;
    o.name = name;
    o.kind = ObjectKind::Memo;
    o.box = box;
    o.record = 0;
    o.memo.text = text;
    o.memo.fontSize = size;
    o.memo.neededSize = box.size();
    o.memo.availableSize = box.size();
    // Printed whole, on one line the size of its box.
    o.memo.drawnLines = text.split(QLatin1Char('\n'));
    // One line box covering the whole object, so overlap checks see the full box until a test
    // narrows it, as the overlap test does.
    o.memo.lineBoxes = {box};
    return o;
}

// Builds a one-row Code128 symbol that fills the given box, with its size, bar height and symbol
// box all taken from that box.
TracedObject code128(const QString& name, QRectF symbol, double moduleMm, const QString& payload) {
    TracedObject o;
    o.name = name;
    o.kind = ObjectKind::Barcode;
    o.box = symbol;
    o.barcode.symbology = QStringLiteral("Code128");
    o.barcode.payload = payload;
    // Counts the modules across the symbol, truncated by int(). For example, 78 mm at a 0.5 mm
    // module is about 156 columns.
    o.barcode.columns = int(symbol.width() / u / moduleMm);
    o.barcode.rows = 1;
    o.barcode.moduleWidthMm = moduleMm;
    o.barcode.barHeightMm = symbol.height() / u;
    o.barcode.symbolSizeMm = symbol.size() / u;
    o.barcode.symbolBox = symbol;
    // Ten modules of quiet zone, so a 0.5 mm module needs 5 mm clear on each side and a 0.375 mm
    // module needs 3.75 mm.
    o.barcode.quietZoneMm = 10 * moduleMm;
    o.barcode.drawn = true;
    return o;
}

// Portrait 100 by 150 mm paper with one cell covering the whole page under template Ect10x15R2.
// Tests copy this and change the template name, paper, records or service names.
PageContext label10x15() {
    PageContext c;
    c.templateName = QStringLiteral("Ect10x15R2");
    c.optionSet = QStringLiteral("test");
    c.paper = QSizeF(100 * u, 150 * u);
    c.cells = {QRectF(QPointF(0, 0), c.paper)};
    return c;
}

// Flattens findings into "rule:object" strings so a test can check one with contains(). The
// overlap rule's object holds both names joined by " / ".
QStringList ruleIds(const std::vector<Finding>& findings) {
    QStringList ids;
    for (const Finding& f : findings)
        ids << f.ruleId + QLatin1Char(':') + f.object;
    return ids;
}

// A text fits when every character of it is on the lines printed whole, whatever its box says.
TEST(AuditRules, TextFitsWhenEveryCharacterIsPrinted) {
    // Three lines of text, but only the first two are drawn, so the third line's characters are
    // lost and text-fit must fire.
    TracedObject cut = memo("txtDestinatario", mmBox(4, 75, 90, 20),
                            "MARIA DA SILVA\nRUA DAS ACACIAS, 100\nSALA 1 - CENTRO");
    cut.memo.drawnLines = {"MARIA DA SILVA", "RUA DAS ACACIAS, 100"};
    // Wrapped elsewhere than the text's own breaks, every character still there.
    TracedObject rewrapped = memo("txtEndRem", mmBox(4, 120, 90, 8), "RUA DAS ACACIAS, 100");
    // The same characters split at another point still count as fully printed, so there is no
    // text-fit finding.
    rewrapped.memo.drawnLines = {"RUA DAS", "ACACIAS, 100"};
    // A box too small by the measure, but the lines were printed whole: no finding.
    TracedObject tight = memo("txtNomRem", mmBox(4, 130, 30, 4), "TARVOS");
    // The measure says 31 mm is needed in a 30 mm box, and the text is flagged as clipped. Yet
    // drawnLines holds the whole text, so the test expects no text-fit.
    tight.memo.neededSize = QSizeF(31 * u, 4 * u);
    tight.memo.clippedHorizontally = true;
    // A 5 pt font draws font-size on the default template.
    TracedObject tiny = memo("txtCtt01", mmBox(4, 100, 90, 4), "y", 5);
    TracedPage page{{cut, rewrapped, tight, tiny}};
    const QStringList ids = ruleIds(checkPage(page, label10x15()));
    EXPECT_TRUE(ids.contains("text-fit:txtDestinatario"));
    EXPECT_FALSE(ids.contains("text-fit:txtEndRem"));
    EXPECT_FALSE(ids.contains("text-fit:txtNomRem"));
    EXPECT_TRUE(ids.contains("font-size:txtCtt01"));

    // The same page under a MiniDanfe10x15 template name must report danfe-font for that 5 pt
    // memo.
    PageContext danfe = label10x15();
    danfe.templateName = QStringLiteral("MiniDanfe10x15");
    EXPECT_TRUE(ruleIds(checkPage(page, danfe)).contains("danfe-font:txtCtt01"));
}

TEST(AuditRules, OverlapsCountUnlessOneIsAFrameOrBackground) {
    // The service label runs from 30 to 38 mm down and the tracking text from 36 to 41 mm, so
    // their boxes share 2 mm.
    TracedObject service = memo("lblservico", mmBox(30, 30, 40, 8), "SEDEX");
    TracedObject tracking = memo("txtObjeto", mmBox(10, 36, 80, 5), "SS 000 000 015 BR");
    TracedPage page{{service, tracking}};
    EXPECT_TRUE(ruleIds(checkPage(page, label10x15())).contains("overlap:lblservico / txtObjeto"));

    // The printed lines decide, not the generous box.
    page.objects[0].memo.lineBoxes = {mmBox(30, 30, 40, 4)};
    // The narrowed line box ends at 34 mm, 2 mm above the tracking text, so no overlap remains.
    EXPECT_FALSE(ruleIds(checkPage(page, label10x15())).join(' ').contains("overlap"));

    TracedObject background;
    background.name = QStringLiteral("shpFundo");
    background.kind = ObjectKind::Rectangle;
    background.role = ObjectRole::Background;
    background.box = mmBox(5, 30, 90, 20);
    TracedPage onBackground{{background, tracking}};
    // The background rectangle covers the tracking text entirely, yet its Background role keeps
    // the overlap rule quiet.
    EXPECT_FALSE(ruleIds(checkPage(onBackground, label10x15())).join(' ').contains("overlap"));

    // A plain rectangle is judged by its outline: text inside it is fine, across it is not.
    TracedObject frame = background;
    // As Content, the rectangle spans 30 to 50 mm down. txtDentro, at 35 to 40 mm, stays inside
    // it, while txtCruza, at 47 to 53 mm, crosses the bottom side at 50 mm.
    frame.role = ObjectRole::Content;
    TracedPage inside{{frame, memo("txtDentro", mmBox(10, 35, 50, 5), "texto")}};
    EXPECT_FALSE(ruleIds(checkPage(inside, label10x15())).join(' ').contains("overlap"));
    TracedPage across{{frame, memo("txtCruza", mmBox(10, 47, 50, 6), "texto")}};
    EXPECT_TRUE(ruleIds(checkPage(across, label10x15())).join(' ').contains("overlap"));
}

// Text over a shape's outline overlaps whatever the shape's role: the sides of a frame, the
// inked pixels of a background picture; inside the frame or on the picture's blank it does not.
TEST(AuditRules, TextOverAnOutlineOverlapsWhateverTheShapesRole) {
    TracedObject frame;
    frame.name = QStringLiteral("shpChancela");
    frame.kind = ObjectKind::Rectangle;
    frame.role = ObjectRole::Frame;
    // The frame spans 60 to 95 mm across and 2 to 27 mm down.
    frame.box = mmBox(60, 2, 35, 25);
    // 62 to 92 mm across and 10 to 13 mm down, clear of every side. The test expects no finding of
    // any rule.
    const TracedObject inside = memo("lblcontrato", mmBox(62, 10, 30, 3), "9912345678/2026-DR");
    // Runs from 80 to 110 mm across, so it crosses the frame's right side at 95 mm.
    const TracedObject across = memo("nomechancela", mmBox(80, 20, 30, 3), "TARVOS");
    EXPECT_EQ(ruleIds(checkPage(TracedPage{{frame, inside}}, label10x15())).size(), 0);
    EXPECT_TRUE(ruleIds(checkPage(TracedPage{{frame, across}}, label10x15()))
                    .contains("overlap:nomechancela / shpChancela"));

    // An ellipse drawn as a picture: a ring of ink on white.
    QImage ring(70, 46, QImage::Format_ARGB32);
    ring.fill(Qt::white);
    for (int y = 0; y < ring.height(); ++y)
        for (int x = 0; x < ring.width(); ++x) {
            const double dx = (x - 35) / 35.0, dy = (y - 23) / 23.0;
            const double r = dx * dx + dy * dy;
            if (r > 0.85 && r <= 1.0)
                ring.setPixel(x, y, qRgb(0, 0, 0));
        }
    TracedObject ellipse;
    ellipse.name = QStringLiteral("chancelacontrato");
    ellipse.kind = ObjectKind::Picture;
    ellipse.role = ObjectRole::Background;
    // 35 mm across 70 pixels, so each pixel is half a millimetre, and the left band of ink lies at
    // about 60 to 61.4 mm.
    ellipse.box = mmBox(60, 2, 35, 23);
    ellipse.picture.pixelSize = ring.size();
    ellipse.picture.image = ring;
    ellipse.picture.imageBox = ellipse.box;
    // Starts 8 mm into the picture, near its middle. Its corners stay well inside the 0.85 limit
    // (about 0.34), so it lies on blank.
    const TracedObject centred = memo("lblcontrato", mmBox(68, 11, 19, 3), "9912345678/2026-DR");
    // Starts at 58 mm, 2 mm left of the picture, so it crosses the inked left band at mid-height.
    const TracedObject struck = memo("lblcontrato", mmBox(58, 11, 19, 3), "9912345678/2026-DR");
    EXPECT_EQ(ruleIds(checkPage(TracedPage{{ellipse, centred}}, label10x15())).size(), 0);
    EXPECT_TRUE(ruleIds(checkPage(TracedPage{{ellipse, struck}}, label10x15()))
                    .contains("overlap:lblcontrato / chancelacontrato"));
}

// Every field a record's objects show prints whole on one object; a field the template does
// not show is not asked for, and a CEP is shown wherever its party's name is.
TEST(AuditRules, ShownFieldsPrintWhole) {
    TracedObject address = memo("txtDestinatario", mmBox(4, 75, 90, 20),
                                "MARIA DA SILVA\nRUA DAS ACACIAS, 100\nJARDIM DAS PALMEIRAS");
    // The third drawn line stops at "JARDIM DAS", so the district field's value is not printed
    // whole on any object.
    address.memo.drawnLines = {"MARIA DA SILVA", "RUA DAS ACACIAS, 100", "JARDIM DAS"};
    const TracedObject cep = memo("CepDest", mmBox(4, 96, 20, 4), "01001-000");
    PageContext context = label10x15();
    // Record 0 is the one memo() assigns to every object. rem_cid and vol_obs1 appear on no
    // object, so the test expects them not to be asked for.
    context.records[0] = {{"des_nom", "MARIA DA SILVA"},
                          {"des_brr", "JARDIM DAS PALMEIRAS"},
                          {"des_cep", "01001000"},
                          {"rem_cid", "SAO PAULO"},
                          {"vol_obs1", "FRAGIL"}};
    QStringList ids = ruleIds(checkPage(TracedPage{{address, cep}}, context));
    EXPECT_TRUE(ids.contains("field-whole:des_brr"));
    EXPECT_FALSE(ids.contains("field-whole:des_nom"));
    // The record holds 01001000 while CepDest prints 01001-000, and the test expects the
    // hyphenated form to count as showing the field.
    EXPECT_FALSE(ids.contains("field-whole:des_cep"));
    EXPECT_FALSE(ids.contains("field-whole:rem_cid"));
    EXPECT_FALSE(ids.contains("field-whole:vol_obs1"));

    // The addressee printed without the CEP in text: the CEP is missing.
    ids = ruleIds(checkPage(TracedPage{{address}}, context));
    EXPECT_TRUE(ids.contains("field-whole:des_cep"));
}

TEST(AuditRules, SymbolSizesPayloadsAndQuietZones) {
    // 78 by 14 mm at a 0.5 mm module on Ect10x15R2 gets tracking-size. The reduced-symbol cases
    // show that an 18 mm high bar draws no size finding.
    TracedObject tracking = code128("BarObjeto", mmBox(10, 42, 78, 14), 0.5, "SS000000015BR");
    // The size is accepted, but the payload keeps a hyphen, which cep-payload reports. The
    // digits-only payload in the reduced-symbol test draws no such finding.
    TracedObject cep = code128("BarDest", mmBox(10, 100, 39.5, 18), 0.5, "01452-001");
    // The symbol ends at 49.5 mm and this memo starts at 50.5 mm, a 1 mm gap against a 5 mm quiet
    // zone, so quiet-zone fires.
    TracedObject beside = memo("ObsDest", mmBox(50.5, 100, 40, 10), "obs");
    TracedPage page{{tracking, cep, beside}};
    const QStringList ids = ruleIds(checkPage(page, label10x15()));
    EXPECT_TRUE(ids.contains("tracking-size:BarObjeto"));
    EXPECT_FALSE(ids.contains("cep-size:BarDest"));
    EXPECT_TRUE(ids.contains("cep-payload:BarDest"));
    EXPECT_TRUE(ids.contains("quiet-zone:BarDest"));

    // Starts 3 mm from the paper's left edge, less than its 3.75 mm quiet zone (10 modules of
    // 0.375 mm). The test expects barcode-edge.
    TracedObject edge = code128("CodRast", mmBox(3, 140, 40, 10), 0.375, "MAXI 6");
    EXPECT_TRUE(
        ruleIds(checkPage(TracedPage{{edge}}, label10x15())).contains("barcode-edge:CodRast"));
}

TEST(AuditRules, LabelSymbolMustBeSquareAndLargeEnough) {
    TracedObject symbol;
    symbol.name = QStringLiteral("DataMatrix");
    symbol.kind = ObjectKind::Picture;
    symbol.box = mmBox(40, 3, 18, 18);
    symbol.picture.file = QStringLiteral("/p/TempDM/SS000000015BR.bmp");
    // 26 by 12 pixels is not square. From this one picture the test expects both the 2d-square and
    // label-2d-size findings.
    symbol.picture.pixelSize = QSize(26, 12);
    symbol.picture.imageBox = mmBox(40, 3, 18, 18);
    const QStringList ids = ruleIds(checkPage(TracedPage{{symbol}}, label10x15()));
    EXPECT_TRUE(ids.contains("2d-square:DataMatrix"));
    EXPECT_TRUE(ids.contains("label-2d-size:DataMatrix"));
}

// A square 42 by 42 pixel picture at (3, 3) mm, so the cases below vary only its side in
// millimetres.
TracedObject labelSymbol(double sideMm) {
    TracedObject symbol;
    symbol.name = QStringLiteral("DataMatrix");
    symbol.kind = ObjectKind::Picture;
    symbol.box = mmBox(3, 3, sideMm, sideMm);
    symbol.picture.file = QStringLiteral("/p/TempDM/SS000000015BR.bmp");
    symbol.picture.pixelSize = QSize(42, 42);
    symbol.picture.imageBox = symbol.box;
    return symbol;
}

// A model's symbol written down as reduced is listed as such while it keeps the size written
// there (give or take a printer dot); under it, or on another model, the official size fails.
TEST(AuditRules, ReducedSymbolsKeepTheSizeWrittenDown) {
    struct Case {
        const char* templateName;
        TracedObject symbol;
        const char* expected; // the size finding, or none
    };
    // The same 78.1 by 14 mm tracking bar is listed as reduced on EctCtt10x15 but fails on
    // Ect10x15R2. On EctCtt10x15, a 13.5 mm bar or a 0.375 mm module fails while an 18 mm bar
    // draws none. On MiniDanfeIntegrado6xFolha a 16 mm label symbol is listed and 15 mm fails; 16
    // mm fails on MiniDanfeIntegrado10x10.
    const Case cases[] = {
        {"EctCtt10x15", code128("BarObjeto", mmBox(11, 26, 78.1, 14), 0.5, "SS000000015BR"),
         "reduced-symbol:BarObjeto"},
        {"ZebraMercadoEnviosConteudos",
         code128("BarObjeto", mmBox(11, 26, 78.1, 13.9), 0.5, "SS000000015BR"),
         "reduced-symbol:BarObjeto"},
        {"EctCtt10x15", code128("BarObjeto", mmBox(11, 26, 78.1, 18), 0.5, "SS000000015BR"),
         nullptr},
        {"EctCtt10x15", code128("BarObjeto", mmBox(11, 26, 78.1, 13.5), 0.5, "SS000000015BR"),
         "tracking-size:BarObjeto"},
        {"EctCtt10x15", code128("BarObjeto", mmBox(11, 26, 58.6, 14), 0.375, "SS000000015BR"),
         "tracking-size:BarObjeto"},
        {"Ect10x15R2", code128("BarObjeto", mmBox(11, 26, 78.1, 14), 0.5, "SS000000015BR"),
         "tracking-size:BarObjeto"},
        {"MiniDanfeIntegrado10x10",
         code128("CodBarObjeto", mmBox(28, 5, 58.6, 14.9), 0.375, "SS000000015BR"),
         "reduced-symbol:CodBarObjeto"},
        {"MiniDanfeIntegrado6xFolha", labelSymbol(16), "reduced-symbol:DataMatrix"},
        {"MiniDanfeIntegrado6xFolha", labelSymbol(15), "label-2d-size:DataMatrix"},
        {"MiniDanfeIntegrado10x10", labelSymbol(16), "label-2d-size:DataMatrix"},
    };
    // Keeps only size findings and reduced-symbol, so quiet-zone or edge findings from the same
    // symbol do not disturb the comparison. Each case expects one such finding or none.
    for (const Case& c : cases) {
        PageContext context = label10x15();
        context.templateName = QString::fromLatin1(c.templateName);
        const std::vector<Finding> findings = checkPage(TracedPage{{c.symbol}}, context);
        QStringList sizes;
        for (const Finding& f : findings)
            if (f.ruleId.endsWith(QLatin1String("-size")) || f.ruleId == u"reduced-symbol")
                sizes << f.ruleId + QLatin1Char(':') + f.object;
        EXPECT_EQ(sizes, c.expected ? QStringList{c.expected} : QStringList{})
            << c.templateName << " " << qPrintable(c.symbol.name);
    }

    PageContext context = label10x15();
    context.templateName = QStringLiteral("EctCtt10x15");
    // The bar is 39.5 by 15 mm against the official 40 by 18 mm. Its payload is digits only, so
    // the single finding expected is the reduced-symbol warning.
    const TracedObject reduced =
        code128("BarDest", mmBox(5, 63, 39.5, 15), 0.5, QStringLiteral("01452001"));
    std::vector<Finding> findings = checkPage(TracedPage{{reduced}}, context);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].severity, Severity::Warning);
    ASSERT_NE(findings[0].reduced, nullptr);
    // The detail gives the measured size and module, then the official ones, then the entry's own
    // reason text.
    EXPECT_EQ(findings[0].detail, QStringLiteral("39.5 x 15.0 mm, module 0.50 mm (official 40 x "
                                                 "18 mm, module 0.50 mm): ") +
                                      QString::fromUtf8(findings[0].reduced->reason));
    // Under the floor: the official size fails, and says what was written down.
    const TracedObject shorter =
        code128("BarDest", mmBox(5, 63, 39.5, 12), 0.5, QStringLiteral("01452001"));
    // A 12 mm bar is under the 15 mm written down, so the result is a failure with no reduced
    // entry. Its detail quotes the written-down size instead of the official one.
    findings = checkPage(TracedPage{{shorter}}, context);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].severity, Severity::Failure);
    EXPECT_EQ(findings[0].reduced, nullptr);
    EXPECT_EQ(findings[0].detail, QStringLiteral("39.5 x 12.0 mm, module 0.50 mm, under the 39.5 x "
                                                 "15.0 mm, module 0.50 mm written down for this "
                                                 "model"));
}

// Each entry stands for one size rule, writes down a size under the official one and says
// what takes the room, with numbers.
TEST(AuditRules, ReducedSymbolsAreSizesBelowTheOfficialWithTheirReason) {
    // Every reduced entry must name one of these three size rules and no other.
    const QStringList sizeRules = {"tracking-size", "cep-size", "label-2d-size"};
    // Matches a measure such as "14 mm" or "39.5 mm", which each reason must contain.
    const QRegularExpression measure(QStringLiteral("\\d+(\\.\\d+)? mm"));
    for (const ReducedSymbol& r : reducedSymbols()) {
        QStringList matched;
        for (const Rule& rule : rules())
            if (QRegularExpression(QRegularExpression::anchoredPattern(r.ruleId))
                    .match(QString::fromLatin1(rule.id))
                    .hasMatch())
                matched << QString::fromLatin1(rule.id);
        ASSERT_EQ(matched.size(), 1) << r.ruleId;
        ASSERT_TRUE(sizeRules.contains(matched.first())) << r.ruleId;
        ASSERT_TRUE(QRegularExpression(r.templates).isValid()) << r.templates;
        ASSERT_TRUE(QRegularExpression(r.objects).isValid()) << r.objects;
        EXPECT_TRUE(measure.match(QString::fromUtf8(r.reason)).hasMatch()) << r.reason;
        if (matched.first() == u"label-2d-size") {
            // A 2D entry writes down one side only, between 0 and 20 mm, with height left at 0.
            EXPECT_GT(r.floor.widthMm, 0);
            EXPECT_LT(r.floor.widthMm, 20);
            EXPECT_EQ(r.floor.heightMm, 0);
        } else {
            EXPECT_GT(r.floor.widthMm, 0);
            EXPECT_GT(r.floor.moduleMm, 0);
            // A bar entry must lie under the official size in at least one measure: height under
            // 18 mm or module under 0.5 mm.
            EXPECT_TRUE(r.floor.heightMm < 18 || r.floor.moduleMm < 0.5) << r.ruleId;
        }
    }
}

TEST(AuditRules, DisplayFormatsAndServiceNames) {
    // The CEP lacks its hyphen and the tracking code lacks its spaces, so each draws its own
    // display finding.
    TracedObject cep = memo("CepDest", mmBox(4, 100, 22, 5), "01001000");
    TracedObject tracking = memo("txtObjeto", mmBox(10, 37, 80, 5), "SS000000015BR");
    // An empty service label draws service-name. The finding names the object lblservico, not the
    // memo's own name.
    TracedObject service = memo("lblServicoItalico", mmBox(30, 30, 40, 4), "");
    const QStringList ids = ruleIds(checkPage(TracedPage{{cep, tracking, service}}, label10x15()));
    EXPECT_TRUE(ids.contains("cep-display:CepDest"));
    EXPECT_TRUE(ids.contains("tracking-display:txtObjeto"));
    EXPECT_TRUE(ids.contains("service-name:lblservico"));
    // A code the catalogue does not name gives the record no name to show; one it names must.
    PageContext unnamed = label10x15();
    // Record 0's service code maps to an empty name, so the empty label has nothing to miss.
    unnamed.serviceNames = {{0, QString()}};
    EXPECT_FALSE(
        ruleIds(checkPage(TracedPage{{service}}, unnamed)).contains("service-name:lblservico"));
    // Once the catalogue names the code, the still-empty label is reported.
    unnamed.serviceNames = {{0, QStringLiteral("PAC")}};
    EXPECT_TRUE(
        ruleIds(checkPage(TracedPage{{service}}, unnamed)).contains("service-name:lblservico"));

    TracedObject good = memo("CepDest", mmBox(4, 100, 22, 5), "01001-000");
    TracedObject goodTracking = memo("txtObjeto", mmBox(10, 37, 80, 5), "SS 000 000 015 BR");
    // The hyphenated CEP and the spaced tracking code draw no display finding of either kind.
    const QStringList none = ruleIds(checkPage(TracedPage{{good, goodTracking}}, label10x15()));
    EXPECT_FALSE(none.join(' ').contains("display"));
}

TEST(AuditRules, NothingLeavesThePaper) {
    PageContext landscape = label10x15();
    // Landscape paper is only 100 mm high, and the memo sits at 120 to 125 mm, wholly below the
    // bottom edge.
    landscape.paper = QSizeF(150 * u, 100 * u);
    TracedObject low = memo("txtRodape", mmBox(10, 120, 50, 5), "cortado");
    EXPECT_TRUE(
        ruleIds(checkPage(TracedPage{{low}}, landscape)).contains("outside-paper:txtRodape"));
}

TEST(AuditRules, PreparedSymbolNeedsItsObject) {
    // With the flag set, a template listing only txtObjeto gives one finding and one listing
    // DataMatrix gives none. With the flag clear, nothing is reported.
    EXPECT_EQ(checkTemplate({"txtObjeto"}, true, label10x15()).size(), 1u);
    EXPECT_TRUE(checkTemplate({"DataMatrix"}, true, label10x15()).empty());
    EXPECT_TRUE(checkTemplate({"txtObjeto"}, false, label10x15()).empty());
}

// Waivers cover only text lost when several fields are at their limits at once, and each gives
// its measure.
TEST(AuditRules, KnownExceptionsOnlyWaiveTextWithTheirMeasure) {
    // Each reason must carry a measure, such as "2 mm", "9 pt" or "50-character".
    const QRegularExpression measure(QStringLiteral("\\d+(\\.\\d+)?( mm| pt|-character)"));
    for (const KnownException& e : knownExceptions()) {
        const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(QString::fromUtf8(e.ruleId)));
        ASSERT_TRUE(pattern.isValid()) << e.ruleId;
        for (const Rule& r : rules()) {
            const QString id = QString::fromLatin1(r.id);
            if (pattern.match(id).hasMatch()) {
                EXPECT_TRUE(id == u"text-fit" || id == u"field-whole") << e.ruleId;
            }
        }
        EXPECT_TRUE(measure.match(QString::fromUtf8(e.reason)).hasMatch()) << e.reason;
    }
}

TEST(AuditRules, AKnownExceptionCoversOnlyItsRuleTemplatesAndObjects) {
    Finding f{QStringLiteral("text-fit"),       Severity::Failure,
              QStringLiteral("ARIntegrado"),    QStringLiteral("test"),
              QStringLiteral("txtRemetenteAR"), {}};
    // text-fit on ARIntegrado's txtRemetenteAR has an exception. Changing only the template, then
    // the rule and object as well, finds none.
    EXPECT_NE(exceptionFor(f), nullptr);
    f.templateName = QStringLiteral("Ect10x15R2");
    EXPECT_EQ(exceptionFor(f), nullptr);
    f.ruleId = QStringLiteral("cep-size");
    f.object = QStringLiteral("BarDest");
    EXPECT_EQ(exceptionFor(f), nullptr);
}

TEST(WorstCaseRecords, FieldsReachTheirLimits) {
    const QByteArray sample =
        "<RECORDS><RECORD><des_nom>A</des_nom><des_cep>01001000</des_cep><ctt_nro>99</ctt_nro>"
        "<not_num>123456789456321</not_num></RECORD><RECORD><des_nom>B</des_nom></RECORD>"
        "</RECORDS>\n";
    // Both records get a 50-character addressee name whatever their sample value. not_num is cut
    // from 15 digits to 7, ctt_nro is emptied, and a disc_conteudo_10 element is added.
    const QString out = QString::fromLatin1(worstCaseDocument(sample, {false, true}));
    const QRegularExpression name(QStringLiteral("<des_nom>([^<]*)</des_nom>"));
    auto it = name.globalMatch(out);
    int records = 0;
    while (it.hasNext()) {
        EXPECT_EQ(it.next().captured(1).size(), 50);
        ++records;
    }
    EXPECT_EQ(records, 2);
    // The output holds both CEP forms checked here, with and without the hyphen.
    EXPECT_TRUE(out.contains("<des_cep>01452-001</des_cep>"));
    EXPECT_TRUE(out.contains("<des_cep>1452001</des_cep>"));
    EXPECT_TRUE(out.contains("<not_num>1234567</not_num>"));
    EXPECT_TRUE(out.contains("<ctt_nro></ctt_nro>"));
    EXPECT_TRUE(out.contains("<disc_conteudo_10>"));
}

} // namespace

TEST(WorstCaseRecords, SamplesKeepTheirTextsWithTheOptionChanges) {
    const QByteArray sample = "<RECORDS><RECORD><des_nom>A</des_nom><ctt_nro>99</ctt_nro>"
                              "<usr_logo>logo.png</usr_logo></RECORD></RECORDS>\n";
    RecordChanges changes;
    changes.contract = false;
    changes.customerLogo = false;
    changes.longestFields = false;
    // With contract, customer logo and longest fields off, des_nom keeps its sample value. ctt_nro
    // and usr_logo are still emptied, and no disc_conteudo element is added.
    const QString out = QString::fromLatin1(worstCaseDocument(sample, changes));
    EXPECT_TRUE(out.contains("<des_nom>A</des_nom>"));
    EXPECT_TRUE(out.contains("<ctt_nro></ctt_nro>"));
    EXPECT_TRUE(out.contains("<usr_logo></usr_logo>"));
    EXPECT_FALSE(out.contains("disc_conteudo"));
}

// Each documented field alone at its limit: one field per record, the rest as the sample has it,
// and the rounds reach every field.
TEST(WorstCaseRecords, EachFieldAloneAtItsLimit) {
    QByteArray sample = "<RECORDS>";
    // Six identical records with one-character values, so only a field stretched by a round can
    // match the six-character pattern counted below.
    for (int i = 0; i < 6; ++i)
        sample += "<RECORD><des_nom>A</des_nom><des_log>R</des_log><rem_nom>B</rem_nom>"
                  "<not_num>1</not_num><nro_pedido>2</nro_pedido></RECORD>";
    sample += "</RECORDS>\n";
    ASSERT_EQ(recordCountOf(sample), 6);
    // The number of rounds needed for six records. rounds times 6 slots must reach every checked
    // field but three.
    const int rounds = fieldAloneRounds(6);
    EXPECT_GE(rounds * 6, checkedFields().size() - 3); // every field but the CEPs and tracking
    RecordChanges changes;
    changes.longestFields = false;
    changes.recordCount = 6;
    changes.fieldAloneRound = 0;
    const QString out = QString::fromLatin1(worstCaseDocument(sample, changes));
    const QStringList records = out.split(QStringLiteral("<RECORD>")).mid(1);
    ASSERT_EQ(records.size(), 6);
    const QRegularExpression name(QStringLiteral("<des_nom>([^<]*)</des_nom>"));
    const QRegularExpression street(QStringLiteral("<des_log>([^<]*)</des_log>"));
    // In round 0, record 0 stretches only des_nom to 50 characters and record 1 only des_log, and
    // each leaves the other at its sample value.
    EXPECT_EQ(name.match(records[0]).captured(1).size(), 50);
    EXPECT_EQ(street.match(records[0]).captured(1), QStringLiteral("R"));
    EXPECT_EQ(name.match(records[1]).captured(1), QStringLiteral("A"));
    EXPECT_EQ(street.match(records[1]).captured(1).size(), 50);
    int seen = 0;
    for (int round = 0; round < rounds; ++round) {
        changes.fieldAloneRound = round;
        const QString text = QString::fromLatin1(worstCaseDocument(sample, changes));
        // Counts the elements holding six or more capitals, digits or spaces, that is, the
        // stretched fields. Summed over all rounds, this must equal the checked fields less three,
        // so each is stretched exactly once.
        seen += int(text.count(QRegularExpression(QStringLiteral(">[A-Z0-9 ]{6,}<"))));
    }
    EXPECT_EQ(seen, int(checkedFields().size()) - 3);
}
