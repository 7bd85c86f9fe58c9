// A data file of the watched folder that did not print, through the folder timer: it leaves the
// folder for "Falhas" or, where it cannot, is passed over from then on, so the same labels never
// print every five seconds.
// The print tests' station and templates serve here, with the folder timer on top.
#define KLB_PRINT_FIXTURES KLB_SOURCE_DIR "/tests/print/fixtures"
#include "../print/CustodyTestSupport.h"

#include "maintenance/FolderPrinting.h"

#include <QScopeGuard>
#include <sys/mount.h>

namespace klb::test {
namespace {

class WatchedFolderCustodyTest : public CustodyTest {
protected:
    void tick() { FolderPrinting(model, dispatcher).printWatchedFolder(); }
    friend struct Cases;
};

struct WatchedCase {
    const char* name;
    Kept (*run)(WatchedFolderCustodyTest&);
};

void PrintTo(const WatchedCase& c, std::ostream* out) {
    *out << c.name;
}

struct Cases {
    static Kept watchedFolder(WatchedFolderCustodyTest& t) {
        const QString watched = t.watchFolder();
        t.writeDataFile(2, 5, {}, "entrada/quebrado.klb"); // no template: it fails
        t.tick();
        const QString kept = watched + "/Falhas/quebrado.klb";
        EXPECT_TRUE(QDir(watched).entryList(QDir::Files).isEmpty());
        return {kept, registrations(1, 2), "O Arquivo De Dados Foi Mantido Em " + kept + "."};
    }
    static Kept unmovableFile(WatchedFolderCustodyTest& t) {
        // "Falhas" cannot be made: the claimed file goes back under its own name, and the
        // folder timer passes over it from then on.
        const QString watched = t.watchFolder();
        QFile blocker(watched + "/Falhas");
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString file = t.writeDataFile(2, 5, {}, "entrada/fixo.klb");
        t.tick();
        const qsizetype messages = t.dialogs.shown.size();
        t.tick();
        t.tick();
        EXPECT_EQ(t.dialogs.shown.size(), messages);
        return {file, registrations(1, 2), "Continua Em " + file + ". Ele Não Será Impresso"};
    }
};

class WatchedFolderPathTest : public WatchedFolderCustodyTest,
                              public ::testing::WithParamInterface<WatchedCase> {};

TEST_P(WatchedFolderPathTest, KeepsTheRecordsThatDidNotPrintAndSaysWhere) {
    settings.labelSheet.startCell = 2;
    expectKeptAsSaid(GetParam().run(*this));
}

INSTANTIATE_TEST_SUITE_P(WatchedFolder, WatchedFolderPathTest,
                         ::testing::Values(WatchedCase{"watchedFolder", &Cases::watchedFolder},
                                           WatchedCase{"unmovableFile", &Cases::unmovableFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// A watched file that can be neither removed nor moved (a read-only share) prints once: the
// clerk is told once, and the folder timer passes over it from then on.
TEST_F(WatchedFolderCustodyTest, AFileThatCannotBeRemovedIsNeverPrintedAgain) {
    const QString watched = watchFolder();
    if (::mount("tmpfs", QFile::encodeName(watched).constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "mounting a read-only share needs root";
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(watched).constData(), MNT_DETACH); });
    installTemplate("AR.lrf");
    settings.printers.laserDirect = true;
    const QString file = writeDataFile(1, 5, {}, "entrada/fixo.klb");
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(watched).constData(), nullptr,
                      MS_REMOUNT | MS_RDONLY, nullptr),
              0);

    for (int n = 0; n < 3; ++n)
        tick();
    EXPECT_EQ(printers.calls.size(), 1);
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains("Não Será Impresso Novamente"));
}

} // namespace
} // namespace klb::test
