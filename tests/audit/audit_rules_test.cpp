// The layout audit's rules on small hand-made pages: each rule fires on the fault it names and
// stays quiet on the layouts the templates use on purpose (frames, backgrounds, clear zones).
#include "tools/audit/AuditRules.h"
#include "tools/audit/KnownExceptions.h"
#include "tools/audit/WorstCaseRecords.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace klb;
using namespace klb::audit;

namespace {

constexpr double u = 96.0 / 25.4; // units per mm

QRectF mmBox(double x, double y, double w, double h) {
    return {x * u, y * u, w * u, h * u};
}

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
    return o;
}

TracedObject code128(const QString& name, QRectF symbol, double moduleMm, const QString& payload) {
    TracedObject o;
    o.name = name;
    o.kind = ObjectKind::Barcode;
    o.box = symbol;
    o.barcode.symbology = QStringLiteral("Code128");
    o.barcode.payload = payload;
    o.barcode.columns = int(symbol.width() / u / moduleMm);
    o.barcode.rows = 1;
    o.barcode.moduleWidthMm = moduleMm;
    o.barcode.barHeightMm = symbol.height() / u;
    o.barcode.symbolSizeMm = symbol.size() / u;
    o.barcode.symbolBox = symbol;
    o.barcode.quietZoneMm = 10 * moduleMm;
    o.barcode.drawn = true;
    return o;
}

PageContext label10x15() {
    PageContext c;
    c.templateName = QStringLiteral("Ect10x15R2");
    c.optionSet = QStringLiteral("test");
    c.paper = QSizeF(100 * u, 150 * u);
    c.cells = {QRectF(QPointF(0, 0), c.paper)};
    return c;
}

QStringList ruleIds(const std::vector<Finding>& findings) {
    QStringList ids;
    for (const Finding& f : findings)
        ids << f.ruleId + QLatin1Char(':') + f.object;
    return ids;
}

TEST(AuditRules, ClippedTextAndSmallFontsAreFound) {
    TracedObject clipped = memo("txtDestinatario", mmBox(4, 75, 90, 20), "x");
    clipped.memo.neededSize = QSizeF(90 * u, 26 * u);
    clipped.memo.clippedVertically = true;
    TracedObject tiny = memo("txtCtt01", mmBox(4, 100, 90, 4), "y", 5);
    TracedPage page{{clipped, tiny}};
    const QStringList ids = ruleIds(checkPage(page, label10x15()));
    EXPECT_TRUE(ids.contains("text-fit:txtDestinatario"));
    EXPECT_TRUE(ids.contains("font-size:txtCtt01"));

    PageContext danfe = label10x15();
    danfe.templateName = QStringLiteral("MiniDanfe10x15");
    EXPECT_TRUE(ruleIds(checkPage(page, danfe)).contains("danfe-font:txtCtt01"));
}

TEST(AuditRules, OverlapsCountUnlessOneIsAFrameOrBackground) {
    TracedObject service = memo("lblservico", mmBox(30, 30, 40, 8), "SEDEX");
    TracedObject tracking = memo("txtObjeto", mmBox(10, 36, 80, 5), "SS 000 000 015 BR");
    TracedPage page{{service, tracking}};
    EXPECT_TRUE(ruleIds(checkPage(page, label10x15())).contains("overlap:lblservico / txtObjeto"));

    // The text's own laid-out size decides, not its generous box.
    page.objects[0].memo.neededSize = QSizeF(40 * u, 4 * u);
    EXPECT_FALSE(ruleIds(checkPage(page, label10x15())).join(' ').contains("overlap"));

    TracedObject background;
    background.name = QStringLiteral("shpFundo");
    background.kind = ObjectKind::Rectangle;
    background.role = ObjectRole::Background;
    background.box = mmBox(5, 30, 90, 20);
    TracedPage onBackground{{background, tracking}};
    EXPECT_FALSE(ruleIds(checkPage(onBackground, label10x15())).join(' ').contains("overlap"));

    // A plain rectangle is judged by its outline: text inside it is fine, across it is not.
    TracedObject frame = background;
    frame.role = ObjectRole::Content;
    TracedPage inside{{frame, memo("txtDentro", mmBox(10, 35, 50, 5), "texto")}};
    EXPECT_FALSE(ruleIds(checkPage(inside, label10x15())).join(' ').contains("overlap"));
    TracedPage across{{frame, memo("txtCruza", mmBox(10, 47, 50, 6), "texto")}};
    EXPECT_TRUE(ruleIds(checkPage(across, label10x15())).join(' ').contains("overlap"));
}

