/*
 * Checks the fill handler that Report calls while preparing pages: the order of the calls, what
 * the handler receives and how long its changes last. Each test loads twoMemos into a Fixture,
 * installs a handler that reads the current record through f.data and may change an object's lines
 * or properties, prepares the report and inspects the prepared pages' display items. Lines and
 * position start again from the template for each record, while other properties set by the
 * handler carry over to later records until set again or until the template is loaded anew.
 */
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::test;

namespace {

const QByteArray twoMemos = labelTemplate(
    "<memo name=\"txtA\" x=\"10\" y=\"20\" width=\"200\" height=\"20\"><line>A [seq]</line></memo>"
    "<memo name=\"txtB\" x=\"10\" y=\"60\" width=\"200\" height=\"20\"><line>B</line></memo>");

// First text item on the page whose text starts with prefix, or nullptr when there is none.
const DisplayItem* textItem(const PreparedPages& pages, int page, const QString& prefix) {
    for (const DisplayItem& item : pages.pages[page].items)
        if (item.type == DisplayItem::Text && item.text.startsWith(prefix))
            return &item;
    return nullptr;
}

} // namespace

TEST(FillCallback, CalledForEveryObjectOfEveryRecordWithThatRecordCurrent) {
    Fixture f(3);
    f.load(twoMemos);
    QStringList calls;
    f.report.setFillHandler([&](QStringList& lines, ReportObject& object) {
        calls << object.name() + QLatin1Char('@') + f.data.fieldByName(QStringLiteral("seq")) +
                     QLatin1Char(':') + lines.join(QLatin1Char('|'));
    });
    ASSERT_TRUE(f.report.prepareReport());
    // Lines come as the template has them, before [field] replacement.
    EXPECT_EQ(calls, QStringList({"txtA@1:A [seq]", "txtB@1:B", "txtA@2:A [seq]", "txtB@2:B",
                                  "txtA@3:A [seq]", "txtB@3:B"}));
}

TEST(FillCallback, TextAndPositionStartFromTheTemplateEveryRecord) {
    Fixture f(2);
    f.load(twoMemos);
    QList<QPair<QStringList, double>> seen;
    f.report.setFillHandler([&](QStringList& lines, ReportObject& object) {
        if (object.name() != u"txtA")
            return;
        seen.append({lines, object.y()});
        // Only the first record is changed, so the second call must see the template's lines and y
        // again.
        if (f.data.recNo() == 0) {
            lines.clear();
            lines << QStringLiteral("trocado") << QStringLiteral("[des_nom]");
            object.setY(object.y() + 36);
            object.setX(object.x() - 5);
        }
    });
    ASSERT_TRUE(f.report.prepareReport());
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].first, QStringList({"A [seq]"}));
    EXPECT_EQ(seen[1].second, 20);
    const PreparedPages& pages = f.report.preparedPages();
    const DisplayItem* moved = textItem(pages, 0, QStringLiteral("trocado"));
    ASSERT_NE(moved, nullptr);
    // What the handler wrote prints as written: references are the template's business.
    EXPECT_EQ(moved->text, QStringLiteral("trocado\n[des_nom]"));
    // Moved by the handler: x 10 - 5 = 5, y 20 + 36 = 56.
    EXPECT_EQ(moved->rect.topLeft(), QPointF(5, 56));
    const DisplayItem* back = textItem(pages, 1, QStringLiteral("A 2"));
    ASSERT_NE(back, nullptr);
    // The second record's memo is back at the template's (10, 20).
    EXPECT_EQ(back->rect.topLeft(), QPointF(10, 20));
}

TEST(FillCallback, OtherPropertiesStayForLaterRecordsUntilSetAgain) {
    Fixture f(3);
    f.load(twoMemos);
    f.report.setFillHandler([&](QStringList&, ReportObject& object) {
        if (object.name() != u"txtA")
            return;
        switch (f.data.recNo()) {
        case 0: // hide, and change the lasting properties
            object.setVisible(false);
            object.setFontSize(20);
            object.setHeight(50);
            object.setFillColor(Qt::red);
            object.setWordWrap(true);
            break;
        case 1: // not touched: stays hidden
            break;
        case 2:
            object.setVisible(true);
            break;
        }
    });
    ASSERT_TRUE(f.report.prepareReport());
    const PreparedPages& pages = f.report.preparedPages();
    // Record 1 was never touched, yet its memo stays hidden like record 0's.
    EXPECT_EQ(textItem(pages, 0, QStringLiteral("A ")), nullptr);
    EXPECT_EQ(textItem(pages, 1, QStringLiteral("A ")), nullptr);
    const DisplayItem* shown = textItem(pages, 2, QStringLiteral("A 3"));
    ASSERT_NE(shown, nullptr);
    // The height, word wrap and font size set for record 0 still hold on record 2.
    EXPECT_EQ(shown->rect.height(), 50);
    EXPECT_TRUE(shown->flags & Qt::TextWordWrap);
    EXPECT_EQ(pages.fonts[shown->style].pointSizeF(), 20);
    // The fill colour set on record 0 comes first among page 2's items.
    EXPECT_EQ(pages.pages[2].items.front().type, DisplayItem::Fill);
    EXPECT_EQ(pages.pages[2].items.front().color, QColor(Qt::red).rgba());
    // Persisting means for the job's template objects, not across a new load.
    f.load(twoMemos);
    EXPECT_TRUE(f.report.findObject(QStringLiteral("txtA"))->visible());
}

TEST(FillCallback, UnrecognisedObjectsKeepTheirTemplateLook) {
    Fixture f(1);
    f.load(twoMemos);
    f.report.setFillHandler([](QStringList&, ReportObject&) {});
    ASSERT_TRUE(f.report.prepareReport());
    // An empty handler changes nothing, so the template's text prints with its reference resolved.
    EXPECT_EQ(f.report.preparedPages().pageText(0), QStringList({"A 1", "B"}));
}
