// Our own words for file failures: each names the path.
#include "platform/AtomicFile.h"
#include "platform/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace klb;

namespace {

TEST(FileErrorTextTest, SaysWhichPartOfThePathIsInTheWay) {
    QTemporaryDir dir;
    const QString root = QDir::toNativeSeparators(dir.path());
    // A regular file placed where a folder would be expected, next to a real folder named pasta.
    QFile blocker(dir.filePath("arquivo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QDir(dir.path()).mkdir("pasta");

    const struct {
        QString path;
        bool forWriting;
        QString reason;
    } cases[] = {
        {dir.filePath("arquivo/ini/KLB.ini"), true, root + "/arquivo é um arquivo, não uma pasta"},
        {dir.filePath("pasta"), true, root + "/pasta é uma pasta, não um arquivo"},
        {dir.filePath("falta.klb"), false, "o arquivo não existe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileErrorReason(c.path, c.forWriting), c.reason) << c.path.toStdString();
    // The blocking file is named both when it sits inside the path and when it is the folder
    // itself.
    EXPECT_EQ(folderErrorReason(dir.filePath("arquivo/pdf")),
              root + "/arquivo é um arquivo, não uma pasta");
    EXPECT_EQ(folderErrorReason(dir.filePath("arquivo")),
              root + "/arquivo é um arquivo, não uma pasta");
}

// The settings file and the key file are written through here: no English system text.
TEST(FileErrorTextTest, AFailedAtomicWriteNamesTheFileAndTheReason) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("ini"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath("ini/KLB.ini");
    // The parent "ini" is a file, so the write fails. The returned text names the target and the
    // part in the way, both with native separators.
    EXPECT_EQ(writeFileAtomically(path, "x"),
              "Não foi possível gravar o arquivo " + QDir::toNativeSeparators(path) + ": " +
                  QDir::toNativeSeparators(dir.filePath("ini")) + " é um arquivo, não uma pasta");
}

} // namespace
