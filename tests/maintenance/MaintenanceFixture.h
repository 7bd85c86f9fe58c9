#pragma once

// Shared by the maintenance tests: a plain-struct main window, a recording dispatcher and a
// temporary program folder whose KLB.ini points every maker's service at a local test server.
#include "fakes/FixedClock.h"
#include "fakes/RecordingDialogs.h"
#include "fakes/RecordingOsActions.h"
#include "fakes/RecordingPrintJobs.h"
#include "maintenance/MaintenanceWindow.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "print/PrintJobs.h"
#include "settings/ConfigStore.h"
#include "settings/SettingsModel.h"
#include "tools/testserver/TestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace klb::test {

// An answer that never comes: the connection is closed at once.
inline ScriptedAnswer dropped() {
    ScriptedAnswer answer;
    answer.dropConnection = true;
    return answer;
}

struct FakeWindow : MaintenanceWindow {
    int waitClosed = 0;
    int terminations = 0;

    void closeWaitWindow() override { ++waitClosed; }
    void terminateApplication() override { ++terminations; }
};

class MaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(dir.path());
        setClock(&fixedClock);
        for (const char* key : {"Atualizacao", "Downloads", "Chat", "Site"})
            klb::writeValue("URLs", key, server.baseUrl());
        runFlags() = RunFlags{};
        jobs.consumeFiles = true; // like the dispatcher, which deletes a file it has read
        settings.printers.thermal = QStringLiteral("Zebra ZD220");
    }
    void TearDown() override {
        runFlags() = RunFlags{};
        setClock(nullptr);
        setProgramFolder({});
    }
    QString inProgramFolder(const QString& name) const { return programFolder() + name; }
    static void writeFile(const QString& path, const QByteArray& content = "x") {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    FixedClock fixedClock{QDateTime(QDate(2026, 3, 2), QTime(10, 0))};
    TestServer server;
    FakeWindow window;
    SettingsModel model;
    Settings& settings = model.edit();
    RecordingPrintJobs jobs;
    ScopedRecordingDialogs dialogs;
    ScopedRecordingOsActions os;
};

} // namespace klb::test
