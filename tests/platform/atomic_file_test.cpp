#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace klb;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stands in for a full disk: writes past `bytes` fail (EFBIG) for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

} // namespace

TEST(AtomicFileTest, ReplacesTheFileAsAWhole) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/dados.csv";
    EXPECT_EQ(writeFileAtomically(path, "primeiro"), "");
    EXPECT_EQ(contents(path), "primeiro");
    EXPECT_EQ(writeFileAtomically(path, "segundo"), "");
    EXPECT_EQ(contents(path), "segundo");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"dados.csv"});
}

// A write that fails half-way (here: the disk is full after a few bytes) leaves the old file
// and no temporary file, and says which file could not be written.
TEST(AtomicFileTest, FailedWriteKeepsTheOldFileAndNamesIt) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/dados.csv";
    ASSERT_EQ(writeFileAtomically(path, "antigo"), "");
    QString failure;
    {
        FileSizeLimit fullDisk(4096);
        failure = writeFileAtomically(path, QByteArray(1 << 20, 'x'));
    }
    EXPECT_TRUE(failure.startsWith("Não foi possível gravar o arquivo " + path))
        << failure.toStdString();
    EXPECT_EQ(contents(path), "antigo");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"dados.csv"});

    const QString missingFolder = dir.path() + "/nao-existe/dados.csv";
    failure = writeFileAtomically(missingFolder, "x");
    EXPECT_TRUE(failure.contains(missingFolder)) << failure.toStdString();
}

TEST(AtomicFileTest, NewFileGetsTheRequestedPermissions) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/chave";
    ASSERT_EQ(writeFileAtomically(path, "k", QFileDevice::ReadOwner | QFileDevice::WriteOwner), "");
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}
