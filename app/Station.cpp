#include "app/Station.h"

#include "app/TFrmPrincipal.h"
#include "app/TfrmFuncoes.h"
#include "app/config/ProcessFlags.h"
#include "layouts/BarcodeImages.h"
#include "layouts/FillHandlers.h"
#include "maintenance/AssetDownloads.h"
#include "print/PrintDispatcher.h"
#include "report/ReportPrinter.h"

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
    : window_(window), settings_(window),
      fillOptions_(window), fillContext_{&components_.dataSet(), &fillOptions_,
                                         [](const QString& logo) { assets::fetchUserLogo(logo); }} {
    setReportPrinter(&reportPrinter_);
    bindFillHandlers();
    dispatcher_ = std::make_unique<PrintDispatcher>(components_, settings_, makeHooks());
    window_.setPrintJobs(dispatcher_.get());
}

Station::~Station() {
    window_.setPrintJobs(nullptr);
    setReportPrinter(nullptr);
}

PrintJobs& Station::printJobs() {
    return *dispatcher_;
}

void Station::bindFillHandlers() {
    // The context lives as long as the components: both are members of this station.
    for (int i = 0; i < ComponentCount; ++i) {
        Report& report = components_.report(Component(i));
        report.setFillHandler(fillHandlerFor(report.name(), fillContext_));
    }
}

PrintHooks Station::makeHooks() const {
    PrintHooks hooks;
    // The AR-digital preparation gives up by ending the program, the same way a job does.
    hooks.prepareBarcodes = [](BarcodeRoutine routine, const QString& csv, WaitWindow& wait) {
        return prepareBarcodeImages(preparationFor(routine), csv,
                                    BarcodeJob(wait, -1, &requestTermination));
    };
    hooks.BaixarRelatorio = &assets::BaixarRelatorio;
    hooks.terminate = &requestTermination;
    hooks.waitWindow = []() -> WaitWindow& { return frmFuncoes(); };
    return hooks;
}

} // namespace klb
