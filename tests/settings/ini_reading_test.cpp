// The settings file as the Windows routines read it, and the failures of a file that is not ours
// or cannot be read.
#include "platform/ProgramFolder.h"
#include "settings/ConfigStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace klb;

namespace {

class IniReadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(dir.path());
        QDir().mkpath(dir.path() + "/ini");
    }
    void TearDown() override { setProgramFolder({}); }
    void writeIni(const QByteArray& bytes) {
        QFile file(klb::iniFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(IniReadingTest, LatinOneAndLineEndingsReadAsWindowsDoes) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"Latin-1", "[Impressao]\r\nCaminhoPDF=C:\\Impress\xF5"
                    "es\r\nOpenPDF=0\r\n"},
        {"UTF-8", "[Impressao]\r\nCaminhoPDF=C:\\Impressões\r\nOpenPDF=0\r\n"},
        {"CR only", "[Impressao]\rCaminhoPDF=C:\\Impressões\rOpenPDF=0\r"},
        {"LF only", "[Impressao]\nCaminhoPDF=C:\\Impress\xF5"
                    "es\nOpenPDF=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(c.bytes);
        EXPECT_EQ(klb::readValue("Impressao", "CaminhoPDF"), "C:\\Impressões");
        EXPECT_EQ(klb::readValue("Impressao", "OpenPDF", "1"), "0");
    }
    // A write keeps what was read and stores it as UTF-8.
    writeIni("[Impressao]\rCaminhoPDF=Impress\xF5"
             "es\r");
    klb::writeValue("Impressao", "OpenPDF", "1");
    QFile file(klb::iniFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[Impressao]\r\nCaminhoPDF=Impressões\r\nOpenPDF=1\r\n");
}

// The file is parsed once per change: a change made beside the station, even one of the same
// size at once after a read, is seen by the next read.
TEST_F(IniReadingTest, AChangeMadeBesideTheStationIsSeen) {
    writeIni("[Impressora]\r\nspnQtde=300\r\n");
    EXPECT_EQ(klb::readValue("Impressora", "spnQtde"), "300");
    writeIni("[Impressora]\r\nspnQtde=400\r\n");
    EXPECT_EQ(klb::readValue("Impressora", "spnQtde"), "400");
    klb::writeValue("Impressora", "chkPaginar", "1");
    EXPECT_EQ(klb::readValue("Impressora", "spnQtde"), "400");
    EXPECT_EQ(klb::readValue("Impressora", "chkPaginar"), "1");
}

// Every write of the start-up meets the same unreadable file: the first failure carries the
// message, in Portuguese and naming the file; the ones after it are marked as already told.
TEST_F(IniReadingTest, OneUnreadableFileMakesOneMessage) {
    ASSERT_TRUE(QDir().mkpath(klb::iniFilePath()));
    QStringList messages;
    int repeated = 0;
    for (const char* key : {"CampoBusca", "TipoAR", "ImprimeTres"}) {
        try {
            klb::writeValue("ImpressaoAR", key, "1");
            ADD_FAILURE() << "wrote " << key;
        } catch (const klb::ConfigError& error) {
            if (error.repeated())
                ++repeated;
            else
                messages << QString::fromUtf8(error.what());
        }
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(repeated, 2);
    EXPECT_TRUE(messages[0].startsWith("Não foi possível ler o arquivo de configurações " +
                                       klb::iniFilePath() + " (o caminho é uma pasta)"))
        << messages[0].toStdString();
    EXPECT_TRUE(QFileInfo(klb::iniFilePath()).isDir());
}

// A settings file planted as a link (to another user's .bashrc, say) is neither read through
// nor written through.
TEST_F(IniReadingTest, ALinkInPlaceOfTheFileIsNotFollowed) {
    const QString other = dir.path() + "/bashrc";
    QFile target(other);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("[Impressora]\nspnQtde=999\nalias ls=rm\n");
    target.close();
    ASSERT_TRUE(QFile::link(other, klb::iniFilePath()));

    EXPECT_EQ(klb::readValue("Impressora", "spnQtde", "200"), "200");
    EXPECT_THROW(klb::writeValue("Impressora", "spnQtde", "150"), klb::ConfigError);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "[Impressora]\nspnQtde=999\nalias ls=rm\n");
    EXPECT_TRUE(QFileInfo(klb::iniFilePath()).isSymLink());
}
