/*
 * Builds a main window in a throw-away program folder, with a fixed clock, recorded dialogs and OS
 * actions, and a two-printer list. Tests drive its creation handler and then inspect controls,
 * settings and the ini file. CountingMainWindow replaces calls into printing, automatic search,
 * picture download, update, help, about and queuing with counters.
 */
#pragma once

#include "app/InstalledPrinters.h"
#include "app/TFrmPrincipal.h"
#include "fakes/FixedClock.h"
#include "fakes/RecordingDialogs.h"
#include "fakes/RecordingOsActions.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "settings/ConfigStore.h"
#include "settings/PasswordStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The main window with its calls into other subsystems counted instead of carried out.
class CountingMainWindow : public TFrmPrincipal {
public:
    struct PrintCall {
        QString file;
        int forced;
        bool endAfter;
    };
    void imprimir(const QString& file, int forced, bool endAfter) override {
        prints.append({file, forced, endAfter});
    }
    void executarBuscaAutomatica() override { ++automaticRuns; }
    void baixarImagensIniciais() override {
        ++pictureFetches;
        // Records whether the img folder already existed when the fetch was asked for, so a test
        // can check that the folder came first.
        imgFolderExistedAtFetch = QDir(klb::programFolder() + "img").exists();
    }
    void AtualizaAoFechar() override { ++updateChecks; }
    void abrirAjuda() override { ++helps; }
    void mostrarSobre() override { ++abouts; }
    void IncluirRegistro() override { ++queued; }

    QList<PrintCall> prints;
    int automaticRuns = 0;
    int pictureFetches = 0;
    bool imgFolderExistedAtFetch = false;
    int updateChecks = 0;
    int helps = 0;
    int abouts = 0;
    int queued = 0;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every global the window reads is pointed at this test's own folders and fakes before any
        // window is built; TearDown puts each back in reverse order.
        klb::setProgramFolder(programDir.path());
        klb::setSecretKeyFolder(keyDir.path());
        klb::setInstalledPrinterSource([] { return QStringList{"Zebra ZD220", "Laser HP"}; });
        klb::setClock(&clock);
        klb::runFlags() = {};
    }
    void TearDown() override {
        klb::setClock(nullptr);
        klb::setInstalledPrinterSource({});
        klb::setSecretKeyFolder({});
        klb::setProgramFolder({});
        klb::runFlags() = {};
    }

    // A window after its creation handler, for an interactive start unless told otherwise.
    CountingMainWindow& start(const QStringList& arguments = {}) {
        // A new window replaces the previous one; the command line always starts with the program
        // name, as a real one does.
        window = std::make_unique<CountingMainWindow>();
        window->FormCreate(klb::readCommandLine(QStringList{"KLB.exe"} + arguments));
        return *window;
    }

    QString ini(const char* section, const char* key, const QString& missing = "<missing>") {
        // The "<missing>" fallback lets a test tell an absent key from one saved empty.
        return klb::readValue(section, key, missing);
    }
    template <class T> T* get(const char* name) { return window->control<T>(name); }
    const klb::Settings& current() { return window->settings().current(); }
    QCheckBox* box(const char* name) { return get<QCheckBox>(name); }

    QTemporaryDir programDir;
    QTemporaryDir keyDir;
    klb::FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7))};
    klb::ScopedRecordingDialogs dialogs;
    // Nothing is opened or started for real; the scheduled task finds no user systemd and
    // keeps to the (fake) crontab.
    struct WithoutUserSystemd : klb::ScopedRecordingOsActions {
        WithoutUserSystemd() { exitCode = 1; }
    } os;
    // Declared last, so it is destroyed before the fakes and temporary folders it may still use.
    std::unique_ptr<CountingMainWindow> window;
};
