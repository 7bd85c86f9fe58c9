/*
 * Checks how bar code values become image file names and paths. A name is left alone unless it
 * holds a path separator, a reserved character, a control byte, a leading dot, a reserved device
 * name or a percent sign. Such bytes are written as "%" and two uppercase hex digits. Paths built
 * from any value must stay directly inside TempDM under the program folder, must not coincide for
 * distinct values, and must be short enough to create.
 */
#include "layouts/ImageNaming.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace klb;

TEST(ImageNaming, PlainNamesStayAsTheyAre) {
    // A dot inside a name and non-ASCII letters need no escaping.
    for (const char* name : {"PD325270157BR.bmp", "logo cliente (2).png", "ação.jpg", "a..b.bmp"})
        EXPECT_EQ(safeImageFileName(QString::fromUtf8(name)), QString::fromUtf8(name));
}

TEST(ImageNaming, HostileNamesAreEscaped) {
    // Only the first dot of a name is escaped, so ".." becomes "%2E.". Device names escape their
    // first letter, while longer names such as "CONTA" pass. A literal "%" becomes "%25", so
    // "a%2Fb" never turns into the escaped form of "a/b".
    const QList<std::pair<QString, QString>> cases = {
        {"../evil.bmp", "%2E.%2Fevil.bmp"},
        {"..\\..\\evil.bmp", "%2E.%5C..%5Cevil.bmp"},
        {"/etc/passwd", "%2Fetc%2Fpasswd"},
        {"C:\\x.bmp", "C%3A%5Cx.bmp"},
        {"a*?\"<>|b", "a%2A%3F%22%3C%3E%7Cb"},
        {"tab\there\n", "tab%09here%0A"},
        {".hidden", "%2Ehidden"},
        {"..", "%2E."},
        {"CON.bmp", "%43ON.bmp"},
        {"lpt1.png", "%6Cpt1.png"},
        {"nul", "%6Eul"},
        {"CONTA.bmp", "CONTA.bmp"},
        {"a%2Fb", "a%252Fb"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(safeImageFileName(value), expected) << value.toStdString();
}

TEST(ImageNaming, PathsStayInsideTheFolderAndNeverShareAFile) {
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    const QString folder = QDir(dir.path() + "/TempDM").absolutePath();
    const QStringList values = {"../x", "..\\x", "a/b", "a%2Fb",       "a_b", "/abs",
                                "..",   ".",     "",    "sub/../../x", "C:x", "CON"};
    QSet<QString> paths;
    for (const QString& value : values) {
        const QString path = barcodeImagePath(value);
        EXPECT_EQ(QFileInfo(path).absolutePath(), folder) << value.toStdString();
        EXPECT_TRUE(path.startsWith(folder + "/")) << value.toStdString();
        paths.insert(path);
    }
    EXPECT_EQ(paths.size(), values.size());
    // imagePathFor applies the same escaping under any folder given to it.
    EXPECT_EQ(imagePathFor(dir.path() + "/img/", "../logo.png"),
              dir.path() + "/img/%2E.%2Flogo.png");
    setProgramFolder({});
}

// A tracking code far longer than any real one still names a file the system can create: the
// name is shortened with a digest of the whole value, keeps its extension, and two long values
// that share their beginning keep apart.
TEST(ImageNaming, OverlongValuesNameFilesTheSystemAccepts) {
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    // The folder must exist because each path is opened for writing below.
    ASSERT_TRUE(QDir(dir.path()).mkpath("TempDM"));
    const QString base(1000, QLatin1Char('A'));
    // Three hundred "ç" take 600 UTF-8 bytes, well over the 200-byte limit on a name.
    const QStringList values = {base, base + "B", QString(300, QChar(0x00E7)), base + "/.."};
    QSet<QString> paths;
    for (const QString& value : values) {
        const QString path = barcodeImagePath(value);
        const QString name = QFileInfo(path).fileName();
        EXPECT_LE(name.toUtf8().size(), 200);
        EXPECT_TRUE(name.endsWith(".bmp"));
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(dir.path() + "/TempDM").absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
        // The name built with the extra number must be creatable as well.
        QFile own(ownBarcodeImagePath(value, 12345));
        EXPECT_TRUE(own.open(QIODevice::WriteOnly)) << own.errorString().toStdString();
        paths.insert(path);
    }
    EXPECT_EQ(paths.size(), values.size());
    setProgramFolder({});
}
