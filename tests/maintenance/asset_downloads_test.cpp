/*
 * Tests the download of report templates, user logos and startup images into the program folder,
 * using the local test server that the fixture configures. Each test scripts answers per path or
 * through a handler, calls one assets function, then checks both the requests the server recorded
 * and the files left on disk. filesOnDisk lists every file except the configuration, so a leftover
 * temporary or partial file shows up as a difference. The failure cases check that a bad answer
 * never creates a file or replaces one.
 */
#include "maintenance/AssetDownloads.h"
#include "tests/maintenance/MaintenanceFixture.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>

namespace klb::test {
namespace {

// A template the report engine loads, and a picture that decodes.
QByteArray realTemplate() {
    // The template is read from the source tree. If it can't be opened, the result is an empty
    // array, which the test using it rejects with ASSERT_FALSE.
    QFile file(QStringLiteral(KLB_SOURCE_DIR "/tests/print/fixtures/label.lrf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A red 4 by 4 PNG encoded in memory, so that decoding checks see real image bytes. Later,
// png().left(20) cuts it down to bytes that don't decode.
QByteArray png() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class AssetDownloadsTest : public MaintenanceTest {
protected:
    // Every file under the program folder except the configuration, relative to it.
    QStringList filesOnDisk() const {
        QStringList files;
        // Hidden files are included, so a dot-named temporary file left by a download is caught
        // too.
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

// A good answer is stored under relatorios after exactly one GET. Then six failures follow: a 404,
// a dropped connection, a body cut midway, an HTML page, an empty 200 and a 200 carrying
// "<report>". After each one the first file must stay byte-identical.
TEST_F(AssetDownloadsTest, TemplateIsStoredOnlyForStatus200) {
    const QString path = "/downloads/relatoriosKLB/Ect10x15R2.lrf";
    const QByteArray lrf = realTemplate();
    ASSERT_FALSE(lrf.isEmpty());
    server.answer(path, {200, "OK", lrf});
    assets::BaixarRelatorio("Ect10x15R2.lrf");
    EXPECT_EQ(readFile(inProgramFolder("relatorios/Ect10x15R2.lrf")), lrf);
    ASSERT_EQ(server.requestsTo(path).size(), 1);
    EXPECT_EQ(server.requestsTo(path).first().method, "GET");

    // A failed transfer, a cut one or an answer that is no template leaves the earlier file
    // whole and no temporary file behind.
    ScriptedAnswer half{200, "OK", lrf};
    // Delivery stops in the middle of the body, so a status of 200 alone must not count as
    // success.
    half.delivery = Delivery::CutMidBody;
    for (const ScriptedAnswer& failure :
         {ScriptedAnswer{404, "Not Found", "<html>nada</html>"}, dropped(), half,
          ScriptedAnswer::htmlPage(), ScriptedAnswer{200, "OK", ""},
          ScriptedAnswer{200, "OK", "<report>"}}) {
        server.answer(path, failure);
        assets::BaixarRelatorio("Ect10x15R2.lrf");
        EXPECT_EQ(readFile(inProgramFolder("relatorios/Ect10x15R2.lrf")), lrf);
    }
    EXPECT_EQ(filesOnDisk(), QStringList{"relatorios/Ect10x15R2.lrf"});
}

// With no earlier file, a dropped download and an unscripted one (404) leave no file behind, yet
// the relatorios folder itself exists.
TEST_F(AssetDownloadsTest, FailedTemplateDownloadLeavesNothing) {
    server.answer("/downloads/relatoriosKLB/AR.lrf", dropped());
    assets::BaixarRelatorio("AR.lrf");
    assets::BaixarRelatorio("Zebra.lrf"); // unscripted: 404
    EXPECT_TRUE(filesOnDisk().isEmpty());
    EXPECT_TRUE(QDir(inProgramFolder("relatorios")).exists());
}

// Only the extension is lowercased in the request: "Cliente.Sul.PNG" is asked for as
// "Cliente.Sul.png" by a POST with an empty body. The file keeps the given name under img, and
// img, img/brin and img/sirk all exist afterwards.
TEST_F(AssetDownloadsTest, UserLogoIsAskedWithALowerCaseExtensionAndStoredAsNamed) {
    server.answer("/klb/logo_usr/Cliente.Sul.png", {200, "OK", png()});
    assets::fetchUserLogo("Cliente.Sul.PNG");
    const auto requests = server.requestsTo("/klb/logo_usr/Cliente.Sul.png");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().method, "POST");
    EXPECT_TRUE(requests.first().body.isEmpty());
    EXPECT_EQ(readFile(inProgramFolder("img/Cliente.Sul.PNG")), png());
    for (const char* folder : {"img", "img/brin", "img/sirk"})
        EXPECT_TRUE(QDir(inProgramFolder(folder)).exists()) << folder;
}

// An HTML page, an empty body and the first 20 bytes of a PNG are each requested (three requests),
// but none of them decodes, so nothing is stored.
TEST_F(AssetDownloadsTest, PictureThatDoesNotDecodeIsNotStored) {
    for (const ScriptedAnswer& answer : {ScriptedAnswer::htmlPage(), ScriptedAnswer{200, "OK", ""},
                                         ScriptedAnswer{200, "OK", png().left(20)}}) {
        server.answer("/klb/logo_usr/logo.png", answer);
        assets::fetchUserLogo("logo.png");
    }
    EXPECT_EQ(server.requestsTo("/klb/logo_usr/logo.png").size(), 3);
    EXPECT_TRUE(filesOnDisk().isEmpty());
}

// Each path segment is percent-encoded on its own: space becomes %20, ? becomes %3F and # becomes
// %23, while the slashes stay. The query must be empty, so ? is not taken as its start. On disk
// the folders keep their names, and the file is stored as "a%3Fb#c.PNG".
TEST_F(AssetDownloadsTest, LogoWithFoldersIsAskedBySegmentsAndStoredInMatchingFolders) {
    server.setHandler([](const RecordedRequest&) { return ScriptedAnswer{200, "OK", png()}; });
    assets::fetchUserLogo("sirk/Cliente Sul/a?b#c.PNG");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().path, "/klb/logo_usr/sirk/Cliente%20Sul/a%3Fb%23c.png");
    EXPECT_TRUE(server.requests().first().query.isEmpty());
    EXPECT_EQ(filesOnDisk(), QStringList{"img/sirk/Cliente Sul/a%3Fb#c.PNG"});
}

// Names that climb with "..", an absolute path and a name with an empty segment are all refused
// before any request, and nothing is written.
TEST_F(AssetDownloadsTest, LogoNameThatClimbsIsNeverAskedFor) {
    server.setHandler([](const RecordedRequest&) { return ScriptedAnswer{200, "OK", png()}; });
    for (const char* name : {"../../evil.PNG", "sirk/../../x.png", "/etc/x.png", "a//b.png"})
        assets::fetchUserLogo(name);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(filesOnDisk().isEmpty());
}

// JobLogoFetches remembers names within a job. Five labels that each ask for a.png and b.png send
// one request per name. startJob forgets them, so a.png is asked for again, which makes two
// requests.
TEST_F(AssetDownloadsTest, EachMissingLogoIsAskedForOncePerJob) {
    assets::JobLogoFetches logos;
    logos.startJob();
    for (int label = 0; label < 5; ++label) {
        logos.fetchOnce("a.png");
        logos.fetchOnce("b.png");
    }
    EXPECT_EQ(server.requestsTo("/klb/logo_usr/a.png").size(), 1);
    EXPECT_EQ(server.requestsTo("/klb/logo_usr/b.png").size(), 1);
    logos.startJob();
    logos.fetchOnce("a.png");
    EXPECT_EQ(server.requestsTo("/klb/logo_usr/a.png").size(), 2);
}

// Every startup image except Carta.jpg is written beforehand, so only that one is fetched from
// /downloads/imgKLB/. A second run finds every file and sends nothing.
TEST_F(AssetDownloadsTest, StartupFetchesOnlyMissingImages) {
    server.setHandler([](const RecordedRequest&) { return ScriptedAnswer{200, "OK", png()}; });
    for (const QString& name : assets::startupImages())
        if (name != "Carta.jpg")
            writeFile(inProgramFolder("img/" + name));
    assets::fetchStartupImages();
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().path, "/downloads/imgKLB/Carta.jpg");
    EXPECT_EQ(readFile(inProgramFolder("img/Carta.jpg")), png());

    server.clearRequests();
    assets::fetchStartupImages(); // every image present now
    EXPECT_TRUE(server.requests().isEmpty());
}

// Offline mode sends nothing but still creates img. Online with no handler, every request gets a
// 404. The paths must follow startupImages in order, 13 names, and no file may be stored.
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

// The handler drops every connection. After the first failure no further image is asked for, so
// there is one request in total although 13 images are missing.
TEST_F(AssetDownloadsTest, StartupStopsAskingOnceTheServerIsUnreachable) {
    server.setHandler([](const RecordedRequest&) { return dropped(); });
    assets::fetchStartupImages();
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace
} // namespace klb::test
