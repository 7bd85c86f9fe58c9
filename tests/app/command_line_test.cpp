#include "app/CommandLine.h"
#include "platform/RunFlags.h"

#include <gtest/gtest.h>

using namespace klb;

namespace {
struct Case {
    QStringList arguments; // after the program name
    QString firstArgument;
    bool automaticRun;
    bool offline;
    bool bulk;
};
} // namespace

TEST(CommandLine, ReadsBothArgumentsExactly) {
    const QList<Case> cases = {
        {{}, "", false, false, false},
        {{"C:/dados/envio.klb"}, "C:/dados/envio.klb", false, false, false},
        {{"envio.klb", "OFFLINE"}, "envio.klb", false, true, false},
        {{"envio.klb", "RIREVIZADU"}, "envio.klb", false, false, true},
        {{"envio.klb", "offline"}, "envio.klb", false, false, false},
        {{"envio.klb", "Offline"}, "envio.klb", false, false, false},
        {{"envio.klb", "rirevizadu"}, "envio.klb", false, false, false},
        {{"envio.klb", " OFFLINE"}, "envio.klb", false, false, false},
        {{"ImpressaoAutomatica"}, "", true, false, false},
        {{"ImpressaoAutomatica", "OFFLINE"}, "", true, true, false},
        {{"impressaoautomatica"}, "impressaoautomatica", false, false, false},
        {{"pasta com espaço/ação.klb", "RIREVIZADU", "extra"},
         "pasta com espaço/ação.klb",
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine line = readCommandLine(QStringList{"KLB.exe"} + c.arguments);
        EXPECT_EQ(line.firstArgument, c.firstArgument);
        EXPECT_EQ(line.automaticRun, c.automaticRun);
        EXPECT_EQ(line.offlineMode, c.offline);
        EXPECT_EQ(line.bulkPrint, c.bulk);
    }
}

TEST(CommandLine, AppliesTheFlagsOfTheRun) {
    applyRunFlags(readCommandLine({"KLB.exe", "a.klb", "RIREVIZADU"}));
    EXPECT_TRUE(runFlags().bulkPrint);
    EXPECT_FALSE(runFlags().offlineMode);
    applyRunFlags(readCommandLine({"KLB.exe", "a.klb", "OFFLINE"}));
    EXPECT_FALSE(runFlags().bulkPrint);
    EXPECT_TRUE(runFlags().offlineMode);
    applyRunFlags(readCommandLine({"KLB.exe"}));
    EXPECT_FALSE(runFlags().offlineMode);
}
