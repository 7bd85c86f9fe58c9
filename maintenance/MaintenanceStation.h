#pragma once

#include "maintenance/AssetDownloads.h"
#include "maintenance/FolderPrinting.h"
#include "maintenance/HelpLinks.h"
#include "maintenance/MaintenanceWindow.h"
#include "maintenance/SelfUpdate.h"
#include "maintenance/TestPrints.h"
#include "maintenance/Version.h"

namespace klb {

class PrintJobs;
class SettingsModel;

// Everything the main window needs of maintenance, wired together once:
//
//     klb::MaintenanceStation maintenance(*this, settings, printJobs); // *this: MaintenanceWindow
//     maintenance.folder().setTimerActive(on);             // the folder timer ticks by itself
//     connect(item, &QAction::triggered, [&] { maintenance.tests().run(entry); });
//     maintenance.updates().checkAtClose();             // in the close steps, or
//     maintenance.updates().checkAtClose([&] { AtualizaAoFechar(); }); // the window's own check
//
// The asset downloads and help links are free functions (klb::assets, klb::help); the about
// box is Tfrmsobre::showAbout(maintenance.updates(), this).
class MaintenanceStation {
public:
    MaintenanceStation(MaintenanceWindow& window, SettingsModel& settings, PrintJobs& jobs)
        : updates_(window, settings), tests_(settings, jobs), folder_(settings, jobs) {}

    SelfUpdate& updates() { return updates_; }
    TestPrints& tests() { return tests_; }
    FolderPrinting& folder() { return folder_; }

private:
    SelfUpdate updates_;
    TestPrints tests_;
    FolderPrinting folder_;
};

} // namespace klb
