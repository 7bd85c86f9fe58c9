// Only a regular file is read: a pipe with no writer must not hold the station, and a name made
// to point at a folder or a device is refused by what it is.
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace klb {
namespace {

TEST(RegularFileTest, OpensRegularFilesAndSaysWhatStandsThereOtherwise) {
    QTemporaryDir dir;
    QFile data(dir.filePath("dados.klb"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("<RECORDS/>");
    data.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.filePath("pipe"), dir.filePath("link.klb")));

    QFile file;
    RegularFileFailure failure;
    ASSERT_TRUE(openRegularFile(file, dir.filePath("dados.klb"), failure));
    EXPECT_EQ(file.readAll(), "<RECORDS/>");
    EXPECT_EQ(failure.error, 0);

    const struct {
        QString path;
        int error;
        FileKind kind;
    } refused[] = {
        {dir.filePath("falta.klb"), ENOENT, FileKind::Regular},
        {dir.path(), 0, FileKind::Folder},
        {dir.filePath("pipe"), 0, FileKind::Pipe},
        {dir.filePath("link.klb"), 0, FileKind::Pipe}, // followed, and refused by what it is
        {QStringLiteral("/dev/null"), 0, FileKind::Device},
    };
    for (const auto& c : refused) {
        QFile other;
        EXPECT_FALSE(openRegularFile(other, c.path, failure)) << c.path.toStdString();
        EXPECT_EQ(failure.error, c.error) << c.path.toStdString();
        EXPECT_EQ(failure.kind, c.kind) << c.path.toStdString();
        EXPECT_FALSE(other.isOpen());
    }
}

} // namespace
} // namespace klb
