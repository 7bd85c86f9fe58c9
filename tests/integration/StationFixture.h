#pragma once

#include "app/CommandLine.h"
#include "app/InstalledPrinters.h"
#include "app/Station.h"
#include "app/TFrmPrincipal.h"
#include "app/TfrmFuncoes.h"
#include "fakes/FakePrinterLayer.h"
#include "fakes/FixedClock.h"
#include "fakes/RecordingDialogs.h"
#include "fakes/RecordingOsActions.h"
#include "intake/RecordAuthentication.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "print/PrintSettings.h"
#include "report/output/ReportPreview.h"
#include "settings/ConfigStore.h"
#include "settings/PasswordStore.h"
#include "tools/testserver/TestServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace klb::test {

inline const QString Thermal10x15 = QStringLiteral("Zebra 10x15");
inline const QString LaserA4 = QStringLiteral("Laser A4");

// Output of a command-line tool (pdfinfo, pdftotext, pdftoppm).
inline QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPageCount(const QString& pdf) {
    for (const QString& line : run("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Every text of that format found on the page, read tile by tile: zxing reads one tile at a
// time, so a code printed twice on a page never meets itself in one read.
inline QStringList decodedTexts(const QImage& page, ZXing::BarcodeFormat format, QSize tile) {
    const QImage image = page.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    QStringList texts;
    for (int top = 0; top < image.height(); top += tile.height() / 2) {
        for (int left = 0; left < image.width(); left += tile.width() / 2) {
            const int width = std::min(tile.width(), image.width() - left);
            const int height = std::min(tile.height(), image.height() - top);
            const ZXing::ImageView view(image.constScanLine(top) + left, width, height,
                                        ZXing::ImageFormat::Lum, int(image.bytesPerLine()));
            const ZXing::Result result = ZXing::ReadBarcode(view, hints);
            if (result.isValid())
                texts << QString::fromStdWString(result.text());
            if (left + width >= image.width())
                break;
        }
        if (top + tile.height() >= image.height())
            break;
    }
    return texts;
}

// Rejects every report preview that shows: a test station writes PDF or prints directly, so a
// preview is a fault, and it must not hang the test.
class PreviewGuard {
public:
    PreviewGuard() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* preview = qobject_cast<ReportPreview*>(widget);
                    preview && preview->isVisible()) {
                    ++previews;
                    preview->reject();
                }
        });
        timer_.start();
    }
    int previews = 0;

private:
    QTimer timer_;
};

// The running station in a temporary program folder: the real main window and the real print
// path, with the templates of the source tree staged in relatorios, fake printers (a 10x15
// thermal printer and an A4 laser), recorded dialogs and OS actions, a fixed clock, and the
// maker's download address pointing at a local server that has nothing to give.
class StationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programDir.isValid());
        setProgramFolder(programDir.path());
        klb::setSecretKeyFolder(keyDir.path());
        setInstalledPrinterSource([] { return QStringList{Thermal10x15, LaserA4}; });
        setClock(&clock);
        runFlags() = {};
        stageTemplates();
        klb::writeValue("URLs", "Downloads", server.baseUrl());
        klb::writeValue("Impressora", "PrtZebra", SaveToPdfSelection);
        klb::writeValue("Impressora", "PrtLaser", SaveToPdfSelection);
        klb::writeFlag("Impressora", "ImpZebra", true);
        klb::writeFlag("Impressora", "ImpLaser", true);
        klb::writeValue("Impressao", "CaminhoPDF", pdfFolder());
        klb::writeFlag("Impressao", "OpenPDF", false);
    }
    void TearDown() override {
        station.reset();
        window.reset();
        destroyFrmFuncoes();
        setClock(nullptr);
        setInstalledPrinterSource({});
        klb::setSecretKeyFolder({});
        setProgramFolder({});
        runFlags() = {};
    }

    void stageTemplates() {
        const QDir source(QString(KLB_SOURCE_DIR) + "/assets/relatorios");
        const QString target = programDir.filePath("relatorios");
        ASSERT_TRUE(QDir().mkpath(target));
        for (const QString& name : source.entryList({"*.lrf"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(name), target + "/" + name));
    }
    static bool templateLanded(const QString& name) {
        return QFileInfo::exists(QString(KLB_SOURCE_DIR) + "/assets/relatorios/" + name);
    }

    // The program as main() builds it: the window, the station, then the creation handler.
    TFrmPrincipal& start(const QStringList& arguments = {}) {
        station.reset(); // it refers to the window it was built with
        window = std::make_unique<TFrmPrincipal>();
        station = std::make_unique<Station>(*window);
        if (beforeCreation)
            beforeCreation(*window);
        window->FormCreate(readCommandLine(QStringList{"KLB.exe"} + arguments));
        return *window;
    }

    QString pdfFolder() const { return programDir.filePath("pdf"); }
    QStringList pdfFiles() const {
        return QDir(pdfFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }
    QString intermediateFile() const { return programDir.filePath("ImpKlb.csv"); }
    // Template names the station asked the download address for.
    QStringList requestedTemplates() const {
        QStringList names;
        for (const RecordedRequest& request : server.requests())
            if (request.path.startsWith("/downloads/relatoriosKLB/"))
                names << QString::fromUtf8(request.path.mid(25));
        return names;
    }

    QTemporaryDir programDir;
    QTemporaryDir keyDir;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 30, 5))};
    ScopedFakePrinterLayer printers{
        {{LaserA4, 600, {4961, 7016}}, {Thermal10x15, 203, {799, 1199}}}};
    ScopedRecordingDialogs dialogs;
    ScopedRecordingOsActions os;
    PreviewGuard previewGuard;
    TestServer server;
    // Runs between building the station and the creation handler (remote seams, for one).
    std::function<void(TFrmPrincipal&)> beforeCreation;
    std::unique_ptr<TFrmPrincipal> window;
    std::unique_ptr<Station> station;
};

} // namespace klb::test
