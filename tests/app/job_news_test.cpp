// What the spooler did with a job reaches the clerk: the status line always, an alert (a job
// aborted, cancelled or lost) also in a message box, or in a tray message while the window is
// hidden in the tray.
#include "tests/app/MainWindowFixture.h"

#include "app/Station.h"
#include "fakes/FakePrinterLayer.h"
#include "print/HeldJobs.h"

#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>

using namespace klb;

TEST_F(MainWindowTest, JobNewsGoToTheStatusLineAndAlertsToTheClerk) {
    CountingMainWindow& w = start();
    QStringList trayMessages;
    w.trayMessage = [&](const QString& title, const QString& text) {
        trayMessages << title + ": " + text;
    };
    w.showJobNews("Enviado para Zebra ZD220: 3 páginas", false);
    EXPECT_EQ(get<QLabel>("pnMmPainel0")->text(), "Enviado para Zebra ZD220: 3 páginas");
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // With the window on the screen an alert is a message box; its lines stay one status line.
    const QString aborted = "O trabalho 7 foi abortado na fila da impressora \"Zebra ZD220\": a "
                            "impressora não o concluiu.\nO arquivo de dados foi guardado em "
                            "/klb/Falhas/job.klb com os registros que não foram impressos.";
    w.showJobNews(aborted, true);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Atenção:");
    EXPECT_EQ(dialogs.shown[0].text, aborted);
    EXPECT_EQ(get<QLabel>("pnMmPainel0")->text(), QString(aborted).replace('\n', ' '));
    EXPECT_TRUE(trayMessages.isEmpty());

    // Hidden in the tray, nobody would see a box: the tray tells it, and nothing waits.
    w.trayAvailable = [] { return true; };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    get<QPushButton>("cmdMinimizar")->click();
    QTRY_VERIFY_WITH_TIMEOUT(w.Minimizador()->isVisible(), 2000);
    w.showJobNews(aborted, true);
    EXPECT_EQ(trayMessages, QStringList{"KLB - Quillon: " + aborted});
    EXPECT_EQ(dialogs.shown.size(), 1);
}

// At start the station looks at the jobs a closed station left waiting, and tells the window.
TEST_F(MainWindowTest, TheStationFollowsTheJobsLeftOpenAtItsLastClose) {
    CountingMainWindow& w = start();
    ScopedFakePrinterLayer printers({{"Zebra ZD220", 203, {799, 1199}}});
    printers.followJobs = true;
    const int id = printers.spooler.receive("Zebra ZD220", "KLB job 1-1");
    QFile data(programDir.filePath("job.klb"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("<RECORDS/>");
    data.close();
    HeldEntry entry;
    entry.queue = "Zebra ZD220";
    entry.jobs = {{id, "KLB job 1-1", 0, -1, 4}};
    QString failure;
    ASSERT_TRUE(holdDataFile(data.fileName(), false, entry, &failure)) << failure.toStdString();

    Station station(w);
    station.followHeldJobs();
    EXPECT_EQ(get<QLabel>("pnMmPainel0")->text(), "Enviado para Zebra ZD220: 4 páginas");
    EXPECT_TRUE(station.jobFollower().timer().isActive());
    printers.spooler.setState(id, SpoolerJobState::Completed);
    EXPECT_FALSE(station.jobFollower().checkOnce());
    EXPECT_EQ(get<QLabel>("pnMmPainel0")->text(), "Concluído na fila");
    EXPECT_TRUE(heldEntries().empty());
}
