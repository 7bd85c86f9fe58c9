#include "tests/report/ReportTestSupport.h"

#include "report/PreparationProgress.h"

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::test;

namespace {

// What the installed progress display was told, in order.
struct ProgressLog {
    QStringList events;
};

class RecordingProgress : public PreparationProgress {
public:
    explicit RecordingProgress(ProgressLog& log) : log_(log) {}
    ~RecordingProgress() override { log_.events << QStringLiteral("end"); }
    void recordsPlaced(int count) override { log_.events << QString::number(count); }

private:
    ProgressLog& log_;
};

struct ScopedProgress {
    explicit ScopedProgress(ProgressLog& log) {
        setPreparationProgress([&log](int records) {
            log.events << QStringLiteral("begin %1").arg(records);
            return std::make_unique<RecordingProgress>(log);
        });
    }
    ~ScopedProgress() { setPreparationProgress(nullptr); }
};

} // namespace

// A report that shows its progress tells the display the engine is handed, every 50 records,
// and lets it go when the preparation ends, kept or streamed; one that does not tells nothing.
TEST(PreparationProgress, ToldEveryFiftyRecordsWhenTheReportShowsIt) {
    ProgressLog log;
    ScopedProgress installed(log);
    Fixture f(120);
    f.load(labelTemplate(R"(<memo name="txt" x="0" y="0" width="100" height="20">
                              <line>[seq]</line></memo>)"));

    ASSERT_TRUE(f.report.prepareReport());
    EXPECT_TRUE(log.events.isEmpty());

    f.report.setShowProgress(true);
    ASSERT_TRUE(f.report.prepareReport());
    EXPECT_EQ(log.events, QStringList({"begin 120", "50", "100", "end"}));

    log.events.clear();
    ASSERT_TRUE(f.report.prepareAndExportToPdf(f.dir.filePath(QStringLiteral("a.pdf"))));
    EXPECT_EQ(log.events, QStringList({"begin 120", "50", "100", "end"}));
}
