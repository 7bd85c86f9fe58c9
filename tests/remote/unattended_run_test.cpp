// The unattended run as a scheduler starts it: a real process of the staged station, no display,
// a program folder of its own, and a local server that answers badly. It must end by itself with
// its log written, and a second run started while one holds the folder must end at once.
#include "fakes/FixedClock.h"
#include "fakes/RecordingDialogs.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"
#include "platform/UnattendedRun.h"
#include "remote/AnswerHandOver.h"
#include "remote/KeptAnswers.h"
#include "settings/ConfigStore.h"
#include "tools/testserver/TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace klb;

namespace {

const QString automaticPath = QStringLiteral("/sirk/remoto/NovaImpressaoRemota.php");

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class UnattendedProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KLB_BINARY_DIR "/stage/KLB"), folder() + "KLB"));
        setProgramFolder(dir.path());
        klb::writeValue("URLs", "Sirk", server.baseUrl());
        klb::writeValue("URLs", "Downloads", server.baseUrl());
        klb::writeValue("ImpressaoAutomatica", "TipoImpressao", "3");
    }
    void TearDown() override { setProgramFolder({}); }

    QString folder() const { return dir.path() + QLatin1Char('/'); }

    // Runs the copied station the way cron does: no display (or the given one), no platform
    // chosen, and the test's server served while it runs. The cap only keeps a broken build
    // from hanging the suite.
    int runStation(const QString& display = {}) {
        QProcess station;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), display);
        station.setProcessEnvironment(environment);
        station.setWorkingDirectory(dir.path());
        QEventLoop loop;
        QObject::connect(&station, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        station.start(folder() + "KLB", {QString::fromLatin1(unattendedArgument)});
        if (!station.waitForStarted())
            return -1000;
        loop.exec();
        if (station.state() != QProcess::NotRunning) {
            station.kill();
            station.waitForFinished();
            ADD_FAILURE() << "the unattended run was still waiting";
            return -1001;
        }
        output = station.readAllStandardError();
        return station.exitStatus() == QProcess::NormalExit ? station.exitCode() : -1002;
    }

    QString logText() const { return readAll(unattendedLogPath()); }

    QTemporaryDir dir;
    TestServer server;
    QByteArray output;
};

} // namespace

TEST_F(UnattendedProcessTest, HeadlessRunWithAnUnreadableAnswerEndsWithItsLogWritten) {
    // The remote system answers with a captive portal's page instead of a data file, and the
    // confirmation before printing is on (the setting's default).
    server.answer(automaticPath, ScriptedAnswer::htmlPage());
    EXPECT_EQ(runStation(), 0) << output.constData();
    EXPECT_EQ(server.requestsTo(automaticPath).size(), 1);
    const QString log = logText();
    EXPECT_TRUE(log.contains(QString::fromUtf8("Busca automática iniciada"))) << log.toStdString();
    // Nothing waited for a click: the refusal is in the log, with its caption.
    EXPECT_TRUE(
        log.contains(QString::fromUtf8("Erro: A Resposta Do Sirk Não É Um Arquivo De Dados")))
        << log.toStdString();
    EXPECT_FALSE(QFile::exists(folder() + "TmpArqs/TempImp_3.klb"));
    // Its records may count as fetched already: the answer is kept aside and named.
    EXPECT_TRUE(QFile::exists(folder() + "TmpArqs/Recusado_3.klb"));
    EXPECT_TRUE(log.contains(folder() + "TmpArqs/Recusado_3.klb")) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8("Busca automática encerrada"))) << log.toStdString();
    EXPECT_FALSE(QFile::exists(UnattendedRun::lockPath()));
}

// "Confirmar Antes de Imprimir" is on (the default). The window of this test process is open for
// the run's program folder: the run hands its answer over the local socket and ends.
TEST_F(UnattendedProcessTest, WithAWindowOpenTheRunHandsItsAnswerOverAndPrintsNothing) {
    QList<HandedOverAnswer> received;
    HandOverServer window([&](const HandedOverAnswer& answer) { received << answer; });
    ASSERT_TRUE(window.listen(programFolder()));
    // A second window of the same folder leaves the socket to the first.
    HandOverServer second([](const HandedOverAnswer&) {});
    EXPECT_FALSE(second.listen(programFolder()));

    server.answer(automaticPath, {200, "4", "<klb></klb>"});
    EXPECT_EQ(runStation(), 0) << output.constData();
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1) << logText().toStdString();
    EXPECT_EQ(received[0].path, folder() + "TmpArqs/Pendente_3.klb");
    EXPECT_EQ(received[0].found, "4");
    EXPECT_EQ(received[0].type, 3);
    EXPECT_EQ(received[0].layoutCode, 0);
    EXPECT_TRUE(QFile::exists(received[0].path));
    EXPECT_TRUE(logText().contains(QString::fromUtf8("a janela do KLB aberta pergunta")))
        << logText().toStdString();
    EXPECT_TRUE(takeStationNotices().isEmpty());
}

