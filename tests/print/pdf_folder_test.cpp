// Where PDF files land: the chosen folder, or the default one in the user's documents, always by
// an absolute path that is opened, told to the window and written into the job log.
#include "tests/print/PrintTestSupport.h"

#include "platform/JobLog.h"
#include "print/PdfFileName.h"

#include <QUrl>

namespace klb::test {
namespace {

// HOME points at a temporary folder, so the default PDF folder is made there.
class PdfFolderTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        oldHome = qgetenv("HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
        settings.printers.thermal = SaveToPdfSelection;
        settings.printers.laser = SaveToPdfSelection;
        settings.printers.openPdf = true;
        installTemplate("ZebraLogo.lrf");
    }
    void TearDown() override {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        stopJobLog();
        PrintTest::TearDown();
    }

    // A dispatcher like the fixture's that also reports every PDF written.
    void print(const QString& file) {
        PrintHooks withReport = hooks();
        withReport.pdfWritten = [this](const QString& path) { written << path; };
        PrintDispatcher own{components, model, withReport};
        own.imprimir(file, 0, false);
    }

    QTemporaryDir home;
    QByteArray oldHome;
    QByteArray oldConfig;
    QStringList written;
};

TEST_F(PdfFolderTest, TheFolderIsAlwaysAbsolute) {
    const QString documents = home.filePath("Documents/KLB");
    EXPECT_EQ(defaultPdfFolder(), documents);
    EXPECT_EQ(pdfOutputFolder(""), documents);
    EXPECT_EQ(pdfOutputFolder("   "), documents);
    EXPECT_EQ(pdfOutputFolder(" /srv/pdf/ "), "/srv/pdf");
    // A relative folder is taken from the home folder, never from the current one.
    EXPECT_EQ(pdfOutputFolder("etiquetas/hoje"), home.filePath("etiquetas/hoje"));
}

TEST_F(PdfFolderTest, WithoutAChosenFolderThePdfGoesToTheDocumentsFolderByItsFullPath) {
    settings.printers.pdfFolder.clear();
    startJobLog();
    const QString data = writeDataFile(2, 1);
    print(data);

    const QString pdf = home.filePath("Documents/KLB/Zebra_13122026_103005.pdf");
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(written, QStringList{pdf});
    ASSERT_EQ(os.calls.size(), 1);
    EXPECT_EQ(os.calls[0].target, pdf);
    EXPECT_EQ(QUrl::fromLocalFile(os.calls[0].target).toString(), "file://" + pdf);

    // The job log says what was printed and where it went.
    QFile log(jobLogPath(QDate(2026, 12, 13)));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()),
              "10:30:05 Trabalho: arquivo " + QDir::toNativeSeparators(data) + "\n" +
                  "10:30:05 Layout 1, 2 registro(s)\n" + "10:30:05 PDF gravado em " +
                  QDir::toNativeSeparators(pdf) + "\n");
}

TEST_F(PdfFolderTest, AFolderThatCannotBeMadeIsReportedWithItsPathAndReason) {
    QFile blocker(dir.filePath("ocupado"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    settings.printers.pdfFolder = dir.filePath("ocupado/pdf");
    print(writeDataFile(1, 1));
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(
        "Não foi possível criar a pasta dos arquivos PDF " +
        QDir::toNativeSeparators(dir.filePath("ocupado/pdf")) + ": " +
        QDir::toNativeSeparators(dir.filePath("ocupado")) + " é um arquivo, não uma pasta"));
    EXPECT_TRUE(dialogs.texts()[0].contains("O Arquivo De Dados Foi Mantido Em "));
    EXPECT_TRUE(written.isEmpty());
    EXPECT_TRUE(os.calls.isEmpty());
    EXPECT_EQ(wait.events.last(), "close");
}

} // namespace
} // namespace klb::test
