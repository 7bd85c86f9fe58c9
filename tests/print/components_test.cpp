// The twelve report components the jobs share.
#include "tests/print/PrintTestSupport.h"

#include "report/ReportComponents.h"

#include <QSet>

namespace klb::test {
namespace {

using enum Component;

// Every component that is found by its name is the same object as report(component), and all of
// them share one data source over the one data set of 232 fields. An unknown name gives nullptr.
TEST(ReportComponentsTest, TwelveComponentsOverOneRecordSet) {
    ReportComponents components;
    for (int index = 0; index < ComponentCount; ++index) {
        const Component component = Component(index);
        Report* report = components.find(componentName(component));
        ASSERT_EQ(report, &components.report(component)) << index;
        EXPECT_EQ(report->dataSource(), &components.dataSource());
    }
    EXPECT_EQ(components.dataSource().dataSet(), &components.dataSet());
    EXPECT_EQ(components.dataSet().fieldNames().size(), 232);
    EXPECT_EQ(components.find("ARDigital"), nullptr);
    EXPECT_FALSE(components.report(Component::DiscConteudo).modifyPrepared());
    EXPECT_EQ(components.report(Component::ECT4Folha).defaultCopies(), 1);
    EXPECT_TRUE(components.report(Component::ZebraLogo).showProgress());
    EXPECT_FALSE(components.report(Component::Zebra).showProgress());
}

// The components are named once, in the engine's list; the enum follows its order.
TEST(ComponentNamesTest, EveryComponentIsTheEnginesOwnByName) {
    // The engine's list must have exactly ComponentCount entries, because the enum's indexes
    // follow its order. The set of names then checks that no two components share a name.
    ASSERT_EQ(reportComponentSettings().size(), ComponentCount);
    ReportComponents components;
    QStringList names;
    for (int c = 0; c < ComponentCount; ++c) {
        names << componentName(Component(c));
        EXPECT_EQ(components.report(Component(c)).name(), names.last());
    }
    EXPECT_EQ(componentName(Component::Zebra), "Zebra");
    EXPECT_EQ(componentName(Component::DiscConteudo), "DiscConteudo");
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), ComponentCount);
}

} // namespace
} // namespace klb::test
