#include "platform/UserProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace klb;

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An installed program folder as the package lays it down (its templates and pictures linked
// from share/), and a user's empty data folder.
struct SharedInstall : ::testing::Test {
    QTemporaryDir root;
    QString installed;
    QString user;

    void SetUp() override {
        installed = root.path() + "/usr/lib/klb/";
        user = root.path() + "/home/.local/share/KLB/";
        writeFile(installed + "KLB", "program");
        for (const char* assets : {"relatorios", "img"}) {
            QDir().mkpath(root.path() + "/usr/share/klb/" + assets);
            QFile::link(QString("../../share/klb/") + assets, installed + assets);
        }
        writeFile(installed + "relatorios/Zebra.lrf", "zebra template");
        writeFile(installed + "img/sedex.png", "symbol");
        writeFile(installed + "img/sirk/logo.png", "logo");
    }

    QString seed() { return seedUserProgramFolder(installed, user, "KLB"); }
};

} // namespace

TEST_F(SharedInstall, FirstStartMakesACompleteProgramFolderOfLinks) {
    ASSERT_EQ(seed(), "");
    for (const char* file : {"KLB", "relatorios/Zebra.lrf", "img/sedex.png", "img/sirk/logo.png"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(QFileInfo(user + file).isSymLink());
        EXPECT_EQ(readFile(user + file), readFile(installed + file));
    }
    // What the station writes lands in the user's folder, never in the installed one.
    writeFile(user + "ini/KLB.ini", "[Impressora]");
    EXPECT_FALSE(QFileInfo::exists(installed + "ini"));
}

TEST_F(SharedInstall, LaterStartsKeepTheUsersFilesAndFollowThePackage) {
    ASSERT_EQ(seed(), "");
    // A template the station downloaded over the installed one, and a logo of the user's own.
    QFile::remove(user + "relatorios/Zebra.lrf");
    writeFile(user + "relatorios/Zebra.lrf", "downloaded template");
    writeFile(user + "img/logos/loja.png", "user logo");
    // The package is upgraded: a template arrives, a picture goes away.
    writeFile(installed + "relatorios/AR.lrf", "new template");
    QFile::remove(installed + "img/sedex.png");

    ASSERT_EQ(seed(), "");
    EXPECT_EQ(readFile(user + "relatorios/Zebra.lrf"), "downloaded template");
    EXPECT_EQ(readFile(user + "img/logos/loja.png"), "user logo");
    EXPECT_EQ(readFile(user + "relatorios/AR.lrf"), "new template");
    const QFileInfo dropped(user + "img/sedex.png");
    EXPECT_FALSE(dropped.exists() || dropped.isSymLink()) << "a dead link stays behind";
    EXPECT_EQ(readFile(installed + "relatorios/Zebra.lrf"), "zebra template");
}

TEST_F(SharedInstall, AFolderThatCannotBeMadeIsNamedInTheError) {
    writeFile(root.path() + "/home/.local/share", "a file where the data folder should be");
    const QString error = seed();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(user.chopped(1)))) << error.toStdString();
}

TEST(UserProgramFolder, OnlyTheSharedInstallRunsInTheUsersFolder) {
    QTemporaryDir root;
    QDir().mkpath(root.path() + "/usr/lib/klb");
    QDir().mkpath(root.path() + "/home/KLB");
    QFile::link(root.path() + "/usr/lib/klb", root.path() + "/link-to-klb");
    EXPECT_TRUE(runsFromSharedInstall(root.path() + "/usr/lib/klb", root.path() + "/usr/lib/klb/"));
    EXPECT_TRUE(runsFromSharedInstall(root.path() + "/link-to-klb", root.path() + "/usr/lib/klb"));
    EXPECT_FALSE(runsFromSharedInstall(root.path() + "/home/KLB", root.path() + "/usr/lib/klb"));
    EXPECT_FALSE(runsFromSharedInstall(root.path() + "/home/KLB", ""));
    EXPECT_FALSE(runsFromSharedInstall(root.path() + "/home/KLB", root.path() + "/missing"));
}

TEST(UserProgramFolder, LivesInTheUsersDataFolder) {
    // The tests run with Qt's test locations; the station's own run uses XDG_DATA_HOME.
    EXPECT_EQ(userProgramFolderPath(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/KLB/");
}
