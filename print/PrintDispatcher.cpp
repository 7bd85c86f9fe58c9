#include "print/PrintDispatcher.h"

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileErrorText.h"
#include "platform/FreeFileName.h"
#include "platform/JobLog.h"
#include "platform/LogFile.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "platform/UnattendedRun.h"
#include "platform/WaitWindow.h"
#include "print/BatchPrinter.h"
#include "print/DuplicateGuard.h"
#include "print/PageMargins.h"
#include "print/PdfFileName.h"
#include "print/PreviewOutcome.h"
#include "print/PrintSettings.h"
#include "print/PrinterLayer.h"
#include "print/ReportComponents.h"
#include "print/SheetCells.h"
#include "print/TemplateConditions.h"
#include "report/ReportError.h"
#include "report/ReportObject.h"
#include "report/ReportPrinter.h"
#include "report/ReportTemplate.h"
#include "settings/SettingsModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <new>

namespace klb {

namespace {

void showMessage(const QString& caption, const QString& text, MessageIcon icon) {
    dialogs().show(Message{caption, text, icon, {QStringLiteral("OK")}, 0});
}

// Symbols are drawn in whole dots of the printer they go to; 0 (the engine's 203 dpi, as for
// PDF files) when that printer is not installed.
int outputResolutionOf(const QString& printerName) {
    if (!printerLayer().printers().contains(printerName))
        return 0;
    try {
        printerLayer().selectPrinter(printerName);
        return printerLayer().horizontalResolution();
    } catch (const PrinterError&) {
        return 0;
    }
}

const QString unconfiguredPrintersText = QStringLiteral(
    "Você Não Tem As Impressoras Configuradas Corretamente, Isso Pode Causar Um Erro No Momento "
    "Da Impressão/Visualização. Deseja Continuar Assim Mesmo?");

const QString unknownLayoutText =
    QStringLiteral("Modelo De Relatório Não Localizado, Atualize O KLB, E Se O Erro Persistir, "
                   "Entre Em Contato Com A Tarvos");

const QString outOfMemoryText =
    QStringLiteral("Não Há Memória Suficiente Para Concluir Esta Impressão. Feche Outros "
                   "Programas Ou Divida O Arquivo Em Arquivos Menores E Tente Novamente.");

// A relative PDF folder belongs to the program folder, whatever folder the station was
// started from.
QString resolvedPdfFolder(const QString& folder) {
    const QString trimmed = folder.trimmed();
    if (trimmed.isEmpty() || !QDir::isRelativePath(trimmed))
        return folder;
    return QDir::cleanPath(programFolder() + trimmed);
}

// Whether a PDF file reached the disk whole: it starts as a PDF and ends with its end mark. The
// engine's export can report success for a file a full disk cut short, and the data file is
// removed on the strength of this file.
bool isWholePdf(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16 || !file.read(5).startsWith("%PDF-"))
        return false;
    file.seek(std::max<qint64>(0, file.size() - 1024));
    return file.readAll().contains("%%EOF");
}

QString pdfEntryName(PdfPrinter printer) {
    return printer == PdfPrinter::Pdf10x15 ? QStringLiteral("PDF_10x15")
                                           : QStringLiteral("PDF_Carta");
}

} // namespace

PrintDispatcher::PrintDispatcher(ReportComponents& components, SettingsModel& settings,
                                 PrintHooks hooks)
    : components_(components), settings_(settings), hooks_(std::move(hooks)) {}

PrintDispatcher::~PrintDispatcher() = default;

WaitWindow& PrintDispatcher::wait() {
    if (hooks_.waitWindow)
        return hooks_.waitWindow();
    if (!ownWait_)
        ownWait_ = std::make_unique<NullWaitWindow>();
    return *ownWait_;
}

