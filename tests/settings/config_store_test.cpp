#include "platform/ProgramFolder.h"
#include "settings/ConfigStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace klb;

class ConfigStoreTest : public ::testing::Test {
protected:
    void SetUp() override { setProgramFolder(dir.path()); }
    void TearDown() override { setProgramFolder({}); }
    QTemporaryDir dir;
};

TEST_F(ConfigStoreTest, MissingFileGivesDefaultsAndFirstWriteCreatesFolderAndFile) {
    EXPECT_EQ(klb::readValue("Impressora", "spnQtde", "200"), "200");
    klb::writeValue("Impressora", "spnQtde", "150");
    klb::writeValue("Impressao", "CaminhoPDF", "/tmp/ação");
    klb::writeValue("Impressora", "chkPaginar", "1");
    EXPECT_TRUE(QFile::exists(dir.path() + "/ini/KLB.ini"));
    EXPECT_EQ(klb::readValue("Impressora", "spnQtde", "200"), "150");
    EXPECT_EQ(klb::readValue("impressora", "SPNQTDE", "200"), "150");
    EXPECT_EQ(klb::readValue("Impressao", "CaminhoPDF"), "/tmp/ação");
    EXPECT_TRUE(klb::readFlag("Impressora", "chkPaginar", false));

    QFile file(klb::iniFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Impressora]\r\nspnQtde=150\r\nchkPaginar=1\r\n\r\n"
                                         "[Impressao]\r\nCaminhoPDF=/tmp/ação\r\n"));
}

TEST_F(ConfigStoreTest, NonNumericIntegerRaisesConversionError) {
    klb::writeValue("ImpressaoAR", "TipoAR", "abc");
    EXPECT_THROW(klb::readInt("ImpressaoAR", "TipoAR", 0), klb::ConfigError);
    EXPECT_EQ(klb::readInt("ImpressaoAR", "CampoBusca", 0), 0);
}

// A settings file that is there but cannot be read must not be replaced by a file holding
// only the key being written.
TEST_F(ConfigStoreTest, UnreadableFileRaisesOnWriteAndIsLeftAlone) {
    const QString path = dir.path() + "/ini/KLB.ini";
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"directory", [&] { return QDir().mkpath(path); }},
        {"link to itself", [&] { return QFile::link(path, path); }},
    };
    for (const auto& c : cases) {
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/ini"));
        ASSERT_TRUE(c.make()) << c.what;
        const QFileInfo before(path);
        EXPECT_EQ(klb::readValue("Impressora", "spnQtde", "200"), "200") << c.what;
        EXPECT_THROW(klb::writeValue("Impressora", "spnQtde", "150"), klb::ConfigError) << c.what;
        const QFileInfo after(path);
        EXPECT_EQ(after.isDir(), before.isDir()) << c.what;
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.what;
    }
}

// A value with a line break or a NUL would end its line early and add keys of its own (a
// folder name with a line break once wrote "PrtZebra=INJECTED"): it is refused with a message
// naming the file, and the file stays byte for byte as it was.
TEST_F(ConfigStoreTest, ValueWithALineBreakOrNulIsRefusedAndNothingIsWritten) {
    klb::writeValue("Impressora", "PrtZebra", "Zebra ZD220");
    QFile file(klb::iniFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    for (const QString& value : {QString("/tmp/x\nPrtZebra=INJECTED"), QString("/tmp/x\rY"),
                                 QString("a") + QChar(0) + QString("b")}) {
        try {
            klb::writeValue("Impressao", "txtImpDirPer", value);
            ADD_FAILURE() << "accepted " << value.toStdString();
        } catch (const klb::ConfigError& error) {
            const QString text = QString::fromUtf8(error.what());
            EXPECT_TRUE(text.contains("quebra de linha")) << text.toStdString();
            EXPECT_TRUE(text.contains(klb::iniFilePath())) << text.toStdString();
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
    }
    EXPECT_EQ(klb::readValue("Impressora", "PrtZebra"), "Zebra ZD220");
}

// As the Windows INI routines do: blanks around a value are not part of it, and a byte-order
// mark left by an editor does not hide the first section.
TEST_F(ConfigStoreTest, HandEditedFileReadsWithTrimmedValuesAndAByteOrderMark) {
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/ini"));
    QFile file(klb::iniFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF[Impressora]\r\nchkPaginar=1 \r\nspnQtde = 300\t\r\n"
               "[Impressao]\r\nCaminhoPDF=  /tmp/pdf  \r\n");
    file.close();
    EXPECT_TRUE(klb::readFlag("Impressora", "chkPaginar", false));
    EXPECT_EQ(klb::readInt("Impressora", "spnQtde", 200), 300);
    EXPECT_EQ(klb::readValue("Impressao", "CaminhoPDF"), "/tmp/pdf");

    // A write keeps the other settings and leaves no mark behind.
    klb::writeValue("Impressora", "spnQtde", "400");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    EXPECT_FALSE(after.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(klb::readInt("Impressora", "spnQtde", 200), 400);
    EXPECT_TRUE(klb::readFlag("Impressora", "chkPaginar", false));
}
