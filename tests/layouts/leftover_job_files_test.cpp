// Shipment data a killed job left in the program folder: removed at start, unless a job of
// another process of the station holds the folder's lock.
#include "layouts/LeftoverJobFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace klb {
namespace {

class LeftoverJobFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        QDir(dir.path()).mkpath("TempDM");
        QDir(dir.path()).mkpath("ini");
        // What a job killed between writing its symbols and its end leaves behind: the
        // intermediate file, the half-written next one, the symbol images of its records.
        for (const char* name :
             {"ImpKlb.csv", ".ImpKlb.csv.Xy12Zq", "TempDM/SX123456785BR.bmp", "TempDM/%#3.bmp"})
            write(name);
        // The station's own files, which stay.
        for (const char* name : {"ini/KLB.ini", "TesteKlb.xml", "ImpKlb.csv.txt", "KLB.lock"})
            write(name);
    }
    void TearDown() override { setProgramFolder({}); }

    void write(const QString& relative) {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        file.write("Maria da Silva;Rua das Flores 10;11 99999-0000;\r\n");
    }
    QString path(const QString& relative) const { return dir.path() + "/" + relative; }
    QStringList remaining() const {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& image : QDir(path("TempDM")).entryList(QDir::Files | QDir::Hidden))
            names << "TempDM/" + image;
        names.sort();
        return names;
    }

    QTemporaryDir dir;
    const QStringList everything = {
        ".ImpKlb.csv.Xy12Zq",       "ImpKlb.csv",  "ImpKlb.csv.txt", "KLB.lock", "TempDM/%#3.bmp",
        "TempDM/SX123456785BR.bmp", "TesteKlb.xml"};
};

TEST_F(LeftoverJobFilesTest, AStartAfterAKilledJobRemovesItsShipmentData) {
    ASSERT_EQ(remaining(), everything);
    EXPECT_TRUE(removeLeftoverJobFiles());
    EXPECT_EQ(remaining(), QStringList({"ImpKlb.csv.txt", "KLB.lock", "TesteKlb.xml"}));
    EXPECT_TRUE(QFileInfo(path("TempDM")).isDir());
    EXPECT_TRUE(QFile::exists(path("ini/KLB.ini")));

    // The lock is let go again: the next job takes it at once.
    ProgramFolderLock next;
    EXPECT_EQ(next.acquire(std::chrono::milliseconds(0)), ProgramFolderLock::Result::Taken);
}

// Another process of the station is in the middle of a job: its files are its own.
TEST_F(LeftoverJobFilesTest, NothingIsRemovedWhileAnotherProcessHoldsTheJobLock) {
    QProcess holder;
    // One process that takes the lock and keeps it until it is killed.
    holder.start("sh", {"-c", "exec 9>>\"$0\" && flock -x 9 && echo locked && exec sleep 30",
                        ProgramFolderLock::lockFilePath()});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readAll().trimmed(), "locked");

    EXPECT_FALSE(removeLeftoverJobFiles());
    EXPECT_EQ(remaining(), everything);

    holder.kill();
    holder.waitForFinished();
    EXPECT_TRUE(removeLeftoverJobFiles());
    EXPECT_FALSE(QFile::exists(path("ImpKlb.csv")));
}

TEST_F(LeftoverJobFilesTest, AFolderWithoutLeftoversIsLeftAsItIs) {
    QDir(path("TempDM")).removeRecursively();
    QFile::remove(path("ImpKlb.csv"));
    EXPECT_TRUE(removeLeftoverJobFiles());
    EXPECT_FALSE(QFileInfo::exists(path("TempDM")));
    EXPECT_TRUE(QFile::exists(path("TesteKlb.xml")));
}

} // namespace
} // namespace klb