void PrintDispatcher::terminate() {
    if (hooks_.terminate) {
        hooks_.terminate();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

void PrintDispatcher::endJobWithError(const QString& text) {
    wait().closeWindow();
    showError(custody_.withKeptFileNote(text));
}

bool PrintDispatcher::takeProgramFolderLock() {
    const auto result = folderLock_.acquire(lockWaitLimit_, [this] {
        logJob(QStringLiteral("Aguardando outro trabalho de impressão desta pasta do KLB"));
        wait().setCaption(QStringLiteral("Aguardando O Fim De Outro Trabalho De Impressão ..."));
        wait().setMarquee(true);
        wait().showWindow();
    });
    if (result != ProgramFolderLock::Result::TimedOut)
        return true;
    logJob(QStringLiteral("Outro trabalho de impressão desta pasta do KLB não terminou a tempo"));
    endJobWithError(QStringLiteral("Outro Trabalho De Impressão Desta Pasta Do KLB Não Terminou A "
                                   "Tempo. Nada Foi Impresso."));
    return false;
}

bool PrintDispatcher::confirmUnconfiguredPrinters() {
    if (!job_.printers.thermal.trimmed().isEmpty() && !job_.printers.laser.trimmed().isEmpty())
        return true;
    return askSimCancelar(QStringLiteral("Confirme:"), unconfiguredPrintersText, MessageIcon::None);
}

bool PrintDispatcher::convert() {
    // ImpKlb.csv is written anew: the record set lets go of the last job's first.
    components_.dataSet().close();
    return custody_.convert(wait(), job_);
}

void PrintDispatcher::imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) {
    wait();
    if (arquivo.isEmpty() || running_)
        return;
    running_ = true;
    printedOnSheets_ = false;
    // Nobody chose a start cell for the unattended run or a file of the watched folder.
    const bool clerksJob =
        !isUnattendedRun() &&
        !(runFlags().bulkPrint && liesInWatchedFolder(settings_.current().folderPrinting, arquivo));
    const auto done = qScopeGuard([this, clerksJob] {
        custody_.jobsSpooled(printerLayer().takeSpooledJobs());
        custody_.finish(hooks_.dataFileKept);
        if (custody_.held() && hooks_.jobsHeld)
            hooks_.jobsHeld();
        // Only once ImpKlb.csv is gone may the next job of the program folder write it.
        folderLock_.release();
        settleStartCell(clerksJob);
        running_ = false;
    });
    logJob(QStringLiteral("Trabalho: arquivo ") + logValue(QDir::toNativeSeparators(arquivo)));
    job_ = settings_.current();
    custody_.begin(arquivo, tipoForcado, job_.folderPrinting);
    // The spooler's jobs of this file's prints carry its name and are followed to their end.
    printerLayer().startFollowing(arquivo);
    job_.printers.pdfFolder = resolvedPdfFolder(job_.printers.pdfFolder);
    if (!clerksJob)
        job_.labelSheet.startCell = 1;
    // Running out of memory ends this job with a message, never the station.
    try {
        runJob(arquivo, tipoForcado, encerrarAoFinal);
    } catch (const std::bad_alloc&) {
        endJobWithError(outOfMemoryText);
    } catch (const std::exception& error) {
        endJobWithError(QString::fromUtf8(error.what()));
    }
}

// Once a job has printed, the sheet in the laser tray is no longer the one the clerk chose a cell
// on, so the choice goes back to 1. A file of the watched folder that printed no label sheet left
// the tray alone and keeps the clerk's choice for the clerk's own next job.
void PrintDispatcher::settleStartCell(bool clerksJob) {
    if (!custody_.printedAny() || !(clerksJob || printedOnSheets_) ||
        settings_.current().labelSheet.startCell == 1)
        return;
    settings_.change([](Settings& s) { s.labelSheet.startCell = 1; });
}

// The status line learns which cell of the last sheet is free, after a job on label sheets.
void PrintDispatcher::reportSheetJob(const Report& report, const QString& pdfFile) {
    if (!custody_.printedAny() || !report.reportTemplate() ||
        sheetCells(*report.reportTemplate()) == 0)
        return;
    printedOnSheets_ = true;
    if (hooks_.sheetJobDone)
        hooks_.sheetJobDone(report.nextFreeCell() == 0 ? 0 : report.nextFreeCell() + 1, pdfFile);
}

void PrintDispatcher::runJob(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) {
    WaitWindow& window = wait();
    // Nothing is deleted or written through a link another user planted in the program folder.
    if (const QString refused = checkWorkingPaths(); !refused.isEmpty()) {
        endJobWithError(refused);
        return;
    }
    if (!passDuplicateGuard(arquivo, settings_))
        return;
    if (!confirmUnconfiguredPrinters())
        return;
    if (!takeProgramFolderLock())
        return;
    if (!convert())
        return;

    SdfDataSet& data = components_.dataSet();
    data.setFileName(intermediateFilePath());
    try {
        data.open();
    } catch (const std::exception& error) {
        endJobWithError(QString::fromUtf8(error.what()));
        return;
    }
    components_.dataSource().setAllRecords();
    const int code = tipoForcado >= 1
                         ? tipoForcado
                         : data.fieldByName(QStringLiteral("tip_rel")).trimmed().toInt();
    logJob(QStringLiteral("Layout %1, %2 registro(s)").arg(code).arg(data.recordCount()));

    window.setCaption(QStringLiteral("Preparando Impressão ..."));
    window.setPosition(0);
    window.setMarquee(true);
    if (data.fieldByName(QStringLiteral("ImpPDF")) == u"1") {
        forcePdfOutput(settings_);
        job_.printers = settings_.current().printers;
        job_.printers.pdfFolder = resolvedPdfFolder(job_.printers.pdfFolder);
    }
    if (job_.printers.laser == SaveToPdfSelection)
        QDir().mkdir(pdfOutputFolder(job_.printers.pdfFolder));
    window.showWindow();
    runLayoutCode(code, encerrarAoFinal);
}

void PrintDispatcher::runLayoutCode(int code, bool encerrarAoFinal) {
    const LayoutRow* row = layoutRow(code);
    if (!row) {
        endJobWithError(unknownLayoutText);
        terminate();
        return;
    }
    // A code without a procedure has nothing to print: the job is done as it is.
    if (row->output == OutputProcedure::None)
        custody_.nothingToOutput();
    try {
        if (runLayout(*row, encerrarAoFinal) == Outcome::Ended)
            return;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // Errors of the engine and the printer layer end the job with their own text.
        endJobWithError(QString::fromUtf8(error.what()));
        return;
    }
    wait().closeWindow();
    logJob(custody_.outputMade()   ? QStringLiteral("Trabalho concluído")
           : custody_.printedAny() ? QStringLiteral("Trabalho impresso em parte")
                                   : QStringLiteral("Trabalho não impresso"));
    if (encerrarAoFinal)
        terminate();
}

PrintDispatcher::Outcome PrintDispatcher::runLayout(const LayoutRow& row, bool encerrarAoFinal) {
    if (row.output == OutputProcedure::None)
        return Outcome::Continue;
    if (row.prepMoment == PrepMoment::FirstOfAll && !prepareBarcodes(row, {}))
        return Outcome::Ended;
    const LabelSize size = measureLabel(row.labelSize, job_.printers.thermal);
    if (const auto failure = checkLabelSize(row.sizeCheck, size)) {
        wait().closeWindow();
        showMessage(failure->caption, custody_.withKeptFileNote(failure->text),
                    failure->errorIcon ? MessageIcon::Error : MessageIcon::None);
        return Outcome::Ended;
    }
    if (row.prepMoment == PrepMoment::BeforeTemplate && !prepareBarcodes(row, size))
        return Outcome::Ended;
    Report* report = loadTemplate(row, size);
    if (!report || !contentItemsFit(*report))
        return Outcome::Ended;
    report->setFirstCell(firstCellFor(*report->reportTemplate(), job_.labelSheet.startCell));
    if (row.prepMoment == PrepMoment::AfterLoading && !prepareBarcodes(row, size))
        return Outcome::Ended;
    setDateObjects(row, *report);
    if (row.marginsBeforePdf)
        applyPageMargins(*report, pageMargins(job_, row.margins));
    if (row.orientation)
        applyOrientation(*report);
    if (destinationIsPdf(row)) {
        writePdf(row, *report, encerrarAoFinal);
        return Outcome::Ended;
    }
    printOrPreview(row, *report);
    reportSheetJob(*report, {});
    return Outcome::Continue;
}

ConditionFacts PrintDispatcher::conditionFacts(LabelSize size) const {
    const SdfDataSet& data = components_.dataSet();
    return {job_.labels, size.height, data.fieldByName(QStringLiteral("mlivre")) == u"1",
            data.fieldByName(QStringLiteral("sigla_AD")).size() == 2};
}

bool PrintDispatcher::holds(unsigned when, LabelSize size) const {
    return conditionsHold(when, conditionFacts(size));
}

bool PrintDispatcher::prepareBarcodes(const LayoutRow& row, LabelSize size) {
    if (!row.prep || !holds(row.prepWhen, size))
        return true;
    if (row.showWaitBeforePrep)
        wait().showWindow();
    const bool prepared = !hooks_.prepareBarcodes ||
                          hooks_.prepareBarcodes(*row.prep, intermediateFilePath(), wait());
    if (!prepared) {
        // The preparation has told the user already.
        wait().closeWindow();
        return false;
    }
    if (row.closeWaitAfterPrep)
        wait().closeWindow();
    return true;
}

std::optional<QString> PrintDispatcher::resolveTemplate(const LayoutRow& row,
                                                        const QString& fileName) {
    const QString path = templateFolder() + fileName;
    if (!QFile::exists(path) && row.download && hooks_.BaixarRelatorio)
        hooks_.BaixarRelatorio(fileName);
    if (QFile::exists(path))
        return path;
    endJobWithError(QStringLiteral("Arquivo de Impressão ") +
                    (row.bareNameInMessage ? fileName : QDir::toNativeSeparators(path)) +
                    QStringLiteral(" não encontrado, tente Reinstalar o KLB ou entre em contato "
                                   "com o Suporte Tarvos."));
    return std::nullopt;
}

Report* PrintDispatcher::loadTemplate(const LayoutRow& row, LabelSize size) {
    if (row.resolveFirstTemplate && !row.templates.empty() &&
        !resolveTemplate(row, QString::fromLatin1(row.templates.front().file)))
        return nullptr;
    const TemplateChoice* chosen = chosenTemplate(row, conditionFacts(size));
    if (!chosen)
        return nullptr;
    const std::optional<QString> path = resolveTemplate(row, QString::fromLatin1(chosen->file));
    if (!path)
        return nullptr;
    Report& report = components_.report(chosen->component);
    report.loadFromFile(*path);
    // A PDF is titled after the document it holds, not after the component that drew it.
    report.setDocumentTitle(QString::fromUtf8(row.document));
    return &report;
}

namespace {

// The highest content item a template prints (its item rows reference disc_cont_20, say);
// 0 for a template without items.
int contentItemRows(const Report& report) {
    static const QRegularExpression itemField(
        QStringLiteral("disc_(?:qntd|cont|valor|peso)_(\\d+)"));
    int rows = 0;
    if (!report.reportTemplate())
        return 0;
    for (const ReportObject* object : report.reportTemplate()->objects()) {
        for (const QString& line : object->lines()) {
            for (const QRegularExpressionMatch& match : itemField.globalMatch(line))
                rows = std::max(rows, match.captured(1).toInt());
        }
    }
    return rows;
}

// The highest content item the current record fills.
int lastFilledItem(const SdfDataSet& data) {
    for (int n = 35; n >= 1; --n) {
        const QString suffix = QString::number(n);
        for (const char* field : {"disc_qntd_", "disc_cont_", "disc_valor_", "disc_peso_"})
            if (!data.fieldByName(QLatin1String(field) + suffix).trimmed().isEmpty())
                return n;
    }
    return 0;
}

} // namespace

// A content declaration must list every item it declares, or its totals would count items that
// are not on the paper: a record with more items than the template has rows is refused before
// anything prints.
bool PrintDispatcher::contentItemsFit(Report& report) {
    const int rows = contentItemRows(report);
    if (rows == 0)
        return true;
    SdfDataSet& data = components_.dataSet();
    int record = 1;
    for (data.first(); !data.eof(); data.next(), ++record) {
        const int items = lastFilledItem(data);
        if (items <= rows)
            continue;
        data.first();
        endJobWithError(
            QStringLiteral("O Registro %1 Declara %2 Itens De Conteúdo, Mas O Modelo %3 Só Tem "
                           "Lugar Para %4. Nada Foi Impresso: Divida Os Itens Em Mais De Uma "
                           "Declaração Ou Use Um Modelo Com Mais Linhas.")
                .arg(record)
                .arg(items)
                .arg(QFileInfo(report.reportTemplate()->fileName).fileName())
                .arg(rows));
        return false;
    }
    data.first();
    return true;
}

void PrintDispatcher::setDateObjects(const LayoutRow& row, Report& report) const {
    const auto setVisible = [&report](const char* name, bool visible) {
        if (ReportObject* object = report.findObject(QString::fromLatin1(name)))
            object->setVisible(visible);
    };
    switch (row.dateObjects) {
    case DateObjects::Untouched:
        break;
    case DateObjects::FollowImprimeDataHideAR:
        setVisible("txtDataAR", false);
        [[fallthrough]];
    case DateObjects::FollowImprimeData:
        setVisible("txtData", job_.labels.printDate);
        break;
    case DateObjects::AlwaysVisible:
        setVisible("txtData", true);
        break;
    }
}

void PrintDispatcher::applyOrientation(Report& report) {
    const auto orientation =
        job_.printers.thermalOrientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    printerLayer().setOrientation(orientation);
    // Only matters where the engine has no real printer; a printer's own paper stays in force.
    report.setPaper(Report::customPaper, 800, 2000, orientation);
    report.setRebuildable(true);
}

bool PrintDispatcher::destinationIsPdf(const LayoutRow& row) const {
    const bool thermal = isThermal(row.output) && !row.pdfOnLaserSelection;
    return (thermal ? job_.printers.thermal : job_.printers.laser) == SaveToPdfSelection;
}

void PrintDispatcher::selectReportPrinter(Report& report, const QString& printerName) {
    // An entry that is not installed gives -1: the engine keeps a printer of its own choice.
    report.selectPrinter(0, reportPrinter().printerNames().indexOf(printerName));
}

void PrintDispatcher::writePdf(const LayoutRow& row, Report& report, bool encerrarAoFinal) {
    report.setOutputResolution(0);
    if (row.pdfPrinter == PdfPrinter::FirstInList)
        report.selectPrinter(0, 0);
    else
        selectReportPrinter(report, pdfEntryName(row.pdfPrinter));
    if (row.pdfPaperWidth > 0)
        report.setPaper(Report::customPaper, row.pdfPaperWidth, row.pdfPaperHeight,
                        QPageLayout::Portrait);
    // Always an absolute path: the file is named to the user and opened by other programs.
    const QString folder = pdfOutputFolder(job_.printers.pdfFolder);
    if (!QDir().mkpath(folder)) {
        endJobWithError(QStringLiteral("Não foi possível criar a pasta dos arquivos PDF %1: %2")
                            .arg(QDir::toNativeSeparators(folder), folderErrorReason(folder)));
        return;
    }
    const QString wanted = pdfFilePath(folder, QString::fromUtf8(row.prefix), clock().now());
    if (row.pdfCaption) {
        wait().setCaption(QStringLiteral("Aguarde, Criando Arquivo PDF..."));
        QCoreApplication::processEvents();
    }
    // Written under a hidden name and moved into place only whole: another job writing the same
    // name in the same second never meets a half file, and neither replaces the other's.
    const QString temporary = hiddenTemporaryNameFor(wanted);
    const auto dropTemporary = qScopeGuard([&temporary] { QFile::remove(temporary); });
    // Each page goes into the file as soon as it is built, so memory does not grow with the
    // number of labels.
    if (!report.prepareAndExportToPdf(temporary)) {
        wait().closeWindow();
        showMessage(QStringLiteral("Atenção:"),
                    custody_.withKeptFileNote(QStringLiteral("O PDF Não Pôde Ser Preparado: ") +
                                              report.errorString()),
                    MessageIcon::Information);
        return;
    }
    if (!isWholePdf(temporary))
        throw ReportError(QStringLiteral("O arquivo PDF %1 não foi gravado por inteiro (o disco "
                                         "pode estar cheio).")
                              .arg(QDir::toNativeSeparators(wanted)));
    int moveError = 0;
    const std::optional<QString> placed = moveToFreeName(temporary, wanted, &moveError);
    if (!placed)
        throw ReportError(QStringLiteral("O arquivo PDF %1 não pôde ser gravado: %2")
                              .arg(QDir::toNativeSeparators(wanted), systemErrorText(moveError)));
    const QString& fileName = *placed;
    custody_.recordsOutput();
    logJob(QStringLiteral("PDF gravado em ") + logValue(QDir::toNativeSeparators(fileName)));
    if (hooks_.pdfWritten)
        hooks_.pdfWritten(fileName);
    reportSheetJob(report, fileName);
    if (job_.printers.openPdf)
        osActions().openDocument(fileName);
    if (encerrarAoFinal) {
        terminate();
        return;
    }
    if (row.pdfCaption)
        wait().setCaption(QStringLiteral("Aguarde..."));
    wait().closeWindow();
}

void PrintDispatcher::setUpPrinter(const LayoutRow& row, Report& report) {
    if (row.printerSetup == PrinterSetup::AtmLandscape ||
        row.printerSetup == PrinterSetup::TurnedLabel) {
        // The AR card is printed across the label.
        printerLayer().setOrientation(QPageLayout::Landscape);
        report.setPaper(Report::customPaper, 1000, 1500, QPageLayout::Landscape);
    }
    if (row.printerSetup == PrinterSetup::AtmLandscape) {
        // The ATM form takes its margins as they are.
        const MarginSettings& margins = job_.laserMargins;
        report.setMargins(false, margins.left, margins.top, margins.right, margins.bottom);
        return;
    }
    const MarginSection section = isThermal(row.output) ? row.margins : MarginSection::MargemLaser;
    if (!row.marginsBeforePdf)
        applyPageMargins(report, pageMargins(job_, section));
    if (row.printerSetup == PrinterSetup::AtmLeftShift && job_.thermalMargins.active)
        report.setLeftPosition(50);
}

void PrintDispatcher::printOrPreview(const LayoutRow& row, Report& report) {
    const bool thermal = isThermal(row.output);
    const QString& printer = thermal ? job_.printers.thermal : job_.printers.laser;
    logJob(QStringLiteral("Impressora: ") + logValue(printer));
    selectReportPrinter(report, printer);
    report.setOutputResolution(outputResolutionOf(printer));
    setUpPrinter(row, report);
    BatchPrinter batches(components_, job_, wait(), [this](const BatchPrinter& printed) {
        settleBatchRecords(printed);
        return custody_.keptFileNote();
    });
    switch (row.output) {
    case OutputProcedure::ThermalBatches:
    case OutputProcedure::LaserBatches:
        if (row.output == OutputProcedure::ThermalBatches)
            batches.ImprimirLotesZebra(report.name());
        else
            batches.ImprimirLotesLaser(report.name());
        settleBatchRecords(batches);
        if (batches.previewFailed() && !batches.printedAny())
            showPreviewFailure(report);
        return;
    case OutputProcedure::ThermalSingle:
    case OutputProcedure::LaserSingle: {
        const bool direct = thermal ? job_.printers.thermalDirect : job_.printers.laserDirect;
        if (direct) {
            if (report.prepareAndPrint(0))
                custody_.recordsOutput();
            return;
        }
        wait().closeWindow();
        switch (showPreview(report)) {
        case PreviewOutcome::Printed:
            custody_.recordsOutput();
            break;
        case PreviewOutcome::ClosedWithoutPrinting:
            // The clerk let the pages go: the records stay in the data file.
            break;
        case PreviewOutcome::NotPrepared:
            showPreviewFailure(report);
            break;
        }
        return;
    }
    case OutputProcedure::None:
        return;
    }
}

void PrintDispatcher::settleBatchRecords(const BatchPrinter& batches) {
    custody_.jobsSpooled(printerLayer().takeSpooledJobs());
    custody_.recordsPrinted(batches.printedRecords(), batches.printedCount(),
                            batches.recordCount());
}

void PrintDispatcher::showPreviewFailure(const Report& report) {
    showMessage(
        QStringLiteral("Atenção:"),
        custody_.withKeptFileNote(QStringLiteral("A Visualização Não Pôde Ser Preparada: ") +
                                  report.errorString()),
        MessageIcon::Information);
}

} // namespace klb
