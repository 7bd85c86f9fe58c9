#include "app/Station.h"

#include "app/TFrmPrincipal.h"
#include "app/TfrmFuncoes.h"
#include "layouts/BarcodeImages.h"
#include "layouts/FillHandlers.h"
#include "maintenance/AssetDownloads.h"
#include "platform/Dialogs.h"
#include "platform/RunFlags.h"
#include "print/PrintDispatcher.h"
#include "print/PrinterLayer.h"
#include "report/ReportPrinter.h"
#include "report/output/ProgressDialog.h"
#include "report/output/ReportPreview.h"

namespace klb {
namespace {

BarcodePreparation preparationFor(BarcodeRoutine routine) {
    switch (routine) {
    case BarcodeRoutine::GerarDataMatrix:
        return BarcodePreparation::LabelDataMatrix;
    case BarcodeRoutine::GerarQRCode:
        return BarcodePreparation::LabelQrCode;
    case BarcodeRoutine::GerarDataMatrixARDigital:
        return BarcodePreparation::ArDigitalDataMatrix;
    }
    return BarcodePreparation::LabelDataMatrix;
}

} // namespace

Station::Station(TFrmPrincipal& window)
    : window_(window), fillContext_{&components_.dataSet(), nullptr,
                                    [this](const QString& logo) { logos_.fetchOnce(logo); }},
      follower_([&window](const QString& text, bool alert) { window.showJobNews(text, alert); }) {
    // The engine prints on the station's printers, PDF page entries included.
    setReportPrinter(&printerLayer());
    // A print error in the preview is one of the station's messages, logged like the others.
    setPreviewErrorReporter([](const QString& text) { showError(text); });
    // Long preparations show their progress in a dialog of the station's.
    setPreparationProgress(&makeProgressDialog);
    dispatcher_ = std::make_unique<PrintDispatcher>(components_, window.settings(), makeHooks());
    // The fill handlers read the label options of the job being printed.
    fillContext_.labels = &dispatcher_->jobSettings().labels;
    bindFillHandlers();
    jobStart_ = std::make_unique<JobStart>(*dispatcher_, logos_);
    window_.setPrintJobs(jobStart_.get());
}

void Station::JobStart::imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) {
    logos_.startJob();
    jobs_.imprimir(arquivo, tipoForcado, encerrarAoFinal);
}

Station::~Station() {
    window_.setPrintJobs(nullptr);
    setPreparationProgress(nullptr);
    setPreviewErrorReporter(nullptr);
    setReportPrinter(nullptr);
}

PrintJobs& Station::printJobs() {
    return *jobStart_;
}

void Station::bindFillHandlers() {
    // The context lives as long as the components: both are members of this station.
    for (int i = 0; i < ComponentCount; ++i) {
        Report& report = components_.report(Component(i));
        FillContext context = fillContext_;
        context.report = &report;
        report.setFillHandler(fillHandlerFor(report.name(), context));
    }
}

PrintHooks Station::makeHooks() {
    PrintHooks hooks;
    // The AR-digital preparation gives up by ending the program, the same way a job does.
    hooks.prepareBarcodes = [](BarcodeRoutine routine, const QString& csv, WaitWindow& wait) {
        return prepareBarcodeImages(preparationFor(routine), csv,
                                    BarcodeJob(wait, -1, &requestTermination));
    };
    hooks.BaixarRelatorio = &assets::BaixarRelatorio;
    hooks.terminate = &requestTermination;
    hooks.waitWindow = []() -> WaitWindow& { return frmFuncoes(); };
    hooks.pdfWritten = [&window = window_](const QString& path) { window.showPdfWritten(path); };
    hooks.sheetJobDone = [&window = window_](int nextFreeCell, const QString& pdfFile) {
        window.showSheetJobDone(nextFreeCell, pdfFile);
    };
    hooks.dataFileKept = [&window = window_](const QString& path, bool printedInPart) {
        window.showDataFileKept(path, printedInPart);
    };
    hooks.jobsHeld = [this] { follower_.follow(); };
    return hooks;
}

} // namespace klb
