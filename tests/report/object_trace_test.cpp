#include "tests/report/ReportTestSupport.h"

#include "report/ObjectTrace.h"

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::test;

namespace {

constexpr double mmPerUnit = 25.4 / 96;

const TracedObject* find(const TracedPage& page, const QString& name, int record = -1) {
    for (const TracedObject& object : page.objects)
        if (object.name == name && (record < 0 || object.record == record))
            return &object;
    return nullptr;
}

// Two cells across a 200 x 100 mm sheet: the second record's objects sit one cell to the right.
const QByteArray twoUp = labelTemplate(R"(
    <rectangle name="shpMoldura" x="0" y="0" width="300" height="200" role="frame"/>
    <memo name="txtCurto" x="10" y="10" width="200" height="20" size="10"><line>[des_nom]</line></memo>
    <memo name="txtLongo" x="10" y="40" width="60" height="20" size="10">
      <line>Um texto longo demais para a caixa</line></memo>
    <memo name="txtQuebra" x="10" y="70" width="60" height="20" size="10" wordWrap="true">
      <line>Um texto que quebra em muitas linhas</line></memo>
    <memo name="txtEscondido" x="10" y="100" width="60" height="20"><line>x</line></memo>
    <barcode name="bcObjeto" x="10" y="120" width="302" height="68" text="[ect_reg]"/>
    <barcode name="bcMatriz" x="220" y="10" width="60" height="60" type="DataMatrix"
             text="[dm]"/>
    <picture name="imgLogo" x="220" y="80" width="40" height="40"/>
)",
                                       "width=\"200\" height=\"100\" columns=\"2\" rows=\"1\"", 0);

} // namespace

TEST(ObjectTrace, NothingIsRecordedUnlessAskedFor) {
    Fixture f(2);
    f.load(twoUp);
    ASSERT_TRUE(f.report.prepareReport());
    EXPECT_TRUE(f.report.trace().pages.empty());
}