TEST_F(UnattendedProcessTest, WithNoWindowOpenTheRunKeepsItsAnswerForTheNextStart) {
    server.answer(automaticPath, {200, "4", "<klb></klb>"});
    EXPECT_EQ(runStation(), 0) << output.constData();
    EXPECT_TRUE(QFile::exists(folder() + "TmpArqs/Pendente_3.klb"));
    EXPECT_TRUE(logText().contains(QString::fromUtf8("encontrou 4 registros e não os imprimiu")))
        << logText().toStdString();
    const QStringList notices = takeStationNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(folder() + "TmpArqs/Pendente_3.klb"));
}

TEST_F(UnattendedProcessTest, AnAnswerCutAfterItsStatusLineEndsTheRunWithoutPrinting) {
    ScriptedAnswer cut{200, "3", "<klb></klb>"};
    cut.delivery = Delivery::CutAfterStatusLine;
    server.answer(automaticPath, cut);
    // The scheduler handed on the display of a session that has ended: nothing opens it.
    EXPECT_EQ(runStation(QStringLiteral(":97")), 0) << output.constData();
    EXPECT_EQ(server.requestsTo(automaticPath).size(), 1);
    EXPECT_FALSE(QFile::exists(folder() + "TmpArqs/TempImp_3.klb"));
    EXPECT_TRUE(logText().contains(QString::fromUtf8("Busca automática encerrada")));
}

TEST_F(UnattendedProcessTest, SecondRunWhileOneHoldsTheFolderEndsAtOnce) {
    // This test process stands for the run in progress.
    QLockFile running(UnattendedRun::lockPath());
    ASSERT_TRUE(running.tryLock(0));
    server.answer(automaticPath, {200, "1", "<klb></klb>"});
    EXPECT_EQ(runStation(), 0) << output.constData();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(logText().contains(QString::fromUtf8("Busca automática não iniciada")))
        << logText().toStdString();
}

// A job killed mid-way (kill -9, a power cut) leaves the shipments' names and addresses in
// ImpKlb.csv and the symbol images. The next start removes them before it does anything else,
// unless a job of another process holds the program folder (this test process stands for it).
TEST_F(UnattendedProcessTest, AStartAfterAKilledJobRemovesItsShipmentData) {
    const QStringList leftovers = {"ImpKlb.csv", "TempDM/SX123456785BR.bmp", "TempDM/%#2.bmp"};
    const auto leave = [&] {
        QDir(dir.path()).mkpath("TempDM");
        for (const QString& name : leftovers) {
            QFile file(folder() + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("Maria da Silva;Rua das Flores 10;");
        }
    };
    const auto remaining = [&] {
        QStringList names;
        for (const QString& name : leftovers)
            if (QFile::exists(folder() + name))
                names << name;
        return names;
    };
    server.answer(automaticPath, ScriptedAnswer::htmlPage());

    leave();
    {
        ProgramFolderLock otherJob;
        ASSERT_EQ(otherJob.acquire(), ProgramFolderLock::Result::Taken);
        EXPECT_EQ(runStation(), 0) << output.constData();
        EXPECT_EQ(remaining(), leftovers);
    }
    EXPECT_EQ(runStation(), 0) << output.constData();
    EXPECT_EQ(remaining(), QStringList());
}

TEST(UnattendedRun, MessagesGoToTheDayLogWithTheAnswerTaken) {
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    FixedClock fixed(QDateTime(QDate(2026, 3, 2), QTime(7, 5, 9)));
    setClock(&fixed);
    // The station's title, not its executable's name, as in the real program.
    const QString executableName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QString::fromUtf8("Central de Impressão Tarvos"));
    {
        UnattendedRun run(true);
        ASSERT_FALSE(run.anotherRunIsActive());
        EXPECT_TRUE(isUnattendedRun());
        showError(QStringLiteral("Falhou\rDe Novo"));
        EXPECT_FALSE(askYesNo(QStringLiteral("Imprimir Novamente?")));
        Message print{QStringLiteral("Informação:"),
                      QStringLiteral("Deseja Imprimi-los?"),
                      MessageIcon::Question,
                      {QStringLiteral("Sim"), QStringLiteral("Não")},
                      1,
                      0};
        EXPECT_EQ(dialogs().show(print), 0);
        // A second run of the same folder is refused while this one holds it.
        UnattendedRun second(true);
        EXPECT_TRUE(second.anotherRunIsActive());
    }
    QCoreApplication::setApplicationName(executableName);
    EXPECT_FALSE(isUnattendedRun());
    const QString log = readAll(dir.path() + "/Logs/02032026/ImpressaoAutomatica.log");
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // A message's text is one value of its entry: its line breaks are written, not made.
    EXPECT_TRUE(log.contains("07:05:09 " + pid + " Erro: Falhou\\rDe Novo\n")) << log.toStdString();
    EXPECT_TRUE(
        log.contains(QString::fromUtf8("Informação: Imprimir Novamente?\n    [Sim/Não] -> Não")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8("Deseja Imprimi-los?\n    [Sim/Não] -> Sim")));
    EXPECT_TRUE(log.contains(QString::fromUtf8("Busca automática não iniciada")));
    EXPECT_TRUE(log.endsWith(QString::fromUtf8("Busca automática encerrada\n")));
    setClock(nullptr);
    setProgramFolder({});
}