TEST(AuditRules, SymbolSizesPayloadsAndQuietZones) {
    TracedObject tracking = code128("BarObjeto", mmBox(10, 42, 78, 14), 0.5, "SS000000015BR");
    TracedObject cep = code128("BarDest", mmBox(10, 100, 39.5, 18), 0.5, "01452-001");
    TracedObject beside = memo("ObsDest", mmBox(50.5, 100, 40, 10), "obs");
    TracedPage page{{tracking, cep, beside}};
    const QStringList ids = ruleIds(checkPage(page, label10x15()));
    EXPECT_TRUE(ids.contains("tracking-size:BarObjeto"));
    EXPECT_FALSE(ids.contains("cep-size:BarDest"));
    EXPECT_TRUE(ids.contains("cep-payload:BarDest"));
    EXPECT_TRUE(ids.contains("quiet-zone:BarDest"));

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
    symbol.picture.pixelSize = QSize(26, 12);
    symbol.picture.imageBox = mmBox(40, 3, 18, 18);
    const QStringList ids = ruleIds(checkPage(TracedPage{{symbol}}, label10x15()));
    EXPECT_TRUE(ids.contains("2d-square:DataMatrix"));
    EXPECT_TRUE(ids.contains("label-2d-size:DataMatrix"));
}

TEST(AuditRules, DisplayFormatsAndServiceNames) {
    TracedObject cep = memo("CepDest", mmBox(4, 100, 22, 5), "01001000");
    TracedObject tracking = memo("txtObjeto", mmBox(10, 37, 80, 5), "SS000000015BR");
    TracedObject service = memo("lblServicoItalico", mmBox(30, 30, 40, 4), "");
    const QStringList ids = ruleIds(checkPage(TracedPage{{cep, tracking, service}}, label10x15()));
    EXPECT_TRUE(ids.contains("cep-display:CepDest"));
    EXPECT_TRUE(ids.contains("tracking-display:txtObjeto"));
    EXPECT_TRUE(ids.contains("service-name:lblservico"));

    TracedObject good = memo("CepDest", mmBox(4, 100, 22, 5), "01001-000");
    TracedObject goodTracking = memo("txtObjeto", mmBox(10, 37, 80, 5), "SS 000 000 015 BR");
    const QStringList none = ruleIds(checkPage(TracedPage{{good, goodTracking}}, label10x15()));
    EXPECT_FALSE(none.join(' ').contains("display"));
}

TEST(AuditRules, NothingLeavesThePaper) {
    PageContext landscape = label10x15();
    landscape.paper = QSizeF(150 * u, 100 * u);
    TracedObject low = memo("txtRodape", mmBox(10, 120, 50, 5), "cortado");
    EXPECT_TRUE(
        ruleIds(checkPage(TracedPage{{low}}, landscape)).contains("outside-paper:txtRodape"));
}

TEST(AuditRules, PreparedSymbolNeedsItsObject) {
    EXPECT_EQ(checkTemplate({"txtObjeto"}, true, label10x15()).size(), 1u);
    EXPECT_TRUE(checkTemplate({"DataMatrix"}, true, label10x15()).empty());
    EXPECT_TRUE(checkTemplate({"txtObjeto"}, false, label10x15()).empty());
}

TEST(AuditRules, EveryKnownExceptionNamesAFailingRuleAndGivesAReason) {
    for (const KnownException& e : knownExceptions()) {
        const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(QString::fromUtf8(e.ruleId)));
        ASSERT_TRUE(pattern.isValid()) << e.ruleId;
        bool names = false;
        for (const Rule& r : rules())
            names = names || (r.severity == Severity::Failure &&
                              pattern.match(QString::fromLatin1(r.id)).hasMatch());
        EXPECT_TRUE(names) << e.ruleId;
        EXPECT_GT(qstrlen(e.reason), 40u) << e.ruleId;
    }
}

TEST(AuditRules, AKnownExceptionCoversOnlyItsRuleTemplatesAndObjects) {
    Finding f{QStringLiteral("cep-size"),
              Severity::Failure,
              QStringLiteral("MiniDanfeIntegrado10x10"),
              QStringLiteral("test"),
              QStringLiteral("BarDest"),
              {}};
    EXPECT_NE(exceptionFor(f), nullptr);
    f.templateName = QStringLiteral("Ect10x15R2");
    EXPECT_EQ(exceptionFor(f), nullptr);
}

TEST(WorstCaseRecords, FieldsReachTheirLimits) {
    const QByteArray sample =
        "<RECORDS><RECORD><des_nom>A</des_nom><des_cep>01001000</des_cep><ctt_nro>99</ctt_nro>"
        "<not_num>123456789456321</not_num></RECORD><RECORD><des_nom>B</des_nom></RECORD>"
        "</RECORDS>\n";
    const QString out = QString::fromLatin1(worstCaseDocument(sample, {false, true}));
    const QRegularExpression name(QStringLiteral("<des_nom>([^<]*)</des_nom>"));
    auto it = name.globalMatch(out);
    int records = 0;
    while (it.hasNext()) {
        EXPECT_EQ(it.next().captured(1).size(), 50);
        ++records;
    }
    EXPECT_EQ(records, 2);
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
    const QString out = QString::fromLatin1(worstCaseDocument(sample, changes));
    EXPECT_TRUE(out.contains("<des_nom>A</des_nom>"));
    EXPECT_TRUE(out.contains("<ctt_nro></ctt_nro>"));
    EXPECT_TRUE(out.contains("<usr_logo></usr_logo>"));
    EXPECT_FALSE(out.contains("disc_conteudo"));
}
