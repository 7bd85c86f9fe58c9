#pragma once

#include "fakes/FakePrinterLayer.h"
#include "fakes/FixedClock.h"
#include "fakes/RecordingDialogs.h"
#include "fakes/RecordingOsActions.h"
#include "fakes/RecordingWaitWindow.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "platform/WaitWindow.h"
#include "print/PrintDispatcher.h"
#include "print/PrintSettings.h"
#include "print/ReportComponents.h"
#include "report/output/ReportPreview.h"
#include "settings/ConfigStore.h"
#include "settings/SettingsModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '[' << texts.join("|").toStdString() << ']';
}

// The templates installTemplate copies; the print tests' own unless a test of a layer above
// names them.
#ifndef KLB_PRINT_FIXTURES
#define KLB_PRINT_FIXTURES KLB_FIXTURES
#endif

namespace klb::test {

// Printers of the test station: thermal printers with 10x15, 10x10 and 15x10 labels at 203 dpi
// and an A4 laser printer at 600 dpi.
inline const QString Thermal10x15 = QStringLiteral("Zebra 10x15");
inline const QString Thermal10x10 = QStringLiteral("Zebra 10x10");
inline const QString Thermal15x10 = QStringLiteral("Zebra 15x10");
inline const QString Laser = QStringLiteral("Laser A4");

inline QList<FakePrinterLayer::Printer> testPrinters() {
    return {{Laser, 600, {4961, 7016}},
            {Thermal10x15, 203, {799, 1199}},
            {Thermal10x10, 203, {799, 799}},
            {Thermal15x10, 203, {1199, 799}}};
}

// Closes every report preview as soon as it shows, after letting the test look at it.
class PreviewCloser {
public:
    PreviewCloser() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { closeVisiblePreviews(); });
        timer_.start();
    }
    std::function<void()> onPreview;
    // The clerk prints the pages from the preview before closing it ("Imprimir", then "Sair").
    bool printFromPreview = false;
    int previews = 0;

private:
    void closeVisiblePreviews() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<ReportPreview*>(widget);
            if (!preview || !preview->isVisible())
                continue;
            ++previews;
            if (onPreview)
                onPreview();
            if (printFromPreview)
                preview->findChild<QAbstractButton*>(QStringLiteral("print"))->click();
            preview->reject();
        }
    }
    QTimer timer_;
};

struct PrepCall {
    BarcodeRoutine routine;
    bool templateLoaded; // any component held a template when the preparation ran
    QString selectedPrinter;
};

// A station in a temporary program folder: fake printers, scripted dialogs, recorded OS
// actions, a fixed clock, plain settings and recording hooks around one dispatcher.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        setClock(&fixedClock);
        settings.labels.newModel = false;
        runFlags() = RunFlags{};
        runFlags().bulkPrint = true; // the test records carry no authentication keys
        QDir(dir.path()).mkdir("relatorios");
        settings.printers.thermal = Thermal10x15;
        settings.printers.laser = Laser;
        settings.printers.pdfFolder = dir.filePath("pdf");
        settings.printers.openPdf = false;
    }
    void TearDown() override {
        setClock(nullptr);
        setProgramFolder({});
        runFlags() = RunFlags{};
    }

    PrintHooks hooks() {
        PrintHooks h;
        h.prepareBarcodes = [this](BarcodeRoutine routine, const QString& file, WaitWindow&) {
            EXPECT_EQ(file, intermediateFilePath());
            bool loaded = false;
            for (int c = 0; c < ComponentCount; ++c)
                loaded = loaded || components.report(Component(c)).isLoaded();
            prepCalls.push_back({routine, loaded, printers.currentPrinter()});
            if (hooksPrepareThrowBadAlloc)
                throw std::bad_alloc();
            return prepResult;
        };
        h.BaixarRelatorio = [this](const QString& name) {
            downloads << name;
            if (downloadable.contains(name))
                installTemplate(name);
        };
        h.terminate = [this] { ++terminations; };
        h.waitWindow = [this]() -> WaitWindow& { return wait; };
        h.sheetJobDone = [this](int nextFreeCell, const QString& pdfFile) {
            sheetJobs.push_back({nextFreeCell, pdfFile});
        };
        h.dataFileKept = [this](const QString& path, bool inPart) {
            keptFiles << path;
            keptInPart << inPart;
        };
        return h;
    }

    // Copies a fixture template into relatorios under the given name.
    void installTemplate(const QString& name, const QString& fixture = "label.lrf") {
        const QString target = templateFolder() + name;
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QString(KLB_PRINT_FIXTURES) + "/" + fixture, target))
            << target.toStdString();
    }

    // Folder printing on, watching the returned folder ("entrada").
    QString watchFolder() {
        const QString watched = dir.filePath("entrada");
        EXPECT_TRUE(QDir().mkpath(watched));
        settings.folderPrinting.on = true;
        settings.folderPrinting.folder = watched;
        return watched;
    }

    // A data file of `count` records with the given layout code and extra fields.
    QString writeDataFile(int count, int tipRel, const std::map<QString, QString>& extra = {},
                          const QString& name = "job.klb") {
        QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RECORDS>";
        for (int i = 1; i <= count; ++i) {
            std::map<QString, QString> fields = {
                {"tip_rel", QString::number(tipRel)},
                {"ect_reg", QString("REG%1").arg(i, 3, 10, QLatin1Char('0'))},
                {"ect_adc", ""},
                {"ect_srv", "04014"},
                {"des_nom", QString("Destinatario %1").arg(i)},
                {"protocolo_autorizacao", "135"},
                {"chave_acesso", "3519"},
                {"dta_ar", "13/12/2026"}};
            for (const auto& [key, value] : extra)
                fields[key] = value;
            xml += "<RECORD>";
            for (const auto& [key, value] : fields)
                xml += "<" + key + ">" + value.toHtmlEscaped() + "</" + key + ">";
            xml += "</RECORD>";
        }
        xml += "</RECORDS>\n";
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
        return path;
    }

    QStringList pdfFiles() const {
        return QDir(settings.printers.pdfFolder).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }

    // The loaded template's file name of a component, or empty.
    QString loadedTemplate(Component component) {
        const Report& report = components.report(component);
        return report.isLoaded() ? QFileInfo(report.reportTemplate()->fileName).fileName()
                                 : QString();
    }

    QTemporaryDir dir;
    FixedClock fixedClock{QDateTime(QDate(2026, 12, 13), QTime(10, 30, 5))};
    ScopedFakePrinterLayer printers{testPrinters()};
    ScopedRecordingDialogs dialogs;
    PreviewCloser previews; // a preview nobody expected must not hang the test
    ScopedRecordingOsActions os;
    RecordingWaitWindow wait;
    // The station's settings as the jobs read them, filled directly by the tests.
    SettingsModel model;
    Settings& settings = model.edit();
    ReportComponents components;
    std::vector<PrepCall> prepCalls;
    bool prepResult = true;
    bool hooksPrepareThrowBadAlloc = false; // the preparation runs out of memory
    QStringList downloads;
    QStringList downloadable;
    int terminations = 0;
    struct SheetJob {
        int nextFreeCell;
        QString pdfFile;
    };
    std::vector<SheetJob> sheetJobs; // what the status line was told after label-sheet jobs
    QStringList keptFiles;           // what the status line was told of data files that stayed
    QList<bool> keptInPart;          // and whether each printed in part
    PrintDispatcher dispatcher{components, model, hooks()};
};

// Output of a poppler tool run on a file.
inline QString runTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace klb::test
