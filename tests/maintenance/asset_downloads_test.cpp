#include "MaintenanceFixture.h"
#include "maintenance/AssetDownloads.h"

#include <QDirIterator>

namespace klb::test {
namespace {

class AssetDownloadsTest : public MaintenanceTest {
protected:
    // Every file under the program folder except the configuration, relative to it.
    QStringList filesOnDisk() const {
        QStringList files;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(dir.path()).relativeFilePath(it.next());
            if (path != "ini/KLB.ini")
                files << path;
        }
        files.sort();
        return files;
    }
};

TEST_F(AssetDownloadsTest, TemplateIsStoredOnlyForStatus200) {
    const QString path = "/downloads/relatoriosKLB/Ect10x15R2.lrf";
    server.answer(path, {200, "OK", "<relatorio/>"});
    assets::BaixarRelatorio("Ect10x15R2.lrf");
    EXPECT_EQ(readFile(inProgramFolder("relatorios/Ect10x15R2.lrf")), "<relatorio/>");
    ASSERT_EQ(server.requestsTo(path).size(), 1);
    EXPECT_EQ(server.requestsTo(path).first().method, "GET");

    // A failed transfer leaves the earlier file whole and no temporary file behind.
    for (const ScriptedAnswer& failure :
         {ScriptedAnswer{404, "Not Found", "<html>nada</html>"}, dropped()}) {
        server.answer(path, failure);
        assets::BaixarRelatorio("Ect10x15R2.lrf");
        EXPECT_EQ(readFile(inProgramFolder("relatorios/Ect10x15R2.lrf")), "<relatorio/>");
    }
    EXPECT_EQ(filesOnDisk(), QStringList{"relatorios/Ect10x15R2.lrf"});
}

TEST_F(AssetDownloadsTest, FailedTemplateDownloadLeavesNothing) {
    server.answer("/downloads/relatoriosKLB/AR.lrf", dropped());
    assets::BaixarRelatorio("AR.lrf");
    assets::BaixarRelatorio("Zebra.lrf"); // unscripted: 404
    EXPECT_TRUE(filesOnDisk().isEmpty());
    EXPECT_TRUE(QDir(inProgramFolder("relatorios")).exists());
}

TEST_F(AssetDownloadsTest, UserLogoIsAskedWithALowerCaseExtensionAndStoredAsNamed) {
    server.answer("/klb/logo_usr/Cliente.Sul.png", {200, "OK", "PNGDATA"});
    assets::fetchUserLogo("Cliente.Sul.PNG");
    const auto requests = server.requestsTo("/klb/logo_usr/Cliente.Sul.png");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().method, "POST");
    EXPECT_TRUE(requests.first().body.isEmpty());
    EXPECT_EQ(readFile(inProgramFolder("img/Cliente.Sul.PNG")), "PNGDATA");
    for (const char* folder : {"img", "img/brin", "img/sirk"})
        EXPECT_TRUE(QDir(inProgramFolder(folder)).exists()) << folder;
}

TEST_F(AssetDownloadsTest, LogoNameFromARecordStaysInsideItsFolders) {
    server.setHandler([](const RecordedRequest&) { return ScriptedAnswer{200, "OK", "DATA"}; });
    assets::fetchUserLogo("../../evil?x=1#y.PNG");
    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest request = server.requests().first();
    EXPECT_EQ(request.path, "/klb/logo_usr/..%2F..%2Fevil%3Fx%3D1%23y.png");
    EXPECT_TRUE(request.query.isEmpty());
    const QStringList files = filesOnDisk();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith("img/")) << files.first().toStdString();
    EXPECT_EQ(files.first().count('/'), 1);
}

TEST_F(AssetDownloadsTest, StartupFetchesOnlyMissingImages) {
    server.setHandler([](const RecordedRequest&) { return ScriptedAnswer{200, "OK", "IMG"}; });
    for (const QString& name : assets::startupImages())
        if (name != "Carta.jpg")
            writeFile(inProgramFolder("img/" + name));
    assets::fetchStartupImages();
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().path, "/downloads/imgKLB/Carta.jpg");
    EXPECT_EQ(readFile(inProgramFolder("img/Carta.jpg")), "IMG");

    server.clearRequests();
    assets::fetchStartupImages(); // every image present now
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AssetDownloadsTest, StartupAsksForEachImageInOrderUnlessOffline) {
    runFlags().offlineMode = true;
    assets::fetchStartupImages();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(QDir(inProgramFolder("img")).exists());

    runFlags().offlineMode = false;
    assets::fetchStartupImages(); // the server knows none of them: 404 each
    QStringList asked;
    for (const RecordedRequest& request : server.requests())
        asked << QString::fromLatin1(request.path);
    QStringList expected;
    for (const QString& name : assets::startupImages())
        expected << "/downloads/imgKLB/" + name;
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(assets::startupImages().size(), 13);
    EXPECT_TRUE(filesOnDisk().isEmpty());
}

} // namespace
} // namespace klb::test
