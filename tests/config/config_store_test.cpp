/*
 * Exercises the config store's read and write functions against a temporary folder that each test
 * installs as the program folder and clears afterwards. A read returns the given default while the
 * file or key is missing, and the first write creates the ini folder and file. Section and key
 * lookups ignore letter case, and the file is written with CRLF lines, grouped by section in the
 * order sections were first written. A value that is no integer, and an ini path that exists but
 * cannot be read as a file, both raise ConfigError.
 */
#include "app/config/ConfigStore.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace klb;

class ConfigStoreTest : public ::testing::Test {
protected:
    // Points the program folder at the temporary directory, so config::iniFilePath resolves to
    // dir/ini/KLB.ini as checked below.
    void SetUp() override { setProgramFolder(dir.path()); }
    // Clears the program folder so no later test resolves paths into this test's deleted
    // directory.
    void TearDown() override { setProgramFolder({}); }
    QTemporaryDir dir;
};

TEST_F(ConfigStoreTest, MissingFileGivesDefaultsAndFirstWriteCreatesFolderAndFile) {
    // No file exists yet, so the default comes back unchanged and nothing is created by the read.
    EXPECT_EQ(config::readValue("Impressora", "spnQtde", "200"), "200");
    config::writeValue("Impressora", "spnQtde", "150");
    config::writeValue("Impressao", "CaminhoPDF", "/tmp/ação");
    config::writeValue("Impressora", "chkPaginar", "1");
    EXPECT_TRUE(QFile::exists(dir.path() + "/ini/KLB.ini"));
    EXPECT_EQ(config::readValue("Impressora", "spnQtde", "200"), "150");
    // Lookup ignores letter case in both names: a lower-case section and an upper-case key still
    // find 150.
    EXPECT_EQ(config::readValue("impressora", "SPNQTDE", "200"), "150");
    EXPECT_EQ(config::readValue("Impressao", "CaminhoPDF"), "/tmp/ação");
    EXPECT_TRUE(config::readFlag("Impressora", "chkPaginar", false));

    QFile file(config::iniFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Keys are appended inside their own section in write order, so chkPaginar follows spnQtde
    // even though Impressao was written between them, and an empty CRLF line separates sections.
    EXPECT_EQ(file.readAll(), QByteArray("[Impressora]\r\nspnQtde=150\r\nchkPaginar=1\r\n\r\n"
                                         "[Impressao]\r\nCaminhoPDF=/tmp/ação\r\n"));
}

TEST_F(ConfigStoreTest, NonNumericIntegerRaisesConversionError) {
    config::writeValue("ImpressaoAR", "TipoAR", "abc");
    // A stored value that is no integer throws instead of falling back to the default, while an
    // absent key still yields the default 0.
    EXPECT_THROW(config::readInt("ImpressaoAR", "TipoAR", 0), config::ConfigError);
    EXPECT_EQ(config::readInt("ImpressaoAR", "CampoBusca", 0), 0);
}

// A settings file that is there but cannot be read must not be replaced by a file holding
// only the key being written.
TEST_F(ConfigStoreTest, UnreadableFileRaisesOnWriteAndIsLeftAlone) {
    const QString path = dir.path() + "/ini/KLB.ini";
    // Each case turns the ini path into something that exists but is not a readable regular file:
    // a directory, or a symbolic link that points at itself.
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"directory", [&] { return QDir().mkpath(path); }},
        {"link to itself", [&] { return QFile::link(path, path); }},
    };
    for (const auto& c : cases) {
        // Starts every case from an empty folder so the previous case's directory or link is gone.
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/ini"));
        ASSERT_TRUE(c.make()) << c.what;
        const QFileInfo before(path);
        // Reading the unreadable path still gives the default rather than throwing.
        EXPECT_EQ(config::readValue("Impressora", "spnQtde", "200"), "200") << c.what;
        EXPECT_THROW(config::writeValue("Impressora", "spnQtde", "150"), config::ConfigError)
            << c.what;
        const QFileInfo after(path);
        // Comparing the path's type before and after shows the failed write did not put a new
        // regular file in its place.
        EXPECT_EQ(after.isDir(), before.isDir()) << c.what;
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.what;
    }
}
