// Shared entry point of every test executable: a QApplication exists for the whole run, so
// widgets, printers, pixmaps and network objects can be used from any test.
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Keys for sealed passwords go to a folder of this run, never into the real home folder.
    QTemporaryDir keyFolder;
    qputenv("KLB_KEY_FOLDER", keyFolder.path().toUtf8());
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Whatever a test writes into the user's folders (e.g. systemd units) goes to Qt's test
    // folders, never the real ones.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
