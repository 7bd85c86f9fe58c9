// Shared entry point of every test executable: a QApplication exists for the whole run, so
// widgets, printers, pixmaps and network objects can be used from any test.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Keys for sealed passwords go to a folder of this run, never into the real home folder.
    QTemporaryDir keyFolder;
    qputenv("KLB_KEY_FOLDER", keyFolder.path().toUtf8());
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
