// The printer's reasons in the clerk's words, and which of them hold a job back.
#include "fakes/FakePrinterLayer.h"
#include "print/PrinterLayer.h"
#include "print/PrinterState.h"

#include <gtest/gtest.h>

using namespace klb;

namespace {

// The table shows the rules. A reason ending in -error, or with no known suffix word, such as
// "media-empty", weighs as Error. One ending in -warning is a Warning. One ending in -report is
// ignored, except offline-report. Case does not matter.
TEST(PrinterReasons, WeightAndWordsOfEachReason) {
    struct Case {
        const char* reason;
        ReasonWeight weight;
        const char* text;
    };
    const Case cases[] = {
        {"none", ReasonWeight::Ignored, ""},
        {"", ReasonWeight::Ignored, ""},
        {"paused", ReasonWeight::Ignored, ""},
        {"media-empty-error", ReasonWeight::Error, "está sem papel ou etiquetas"},
        {"media-empty", ReasonWeight::Error, "está sem papel ou etiquetas"},
        {"media-empty-warning", ReasonWeight::Warning, "está sem papel ou etiquetas"},
        {"media-empty-report", ReasonWeight::Ignored, ""},
        {"media-needed-error", ReasonWeight::Error, "pede que se coloque papel ou etiquetas"},
        {"media-jam-error", ReasonWeight::Error, "está com papel ou etiqueta atolado"},
        {"cover-open-error", ReasonWeight::Error, "está com a tampa aberta"},
        {"door-open", ReasonWeight::Error, "está com a porta aberta"},
        {"offline-error", ReasonWeight::Error, "está desligada ou desconectada"},
        // What the spooler's own backends say of a printer they cannot reach.
        {"offline-report", ReasonWeight::Error, "está desligada ou desconectada"},
        {"connecting-to-device", ReasonWeight::Warning,
         "não responde: o sistema ainda tenta se conectar a ela"},
        {"toner-empty-error", ReasonWeight::Error, "está sem toner"},
        {"marker-supply-empty-error", ReasonWeight::Error, "está sem tinta ou toner"},
        {"toner-low-warning", ReasonWeight::Warning, "está com pouco toner"},
        {"Media-Empty-Error", ReasonWeight::Error, "está sem papel ou etiquetas"},
        // Reasons the station has no words for are named, and their suffix decides.
        {"cups-missing-filter-error", ReasonWeight::Error, "informa \"cups-missing-filter\""},
        {"cups-insecure-filter-warning", ReasonWeight::Warning, "informa \"cups-insecure-filter\""},
        {"cups-waiting-for-job-completed", ReasonWeight::Warning,
         "informa \"cups-waiting-for-job-completed\""},
        {"com.example-status-report", ReasonWeight::Ignored, ""},
    };
    // SCOPED_TRACE names the reason in any failure report from this loop iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(reasonWeight(c.reason), c.weight);
        EXPECT_EQ(reasonText(c.reason), QString::fromUtf8(c.text));
    }
}

// Builds a state with reach Known, which the problem texts need. The message is empty unless
// given.
PrinterState known(PrinterState::Queue queue, bool accepting, QStringList reasons,
                   QString message = {}) {
    PrinterState state;
    state.reach = PrinterState::Reach::Known;
    state.queue = queue;
    state.acceptingJobs = accepting;
    state.reasons = std::move(reasons);
    state.message = std::move(message);
    return state;
}

// printerProblemText always puts "pausada" first and the rejecting clause next, then each error
// text once. In the third case, media-empty-error and media-empty share a text that appears once,
// and toner-low-warning is dropped. Clauses are joined by commas and a final " e ".
TEST(PrinterReasons, TheMessageNamesThePrinterAndEveryProblem) {
    using Q = PrinterState::Queue;
    EXPECT_EQ(printerProblemText("Zebra", known(Q::Stopped, true, {"paused"})),
              QString::fromUtf8("A impressora \"Zebra\" está pausada."));
    // The printer's message is added after a newline, but only when there is a problem to report:
    // in the last case "Sending data" alone yields an empty text.
    EXPECT_EQ(printerProblemText("Zebra", known(Q::Idle, false, {"none"}, "Rejecting Jobs")),
              QString::fromUtf8("A impressora \"Zebra\" não está aceitando trabalhos.\nMensagem "
                                "da impressora: Rejecting Jobs"));
    EXPECT_EQ(printerProblemText("Zebra", known(Q::Stopped, false,
                                                {"paused", "media-empty-error", "toner-low-warning",
                                                 "media-empty", "cover-open-error"})),
              QString::fromUtf8("A impressora \"Zebra\" está pausada, não está aceitando "
                                "trabalhos, está sem papel ou etiquetas e está com a tampa "
                                "aberta."));
    // Ready, or only warnings and passing states: nothing to ask.
    EXPECT_EQ(printerProblemText("Zebra", known(Q::Processing, true,
                                                {"connecting-to-device", "toner-low-warning"},
                                                "Sending data")),
              QString());
    // Without reach set to Known, even a stopped queue that refuses jobs gives no problems.
    PrinterState unknown;
    unknown.acceptingJobs = false;
    unknown.queue = Q::Stopped;
    EXPECT_TRUE(printerProblems(unknown).isEmpty());
}

// The printer's name appears in quotes in the text.
TEST(PrinterReasons, SpoolerDownNamesThePrinter) {
    EXPECT_TRUE(spoolerDownText("Zebra ZD220").contains("\"Zebra ZD220\""));
    EXPECT_TRUE(spoolerDownText("Zebra ZD220").contains(QString::fromUtf8("não está respondendo")));
}

// Symbols are laid on the driver's dots; the label size keeps the paper's own device units.
TEST(PrinterLayerDotGrid, TheDriversResolutionWhereTheSpoolerGivesIt) {
    // The Zebra is 1200 dpi in the layer, but its spooler state reports 203. The dot grid follows
    // the state, while horizontalResolution keeps 1200. The Laser has no state, so its dot grid
    // falls back to its own 600.
    FakePrinterLayer layer({{"Zebra", 1200, {4800, 7200}}, {"Laser", 600, {4961, 7016}}});
    PrinterState zebra = known(PrinterState::Queue::Idle, true, {"none"});
    zebra.resolution = 203;
    layer.states["Zebra"] = zebra;
    layer.selectPrinter("Zebra");
    EXPECT_EQ(layer.dotGridResolution(), 203);
    EXPECT_EQ(layer.horizontalResolution(), 1200);
    layer.selectPrinter("Laser");
    EXPECT_EQ(layer.dotGridResolution(), 600);
}

} // namespace
