/*
 * Tests reading report templates: an XML report element holding a page with bands and their memo,
 * picture, barcode, line and rectangle objects, read into ReportTemplate and ReportObject
 * properties. A template that cannot be read throws a ReportError naming the file and the line
 * ("linha N"). Loading a second template replaces the first one's objects and prepared pages and
 * drops its paper request. The last test checks the table of named report components and the
 * settings each component is created with.
 */
#include "tests/report/ReportTestSupport.h"

#include "report/ReportComponents.h"
#include "report/ReportError.h"

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::test;

TEST(ReportTemplate, ReadsPageBandsAndObjectProperties) {
    Fixture f;
    f.load(R"(<report version="1">
<page width="215.9" height="279.4" orientation="landscape" marginLeft="5" columns="2" rows="3"
      order="down">
  <band type="pageHeader" height="20"/>
  <band type="masterData" height="100">
    <memo name="txtNome" x="10" y="12.5" width="300" height="40" font="DejaVu Sans" size="9"
          bold="true" align="right" valign="bottom" wordWrap="true" fill="#ffff00"
          frame="left,bottom" frameWidth="2" rotation="270">
      <line>A [des_nom]</line><line/>
    </memo>
    <picture name="imgLogo" x="1" y="2" width="30" height="30" file="logo.png" stretch="false"/>
    <barcode name="bcCep" x="0" y="50" width="200" height="40" type="Code128" text="[des_cep]"
             showText="1"/>
    <line name="linha" x="0" y="99" width="300" height="0" lineWidth="0.5"/>
    <rectangle name="caixa" x="0" y="0" width="10" height="10" fill="none" frameWidth="0"/>
  </band>
</page>
</report>)");
    const ReportTemplate& t = *f.report.reportTemplate();
    EXPECT_EQ(t.page.orientation, QPageLayout::Landscape);
    EXPECT_EQ(t.page.columns, 2);
    EXPECT_EQ(t.page.rows, 3);
    // order="down" fills cells down the columns, so acrossFirst is false.
    EXPECT_FALSE(t.page.acrossFirst);
    EXPECT_DOUBLE_EQ(t.page.marginLeftMm, 5);
    ASSERT_EQ(f.report.objects().size(), 5u);

    const ReportObject* memo = f.report.findObject(QStringLiteral("txtNome"));
    ASSERT_NE(memo, nullptr);
    // An empty line element is kept as an empty string.
    EXPECT_EQ(memo->lines(), QStringList({"A [des_nom]", ""}));
    EXPECT_EQ(memo->geometry(), QRectF(10, 12.5, 300, 40));
    EXPECT_EQ(memo->fontFamily(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(memo->bold());
    // align and valign combine into one Qt alignment value.
    EXPECT_EQ(memo->alignment(), int(Qt::AlignRight | Qt::AlignBottom));
    EXPECT_TRUE(memo->wordWrap());
    EXPECT_EQ(memo->fillColor(), QColor(Qt::yellow));
    // A comma-separated frame list becomes combined frame flags.
    EXPECT_EQ(memo->frame(), FrameLeft | FrameBottom);
    EXPECT_EQ(memo->rotation(), 270);

    const ReportObject* picture = f.report.findObject(QStringLiteral("IMGLOGO"));
    ASSERT_NE(picture, nullptr); // found without regard to case
    EXPECT_TRUE(picture->pictureFile().endsWith(QStringLiteral("/logo.png")));
    EXPECT_FALSE(picture->stretch());
    const ReportObject* barcode = f.report.findObject(QStringLiteral("bcCep"));
    EXPECT_EQ(barcode->lines(), QStringList({"[des_cep]"}));
    EXPECT_TRUE(barcode->showText());
    // fill="none" yields an invalid colour, meaning no fill.
    EXPECT_FALSE(f.report.findObject(QStringLiteral("caixa"))->fillColor().isValid());
}

TEST(ReportTemplate, UnreadableTemplateNamesFileAndLine) {
    struct Case {
        const char* xml;
        int line;
    };
    const Case cases[] = {
        {"<report>\n<page>\n<band type=\"masterData\">\n</page>", 4}, // broken XML
        {"<report>\n<page>\n<band type=\"corpo\"/>", 3},
        {"<report>\n<page>\n<band type=\"masterData\">\n<memo x=\"dez\"/>", 4},
        {"<report>\n<page>\n<band type=\"masterData\">\n\n<circle/>", 5},
        {"<report>\n<page>\n<band type=\"masterData\">\n<memo rotation=\"45\"/>", 4},
        {"<relatorio/>", 1},
    };
    for (const Case& c : cases) {
        Fixture f;
        const QString path = f.write(QStringLiteral("ruim.lrf"), c.xml);
        try {
            f.report.loadFromFile(path);
            ADD_FAILURE() << "loaded: " << c.xml;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("linha %1").arg(c.line)))
                << e.message().toStdString();
        }
    }
}

TEST(ReportTemplate, MissingFileIsAnError) {
    Report report;
    EXPECT_THROW(report.loadFromFile(QStringLiteral("/nonexistent/Zebra.lrf")), ReportError);
    // After a failed load, preparing returns false instead of throwing.
    EXPECT_FALSE(report.prepareReport());
}

TEST(ReportTemplate, SecondTemplateShowsOnlyItsOwnObjects) {
    Fixture f(2);
    f.load(labelTemplate("<memo name=\"txtData\" width=\"200\" height=\"20\"><line>Primeiro "
                         "[seq]</line></memo>"),
           QStringLiteral("a.lrf"));
    ASSERT_TRUE(f.report.prepareReport());
    // This paper request is made for the first template and must not outlive it.
    f.report.setPaper(Report::customPaper, 500, 500, QPageLayout::Landscape);
    f.load(labelTemplate("<memo name=\"txtOutro\" width=\"200\" height=\"20\"><line>Segundo "
                         "[seq]</line></memo>"),
           QStringLiteral("b.lrf"));
    EXPECT_EQ(f.report.findObject(QStringLiteral("txtData")), nullptr);
    // Loading a new template drops the pages prepared from the old one.
    EXPECT_EQ(f.report.preparedPages().count(), 0);
    ASSERT_TRUE(f.report.prepareReport());
    EXPECT_EQ(f.report.preparedPages().pageText(0), QStringList({"Segundo 1"}));
    EXPECT_EQ(f.report.preparedPages().pageText(1), QStringList({"Segundo 2"}));
    // The paper request of the first job went with its template.
    EXPECT_EQ(f.report.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST(ReportComponents, SettingsOfTheMainWindowComponents) {
    // Twelve component settings are registered, each created by name with its own defaults.
    EXPECT_EQ(reportComponentSettings().size(), 12);
    const auto disc = createReportComponent(QStringLiteral("DiscConteudo"));
    EXPECT_TRUE(disc->showProgress());
    EXPECT_FALSE(disc->modifyPrepared());
    const auto folha = createReportComponent(QStringLiteral("ECT4Folha"));
    EXPECT_EQ(folha->defaultCopies(), 1);
    EXPECT_EQ(folha->name(), QStringLiteral("ECT4Folha"));
    EXPECT_FALSE(createReportComponent(QStringLiteral("Zebra"))->showProgress());
}