TEST(ObjectTrace, BoxesAreOnThePageAfterTheHandlerAndTheCell) {
    Fixture f(3);
    f.load(twoUp);
    QImage logo(30, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    f.report.setFillHandler([&](QStringList&, ReportObject& object) {
        if (object.name() == u"txtCurto")
            object.setY(object.y() + 36);
        if (object.name() == u"txtEscondido")
            object.setVisible(false);
        if (object.name() == u"imgLogo")
            object.setPicture(logo);
    });
    f.report.setTraceEnabled(true);
    ASSERT_TRUE(f.report.prepareReport());
    const ObjectTrace& trace = f.report.trace();
    ASSERT_EQ(trace.pages.size(), 2u);
    ASSERT_EQ(trace.pages[0].objects.size(), 2u * 8);
    ASSERT_EQ(trace.pages[1].objects.size(), 8u);

    const double cellWidth = 100 * 96 / 25.4;
    const TracedObject* first = find(trace.pages[0], QStringLiteral("txtCurto"), 0);
    const TracedObject* second = find(trace.pages[0], QStringLiteral("txtCurto"), 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->box, QRectF(10, 46, 200, 20));
    EXPECT_EQ(second->box, QRectF(10 + cellWidth, 46, 200, 20));
    EXPECT_EQ(second->memo.text, QStringLiteral("Nome 2"));
    EXPECT_EQ(find(trace.pages[1], QStringLiteral("txtCurto"))->record, 2);

    const TracedObject* frame = find(trace.pages[0], QStringLiteral("shpMoldura"));
    EXPECT_EQ(frame->role, ObjectRole::Frame);
    EXPECT_EQ(frame->kind, ObjectKind::Rectangle);
    EXPECT_EQ(first->role, ObjectRole::Content);
    EXPECT_FALSE(find(trace.pages[0], QStringLiteral("txtEscondido"))->visible);
    EXPECT_TRUE(first->visible);

    const TracedObject* picture = find(trace.pages[0], QStringLiteral("imgLogo"));
    EXPECT_EQ(picture->picture.pixelSize, QSize(30, 20));
    // 30 x 20 pixels stretched into a 40 u square, proportions kept, centred.
    const QRectF image = picture->picture.imageBox;
    EXPECT_NEAR(image.left(), 220, 1e-6);
    EXPECT_NEAR(image.width(), 40, 1e-6);
    EXPECT_NEAR(image.height(), 40 * 20 / 30.0, 1e-6);
    EXPECT_NEAR(image.center().y(), 100, 1e-6);
}

TEST(ObjectTrace, MemosTellWhetherTheirTextFits) {
    Fixture f(1);
    f.load(twoUp);
    f.report.setTraceEnabled(true);
    ASSERT_TRUE(f.report.prepareReport());
    const TracedPage& page = f.report.trace().pages.at(0);

    const TracedMemo& shortText = find(page, QStringLiteral("txtCurto"))->memo;
    EXPECT_EQ(shortText.fontFamily, QStringLiteral("Arial"));
    EXPECT_EQ(shortText.resolvedFamily, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(shortText.fontSize, 10);
    EXPECT_FALSE(shortText.clippedHorizontally);
    EXPECT_FALSE(shortText.clippedVertically);
    // "Nome 1" at 10 pt is about 50 u wide and one line (about 15 u) high.
    EXPECT_GT(shortText.neededSize.width(), 35);
    EXPECT_LT(shortText.neededSize.width(), 60);
    EXPECT_GT(shortText.neededSize.height(), 12);
    EXPECT_LE(shortText.neededSize.height(), 20);

    const TracedMemo& longText = find(page, QStringLiteral("txtLongo"))->memo;
    EXPECT_TRUE(longText.clippedHorizontally);
    EXPECT_FALSE(longText.clippedVertically);
    EXPECT_GT(longText.neededSize.width(), 150);

    const TracedMemo& wrapped = find(page, QStringLiteral("txtQuebra"))->memo;
    EXPECT_FALSE(wrapped.clippedHorizontally);
    EXPECT_TRUE(wrapped.clippedVertically);
    EXPECT_GT(wrapped.neededSize.height(), 3 * shortText.neededSize.height());
}

// The trace says what reaches the paper: the lines drawn whole and where their glyphs are. A
// line the box cuts is not among them; the ink on the page lies on the lines it lists.
TEST(ObjectTrace, MemosListTheLinesPrintedWhole) {
    Fixture f(1);
    f.load(twoUp);
    f.report.setTraceEnabled(true);
    ASSERT_TRUE(f.report.prepareReport());
    const TracedPage& page = f.report.trace().pages.at(0);

    const TracedMemo& shortText = find(page, QStringLiteral("txtCurto"))->memo;
    EXPECT_EQ(shortText.drawnLines, QStringList{QStringLiteral("Nome 1")});
    ASSERT_EQ(shortText.lineBoxes.size(), 1u);
    EXPECT_TRUE(QRectF(10, 10, 200, 20).contains(shortText.lineBoxes[0]));

    // One line wider than its box: cut through its letters, so nothing of it is whole.
    EXPECT_TRUE(find(page, QStringLiteral("txtLongo"))->memo.drawnLines.isEmpty());

    // Wrapped lines under the box's bottom are lost; those above are printed whole.
    const TracedObject* wrapped = find(page, QStringLiteral("txtQuebra"));
    const QStringList& lines = wrapped->memo.drawnLines;
    ASSERT_FALSE(lines.isEmpty());
    const QString printed = lines.join(u' ').simplified();
    EXPECT_TRUE(wrapped->memo.text.simplified().startsWith(printed)) << printed.toStdString();
    EXPECT_LT(printed.size(), wrapped->memo.text.simplified().size());

    // Every dark pixel of the wrapped memo's box lies on one of its listed lines.
    const QImage image = f.report.preparedPages().render(0, 203);
    const double k = 203 / 96.0;
    const QRect box = QRectF(wrapped->box.topLeft() * k, wrapped->box.size() * k).toAlignedRect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            if (qGray(image.pixel(x, y)) >= 128)
                continue;
            bool onLine = false;
            for (const QRectF& line : wrapped->memo.lineBoxes)
                onLine = onLine || QRectF(line.topLeft() * k, line.size() * k)
                                       .adjusted(-2, -2, 2, 2)
                                       .contains(QPointF(x, y));
            ASSERT_TRUE(onLine) << "ink off the listed lines at " << x << "," << y;
        }
}

// A memo with a minimum size is drawn smaller, in half points, until its text fits; a text
// that fits keeps the size the handler gave it, one that fits nowhere stops at the minimum.
TEST(ObjectTrace, TextsWithAMinimumSizeShrinkToFitTheirBox) {
    struct Case {
        const char* text;
        double handlerSize;
        double drawnAtMost, drawnAtLeast;
        bool clipped;
    };
    const Case cases[] = {
        {"Curto", 10, 10, 10, false},
        {"Um nome um pouco longo demais", 10, 9.5, 6.5, false},
        {"Um nome um pouco longo demais", 11.5, 11, 6.5, false},
        {"Um texto que não cabe nem no menor tamanho permitido de jeito nenhum", 10, 6, 6, true},
    };
    for (const Case& c : cases) {
        Fixture f(1);
        f.load(labelTemplate(QByteArray(R"(
          <memo name="txtEncolhe" x="10" y="10" width="160" height="20" minSize="6"><line>)") +
                             c.text + "</line></memo>"));
        f.report.setFillHandler(
            [&](QStringList&, ReportObject& object) { object.setFontSize(c.handlerSize); });
        f.report.setTraceEnabled(true);
        ASSERT_TRUE(f.report.prepareReport());
        const TracedMemo& memo =
            find(f.report.trace().pages.at(0), QStringLiteral("txtEncolhe"))->memo;
        EXPECT_LE(memo.fontSize, c.drawnAtMost) << c.text;
        EXPECT_GE(memo.fontSize, c.drawnAtLeast) << c.text;
        EXPECT_EQ(memo.fontSize * 2, std::round(memo.fontSize * 2)) << c.text;
        EXPECT_EQ(memo.templateFontSize, c.handlerSize) << c.text;
        EXPECT_EQ(memo.clippedHorizontally, c.clipped) << c.text;
        // The page draws the size the trace reports.
        const PreparedPages& pages = f.report.preparedPages();
        const DisplayItem& item = pages.pages.at(0).items.at(0);
        EXPECT_EQ(pages.fonts.at(item.style).pointSizeF(), memo.fontSize) << c.text;
    }
}

// A wrapped text that does not fit even at its minimum size prints the lines that fit whole (no
// line cut through its letters), while the trace still reports the whole text as clipped.
TEST(ObjectTrace, ATextTooLongForItsBoxPrintsTheLinesThatFitWhole) {
    Fixture f(1);
    const QString text = QStringLiteral("Rua das Acacias 100 sala 1 bloco B apartamento 1203 "
                                        "Jardim das Flores Sao Jose dos Campos");
    f.load(labelTemplate(QByteArray(R"(
      <memo name="txtEndereco" x="10" y="10" width="120" height="20" size="9" minSize="6"
            wordWrap="true"><line>)") +
                         text.toUtf8() + "</line></memo>"));
    f.report.setTraceEnabled(true);
    ASSERT_TRUE(f.report.prepareReport());
    const TracedMemo& memo =
        find(f.report.trace().pages.at(0), QStringLiteral("txtEndereco"))->memo;
    EXPECT_EQ(memo.text, text);
    EXPECT_TRUE(memo.clippedVertically);
    EXPECT_EQ(memo.fontSize, 6);
    const PreparedPages& pages = f.report.preparedPages();
    const DisplayItem& item = pages.pages.at(0).items.at(0);
    ASSERT_FALSE(item.text.isEmpty());
    EXPECT_TRUE(text.startsWith(item.text));
    EXPECT_LT(item.text.size(), text.size());
    EXPECT_TRUE(text.at(item.text.size()).isSpace()) << item.text.toStdString();
    // Ink stays inside the box: no half line under it.
    const QImage image = pages.render(0, 203);
    const double k = 203 / 96.0;
    for (int y = int(31 * k) + 1; y < int(60 * k); ++y)
        for (int x = 0; x < int(140 * k); ++x)
            ASSERT_GE(qGray(image.pixel(x, y)), 128) << "ink at " << x << "," << y;
}

// The trace measures what is painted: a text that the trace says fits leaves ink inside its
// box only, one that does not is cut at the box's edge.
TEST(ObjectTrace, ClippedTextIsCutOnThePage) {
    Fixture f(1);
    f.load(labelTemplate(R"(
      <memo name="txtCabe" x="10" y="10" width="300" height="20"><line>Cabe aqui</line></memo>
      <memo name="txtCorta" x="10" y="50" width="60" height="20">
        <line>Não cabe aqui de jeito nenhum</line></memo>)"));
    f.report.setTraceEnabled(true);
    ASSERT_TRUE(f.report.prepareReport());
    const TracedPage& page = f.report.trace().pages.at(0);
    const TracedObject* fits = find(page, QStringLiteral("txtCabe"));
    const TracedObject* cut = find(page, QStringLiteral("txtCorta"));
    EXPECT_FALSE(fits->memo.clippedHorizontally);
    EXPECT_TRUE(cut->memo.clippedHorizontally);

    // Ink of the fitting text ends where the trace says the text ends.
    const QImage image = f.report.preparedPages().render(0, 203);
    const double k = 203 / 96.0;
    int rightmostInk = -1;
    for (int y = int(10 * k); y < int(30 * k); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                rightmostInk = qMax(rightmostInk, x);
    EXPECT_NEAR(rightmostInk / k, 10 + fits->memo.neededSize.width(), 2.5);
}

TEST(ObjectTrace, BarcodesGiveTheirModulesAndSizesInMillimetres) {
    Fixture f(1);
    f.load(twoUp);
    f.report.setTraceEnabled(true);
    ASSERT_TRUE(f.report.prepareReport());
    const TracedPage& page = f.report.trace().pages.at(0);

    const TracedBarcode& linear = find(page, QStringLiteral("bcObjeto"))->barcode;
    EXPECT_TRUE(linear.drawn);
    EXPECT_EQ(linear.symbology, QStringLiteral("Code128"));
    EXPECT_EQ(linear.payload, QStringLiteral("SR000000001BR"));
    EXPECT_EQ(linear.rows, 1);
    EXPECT_GT(linear.columns, 100);
    EXPECT_NEAR(linear.symbolSizeMm.height(), 68 * mmPerUnit, 0.01);
    EXPECT_NEAR(linear.barHeightMm, 68 * mmPerUnit, 0.01);
    EXPECT_NEAR(linear.moduleWidthMm * linear.columns, linear.symbolSizeMm.width(), 0.01);
    EXPECT_NEAR(linear.quietZoneMm, 10 * linear.moduleWidthMm, 1e-9);
    // Inside its box, give or take the half dot that puts it on the printer's dots.
    const double halfDot = 96.0 / 203 / 2;
    EXPECT_TRUE(find(page, QStringLiteral("bcObjeto"))
                    ->box.adjusted(-halfDot, -halfDot, halfDot, halfDot)
                    .contains(linear.symbolBox));

    const TracedBarcode& matrix = find(page, QStringLiteral("bcMatriz"))->barcode;
    EXPECT_EQ(matrix.payload, QStringLiteral("DM-1-payload"));
    EXPECT_EQ(matrix.columns, matrix.rows);
    EXPECT_NEAR(matrix.symbolSizeMm.width(), matrix.symbolSizeMm.height(), 1e-9);
    EXPECT_NEAR(matrix.quietZoneMm, matrix.moduleWidthMm, 1e-9);
}

TEST(ObjectTrace, AnUnknownRoleIsRefused) {
    Fixture f(1);
    EXPECT_ANY_THROW(
        f.load(labelTemplate(R"(<rectangle name="r" width="10" height="10" role="moldura"/>)")));
    f.load(labelTemplate(R"(<rectangle name="r" width="10" height="10" role="background"/>)"));
    EXPECT_EQ(f.report.findObject(QStringLiteral("r"))->role(), ObjectRole::Background);
}
