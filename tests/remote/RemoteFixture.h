#pragma once

// Shared by the remote tests: a plain-struct main window, a recording dispatcher, a temporary
// program folder whose KLB.ini points the remote system at a local test server.
#include "fakes/FixedClock.h"
#include "fakes/RecordingDialogs.h"
#include "fakes/RecordingOsActions.h"
#include "fakes/RecordingPrintJobs.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"
#include "print/PrintJobs.h"
#include "remote/RemoteStation.h"
#include "remote/RemoteWindow.h"
#include "settings/ConfigStore.h"
#include "settings/PasswordStore.h"
#include "settings/SettingsModel.h"
#include "tools/testserver/TestServer.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace klb::test {

inline const QString loginPath = QStringLiteral("/sirk/remoto/LoginRemoto.php");
inline const QString searchPath = QStringLiteral("/sirk/remoto/ImpressaoRemota.php");
inline const QString automaticPath = QStringLiteral("/sirk/remoto/NovaImpressaoRemota.php");

// The search page's parts that are no settings, in plain members.
struct FakeWindow : RemoteWindow {
    QString registro;
    bool registroEnabled = true;
    QString status = QStringLiteral("Aguardando Leitura...");
    StatusColour colour = StatusColour::BrightGreen;
    QStringList queue;
    int selected = -1;

    QString registroText() const override { return registro; }
    void setRegistroText(const QString& text) override { registro = text; }
    void setRegistroEnabled(bool enabled) override { registroEnabled = enabled; }
    void setStatus(const QString& text, StatusColour c) override {
        status = text;
        colour = c;
    }
    QStringList queueEntries() const override { return queue; }
    void appendQueueEntry(const QString& entry) override { queue.append(entry); }
    int selectedQueueEntry() const override { return selected; }
    void removeQueueEntry(int index) override { queue.removeAt(index); }
    void clearQueue() override { queue.clear(); }
};

// The settings the remote tests start from: a search by "Etiqueta ECT" with its credentials,
// an automatic search with its own, and no confirmation before an automatic print.
inline Settings remoteTestSettings() {
    Settings s;
    s.search.searchField = 1;
    s.search.autoPrintCount = 1;
    s.search.user = QStringLiteral("loja");
    s.search.password = QStringLiteral("segredo");
    s.automatic.user = QStringLiteral("auto");
    s.automatic.password = QStringLiteral("senha");
    s.automatic.confirmBeforePrint = false;
    s.labels.newModel = false;
    return s;
}

struct FakeCrontab : Crontab {
    std::optional<QString> read() override { return table; }
    bool write(const QString& updated) override {
        if (refuseWrites)
            return false;
        table = updated;
        ++writes;
        return true;
    }
    std::optional<QString> table = QString();
    int writes = 0;
    bool refuseWrites = false;
};

class RemoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(dir.path());
        klb::setSecretKeyFolder(keyDir.path());
        setClock(&fixedClock);
        klb::writeValue("URLs", "Sirk", server.baseUrl());
        // No user systemd unless a test says so; unit files never reach the real home.
        os.exitCode = 1;
        remote.task().setUserUnitFolder(unitDir.path());
    }
    void TearDown() override {
        setClock(nullptr);
        klb::setSecretKeyFolder({});
        setProgramFolder({});
        setLastDownloadedFile({});
    }
    QString inProgramFolder(const QString& name) const { return programFolder() + name; }
    QString ini(const QString& section, const QString& key) const {
        return klb::readValue(section, key, QStringLiteral("<missing>"));
    }

    QTemporaryDir dir;
    QTemporaryDir keyDir;
    QTemporaryDir unitDir;
    FixedClock fixedClock{QDateTime(QDate(2026, 3, 2), QTime(10, 0))};
    TestServer server;
    FakeWindow window;
    SettingsModel model{remoteTestSettings()};
    Settings& settings = model.edit();
    RecordingPrintJobs jobs;
    FakeCrontab crontab;
    RecordingPause pause;
    ScopedRecordingDialogs dialogs;
    ScopedRecordingOsActions os;
    RemoteStation remote{window, model, jobs, crontab, pause, ScheduledTask::System::Unix};
};

} // namespace klb::test
