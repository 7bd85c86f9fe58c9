// The settings and the intermediate file on a disk with no room left: nothing is cut short,
// the old file stays as it was, and the message names the file.
#include "fakes/FixedClock.h"
#include "fakes/RecordingDialogs.h"
#include "intake/DataFileReader.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitWindow.h"
#include "settings/ConfigStore.h"
#include "settings/SettingsModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

using namespace klb;

namespace {

// Gives the whole file, or an empty array when it cannot be opened, so a missing file compares as
// empty.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A real 64 KB file system filled to the last byte where the machine lets us mount one;
// elsewhere a file-size limit of zero bytes makes every write fail the same way (EFBIG).
class FullDisk {
public:
    // When the mount call fails, mounted_ stays false and fill() falls back to the file-size limit
    // instead.
    explicit FullDisk(const QString& folder) : folder_(folder) {
        mounted_ =
            ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    // Undoes fill() first, restoring the saved limit and the earlier SIGXFSZ handler, then lazily
    // detaches the mount so the temporary folder can be removed even if something still holds it.
    ~FullDisk() {
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &saved_);
            std::signal(SIGXFSZ, previous_);
        }
        if (mounted_)
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    bool real() const { return mounted_; }
    // Takes the last free byte away.
    void fill() {
        if (mounted_) {
            QFile filler(folder_ + "/filler");
            // Unbuffered, so each write goes straight to the file system and the first short write
            // ends the loop at once.
            filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            const QByteArray block(4096, 'x');
            // Writes 4 KB blocks until one no longer fits, then single bytes until not even one
            // fits, leaving zero bytes free.
            while (filler.write(block) == block.size()) {
            }
            const QByteArray byte(1, 'x');
            while (filler.write(byte) == 1) {
            }
            return;
        }
        getrlimit(RLIMIT_FSIZE, &saved_);
        // A write past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring
        // the signal makes the write fail with EFBIG instead.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        // Only the soft limit drops to zero; the hard limit stays, so the destructor can raise it
        // back.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        limited_ = true;
    }

private:
    QString folder_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
    // Handler that was in place before fill(); the destructor restores it only when limited_ is
    // set.
    void (*previous_)(int) = nullptr;
};

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(folder));
        // FullDisk is created before the program folder points into it, and TearDown resets it
        // last, so the mount outlives every use of the folder.
        disk = std::make_unique<FullDisk>(folder);
        setProgramFolder(folder);
        setClock(&fixedClock);
    }
    void TearDown() override {
        setClock(nullptr);
        setProgramFolder({});
        disk.reset();
    }
    QTemporaryDir dir;
    // Members initialise in declaration order, so dir already exists here; SetUp then creates the
    // folder with mkpath.
    QString folder = dir.path() + "/programa";
    std::unique_ptr<FullDisk> disk;
    FixedClock fixedClock{QDateTime(QDate(2026, 12, 13), QTime(10, 30))};
};

} // namespace

TEST_F(FullDiskTest, SettingsStayWholeAndTheMessageNamesTheFile) {
    SettingsModel settings;
    settings.edit().printers.pdfFolder = "/srv/pdf";
    settings.edit().printers.batchSize = 300;
    // A save while the disk still has room gives the baseline file that the failed save must leave
    // intact.
    settings.save(SavedOn::PrintTab);
    const QByteArray before = contents(klb::iniFilePath());
    ASSERT_GT(before.size(), 300);

    disk->fill();
    settings.edit().printers.batchSize = 400;
    try {
        settings.save(SavedOn::PrintTab);
        // Reaching this line means save() returned normally on the full disk, without throwing.
        ADD_FAILURE() << "the save reported success on a full disk";
    } catch (const klb::ConfigError& error) {
        const QString message = QString::fromUtf8(error.what());
        EXPECT_TRUE(message.startsWith("Não foi possível gravar o arquivo " +
                                       QDir::toNativeSeparators(klb::iniFilePath()) + ": "))
            << message.toStdString();
        // The reason in the message depends on which FullDisk mode ran: no free space on the
        // mount, or the file-size limit.
        EXPECT_TRUE(message.contains(disk->real() ? "não há espaço livre no disco"
                                                  : "o arquivo passou do tamanho permitido"))
            << message.toStdString();
    }
    EXPECT_EQ(contents(klb::iniFilePath()), before);
    // Hidden files are listed too, so a temporary file left behind by the failed write would make
    // this list longer than KLB.ini.
    EXPECT_EQ(QDir(folder + "/ini").entryList(QDir::Files | QDir::Hidden), QStringList{"KLB.ini"});
}

TEST_F(FullDiskTest, IntermediateFileStaysAsItWasAndTheReaderFails) {
    const QString data = dir.path() + "/dados.klb";
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<RECORDS><RECORD><ect_adc/><ect_srv>4014</ect_srv><des_nom>Ana</des_nom>"
               "</RECORD></RECORDS>");
    file.close();
    // writeFileAtomically returns an empty string on success; this content is what the failed read
    // must leave as it was.
    ASSERT_EQ(writeFileAtomically(intermediateFilePath(), "anterior;\r\n"), "");

    disk->fill();
    NullWaitWindow wait;
    // The bulk-print flag is true, which skips authentication, so the record needs no key, and no
    // layout is forced.
    const ReadResult result = LerArquivo(data, true, 0, wait);
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.message.startsWith("Não foi possível gravar o arquivo " +
                                          QDir::toNativeSeparators(intermediateFilePath())))
        << result.message.toStdString();
    // The old intermediate file keeps its bytes although the reader could not write the new one.
    EXPECT_EQ(contents(intermediateFilePath()), "anterior;\r\n");
}
