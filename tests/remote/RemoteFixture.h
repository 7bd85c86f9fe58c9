#pragma once

// Shared by the remote tests: a plain-struct main window, a recording dispatcher, a temporary
// program folder whose KLB.ini points the remote system at a local test server.
#include "app/config/ConfigStore.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"
#include "print/PrintJobs.h"
#include "remote/RemoteStation.h"
#include "remote/RemoteWindow.h"
#include "tools/testserver/TestServer.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace klb::test {

inline const QString loginPath = QStringLiteral("/sirk/remoto/LoginRemoto.php");
inline const QString searchPath = QStringLiteral("/sirk/remoto/ImpressaoRemota.php");
inline const QString automaticPath = QStringLiteral("/sirk/remoto/NovaImpressaoRemota.php");

struct FakeWindow : RemoteWindow {
    int fieldIndex = 1;
    QString fieldText = QStringLiteral("Etiqueta ECT");
    QString registro;
    bool registroEnabled = true;
    QString status = QStringLiteral("Aguardando Leitura...");
    StatusColour colour = StatusColour::BrightGreen;
    bool marketplace = false;
    QStringList queue;
    int selected = -1;
    int printType = 0;
    bool autoPrintOn = false;
    int autoCount = 1;
    QString user = QStringLiteral("loja");
    QString password = QStringLiteral("segredo");
    bool release = false;
    bool posting = false;
    QString autoUser = QStringLiteral("auto");
    QString autoPassword = QStringLiteral("senha");
    QString minutes = QStringLiteral("30");
    int autoType = 0;
    int autoOrder = 0;
    bool confirm = false;
    bool activation = false;
    bool newModel = false;
    bool date = false;

    int searchFieldIndex() const override { return fieldIndex; }
    QString searchFieldText() const override { return fieldText; }
    QString registroText() const override { return registro; }
    void setRegistroText(const QString& text) override { registro = text; }
    void setRegistroEnabled(bool enabled) override { registroEnabled = enabled; }
    void setStatus(const QString& text, StatusColour c) override {
        status = text;
        colour = c;
    }
    bool searchMarketplace() const override { return marketplace; }
    QStringList queueEntries() const override { return queue; }
    void appendQueueEntry(const QString& entry) override { queue.append(entry); }
    int selectedQueueEntry() const override { return selected; }
    void removeQueueEntry(int index) override { queue.removeAt(index); }
    void clearQueue() override { queue.clear(); }
    int printTypeIndex() const override { return printType; }
    bool autoPrint() const override { return autoPrintOn; }
    int autoPrintCount() const override { return autoCount; }
    void setAutoPrintCount(int count) override { autoCount = count; }
    QString searchUser() const override { return user; }
    QString searchPassword() const override { return password; }
    bool releaseAfterPrint() const override { return release; }
    bool createPostingAfterPrint() const override { return posting; }
    QString automaticUser() const override { return autoUser; }
    QString automaticPassword() const override { return autoPassword; }
    QString minutesText() const override { return minutes; }
    int automaticPrintType() const override { return autoType; }
    int automaticOrder() const override { return autoOrder; }
    bool confirmBeforePrint() const override { return confirm; }
    bool activationChecked() const override { return activation; }
    void setActivationChecked(bool checked) override { activation = checked; }
    bool newCorreiosModel() const override { return newModel; }
    bool printDate() const override { return date; }
    // Stand-in for the store's shifted form, visible in the file.
    QString storedPasswordForm(const QString& plain) const override {
        return QStringLiteral("shifted(") + plain + QLatin1Char(')');
    }
};

struct RecordingPrintJobs : PrintJobs {
    struct Job {
        QString file;
        int type;
        bool end;
        QByteArray content; // the file as it was when handed over
    };
    void imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) override {
        QFile file(arquivo);
        file.open(QIODevice::ReadOnly);
        jobs.append({arquivo, tipoForcado, encerrarAoFinal, file.readAll()});
    }
    QList<Job> jobs;
};

struct FakeCrontab : Crontab {
    std::optional<QString> read() override { return table; }
    bool write(const QString& updated) override {
        table = updated;
        ++writes;
        return true;
    }
    std::optional<QString> table = QString();
    int writes = 0;
};

class RemoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(dir.path());
        setClock(&fixedClock);
        config::writeValue("URLs", "Sirk", server.baseUrl());
    }
    void TearDown() override {
        setClock(nullptr);
        setProgramFolder({});
        setLastDownloadedFile({});
    }
    QString inProgramFolder(const QString& name) const { return programFolder() + name; }
    QString ini(const QString& section, const QString& key) const {
        return config::readValue(section, key, QStringLiteral("<missing>"));
    }

    QTemporaryDir dir;
    FixedClock fixedClock{QDateTime(QDate(2026, 3, 2), QTime(10, 0))};
    TestServer server;
    FakeWindow window;
    RecordingPrintJobs jobs;
    FakeCrontab crontab;
    RecordingPause pause;
    ScopedRecordingDialogs dialogs;
    ScopedRecordingOsActions os;
    RemoteStation remote{window, jobs, crontab, pause, ScheduledTask::System::Unix};
};

} // namespace klb::test
