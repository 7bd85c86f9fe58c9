#pragma once

#include "layouts/FillContext.h"
#include "maintenance/AssetDownloads.h"
#include "print/JobFollower.h"
#include "print/PrintHooks.h"
#include "print/PrintJobs.h"
#include "print/ReportComponents.h"

#include <memory>

class TFrmPrincipal;

namespace klb {

class PrintDispatcher;
class PrintJobs;

// The print path of the running station, put together once: the report engine's printers over
// the printer layer, the twelve report components with the label layouts' fill handlers bound
// to them, the settings model of the main window, and the dispatcher with its hooks
// (barcode preparation, template download, ending the program, the wait window frmFuncoes).
// It hands itself to the main window on construction, so it must be made before FormCreate:
// the start with a file and the unattended run print from inside the creation handler.
//
//     TFrmPrincipal FrmPrincipal;
//     klb::Station station(FrmPrincipal);
//     FrmPrincipal.FormCreate(...);
class Station {
public:
    explicit Station(TFrmPrincipal& window);
    ~Station();
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    PrintJobs& printJobs();
    // Looks at the spooler jobs the data files in the holding folder wait for (those a closed
    // station or the scheduled run left open too) and keeps following them while the program
    // runs; the program body calls it once at start.
    void followHeldJobs() { follower_.follow(); }
    JobFollower& jobFollower() { return follower_; }
    ReportComponents& components() { return components_; }

private:
    void bindFillHandlers();
    PrintHooks makeHooks();

    // Every job the window starts passes here first, so each job asks for a missing logo once.
    class JobStart : public PrintJobs {
    public:
        JobStart(PrintJobs& jobs, assets::JobLogoFetches& logos) : jobs_(jobs), logos_(logos) {}
        void imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) override;

    private:
        PrintJobs& jobs_;
        assets::JobLogoFetches& logos_;
    };

    TFrmPrincipal& window_;
    assets::JobLogoFetches logos_;
    ReportComponents components_;
    FillContext fillContext_;
    std::unique_ptr<PrintDispatcher> dispatcher_;
    std::unique_ptr<JobStart> jobStart_;
    // What a job's prints became in the spooler, told in the window's status line.
    JobFollower follower_;
};

} // namespace klb
