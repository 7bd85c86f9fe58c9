#pragma once

#include "print/PrintHooks.h"
#include "print/ReportComponents.h"

#include <optional>
#include <vector>

namespace klb {

// The vocabulary of the print engine: for every layout code (tip_rel) the document, its
// templates, the component, the printer and the output. The dispatcher reads this table and
// nothing else decides what a code prints.

// Output procedures.
enum class OutputProcedure {
    None,           // code 27: no output at all
    ThermalSingle,  // TS: thermal printer, preview or direct print
    LaserSingle,    // LS: laser printer, preview or direct print
    ThermalBatches, // TB: thermal printer through ImprimirLotesZebra
    LaserBatches,   // LB: laser printer through ImprimirLotesLaser
};

// Conditions a template or a preparation depends on; a choice holds when all its bits hold.
namespace conditions {
enum Condition : unsigned {
    Always = 0,
    SmallLabel = 1 << 0,        // label height below 13 cm
    LargeLabel = 1 << 1,        // label height 13 cm or more
    NewModels = 1 << 2,         // NovosModelos or NovosModelos2
    OnlyNovosModelos = 1 << 3,  // NovosModelos without NovosModelos2
    OnlyNovosModelos2 = 1 << 4, // NovosModelos2 without NovosModelos
    MercadoLivre = 1 << 5,      // mlivre is "1"
    TwoLetterSigla = 1 << 6,    // sigla_AD has exactly 2 characters
    Declaration4Up = 1 << 7,    // chkDecContInt4Folha
    DanfeWithoutItems = 1 << 8, // chkNaoItensDanfe
};
} // namespace conditions

// One template of a row. Of a row's choices the last one whose conditions hold is used.
struct TemplateChoice {
    unsigned when = conditions::Always;
    const char* file = nullptr;
    Component component = Component::Zebra;
};

// How the label size is found.
enum class LabelSizeRule {
    None,
    PdfOrPrinter,        // 10 x 15 for PDF output, else measured on the thermal printer
    PrinterWithFallback, // always measured; 10 x 15 when the printer cannot be selected
    PrinterOnly,         // always measured; a printer that cannot be selected ends the job
};

enum class SizeCheck { None, B, BPrime, C, D, E };

enum class PrepMoment {
    FirstOfAll,     // before the label size
    BeforeTemplate, // after the size check, before the template is resolved
    AfterLoading,   // after the template is loaded
};

enum class PdfPrinter { Pdf10x15, PdfCarta, FirstInList };

enum class MarginSection { MargemZebra, MargemLaser };

// The date objects of the AR forms.
enum class DateObjects {
    Untouched,
    FollowImprimeData,       // txtData visible iff ImprimeData
    FollowImprimeDataHideAR, // the same, and txtDataAR hidden
    AlwaysVisible,           // txtData visible
};

// What a row does on a real printer beyond the procedure itself.
enum class PrinterSetup {
    Standard,
    AtmLandscape, // landscape printer, custom 1000 x 1500 landscape, MargemLaser copied
    TurnedLabel,  // landscape printer, custom 1000 x 1500 landscape; the row's margins stay
    AtmLeftShift, // left position 50 when the thermal margins are active
};

struct LayoutRow {
    int code = 0;
    const char* document = "";
    std::vector<TemplateChoice> templates{};
    bool resolveFirstTemplate = false; // the first template is resolved before choosing
    bool download = true;              // false: a missing template is not fetched
    bool bareNameInMessage = false;    // the missing-template message names the file only
    OutputProcedure output = OutputProcedure::None;
    bool pdfOnLaserSelection = false; // a thermal row that writes PDF by the laser selection
    PdfPrinter pdfPrinter = PdfPrinter::PdfCarta;
    int pdfPaperWidth = 0; // custom paper request in tenths of mm; 0: none
    int pdfPaperHeight = 0;
    const char* prefix = "";
    bool pdfCaption = true; // "Aguarde, Criando Arquivo PDF..." while writing
    std::optional<BarcodeRoutine> prep{};
    unsigned prepWhen = conditions::Always;
    PrepMoment prepMoment = PrepMoment::AfterLoading;
    bool showWaitBeforePrep = false;
    bool closeWaitAfterPrep = false;
    LabelSizeRule labelSize = LabelSizeRule::None;
    SizeCheck sizeCheck = SizeCheck::None;
    MarginSection margins = MarginSection::MargemZebra;
    bool marginsBeforePdf = false; // thermal margins also shape the PDF
    bool orientation = false;      // cmbOrientacaoZebra and the 800 x 2000 paper request
    DateObjects dateObjects = DateObjects::Untouched;
    PrinterSetup printerSetup = PrinterSetup::Standard;
};

// The rows of codes 1 to 48 (27 has no output).
const std::vector<LayoutRow>& layoutTable();
// The row of a code; nullptr outside 1..48.
const LayoutRow* layoutRow(int code);

// One print type of the search page (cmbAR) and of the print queue: its item text, the layout
// code it prints with and the auto-print count that choosing it puts into SpinQtd.
struct PrintType {
    const char* item; // UTF-8 item text of cmbAR
    int layoutCode;
    int autoPrintCount;
};

// The 19 print types in cmbAR order.
const std::vector<PrintType>& printTypes();

// Layout code of a print type of cmbAR (and of the print queue) by item index; 0 for an index
// that is not in the list.
int layoutCodeForPrintType(int printTypeIndex);

bool isThermal(OutputProcedure output);

} // namespace klb
