#include "PrintDispatcher.h"

#include "BatchPrinter.h"
#include "DuplicateGuard.h"
#include "PageMargins.h"
#include "PdfFileName.h"
#include "PrintSettings.h"
#include "ReportComponents.h"
#include "intake/DataFileReader.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileErrorText.h"
#include "platform/JobLog.h"
#include "platform/OsActions.h"
#include "platform/PrinterLayer.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "platform/WaitWindow.h"
#include "report/ReportError.h"
#include "report/ReportPrinter.h"
#include "settings/SettingsModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace klb {

namespace {

// Line break inside the system's messages.
constexpr QLatin1Char lineBreak('\n');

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

QString readerFailureText(const QString& readerMessage) {
    return readerMessage + lineBreak +
           QStringLiteral("Reveja As Opções E Faça O Download Novamente.") + lineBreak +
           QStringLiteral("Se Permanecer Com Dúvidas, Entre em contato com o Suporte Tarvos");
}

QString missingIntermediateFileText() {
    return QStringLiteral("Por Motivos Diversos, Não Foi Possivel Criar O Arquivo ImpKlb Utilizado "
                          "Pelo Sistema. Reveja As Permissões De Pasta No Diretório De Instalação "
                          "Do KLB (") +
           QDir::toNativeSeparators(programFolder()) + QStringLiteral(") E Tente Novamente.") +
           lineBreak +
           QStringLiteral("Em Caso De Maiores Dúvidas Ou O Erro Persistir Após Correção Das "
                          "Permissões, ") +
           QStringLiteral("Entre Em Contato Com O Suporte Da Tarvos");
}

const QString unconfiguredPrintersText = QStringLiteral(
    "Você Não Tem As Impressoras Configuradas Corretamente, Isso Pode Causar Um Erro No Momento "
    "Da Impressão/Visualização. Deseja Continuar Assim Mesmo?");

const QString unknownLayoutText =
    QStringLiteral("Modelo De Relatório Não Localizado, Atualize O KLB, E Se O Erro Persistir, "
                   "Entre Em Contato Com A Tarvos");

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
    showError(text);
}

bool PrintDispatcher::confirmUnconfiguredPrinters() {
    if (!job_.printers.thermal.trimmed().isEmpty() && !job_.printers.laser.trimmed().isEmpty())
        return true;
    return askSimCancelar(QStringLiteral("Confirme:"), unconfiguredPrintersText, MessageIcon::None);
}

bool PrintDispatcher::convert(const QString& arquivo, int tipoForcado) {
    components_.dataSet().close();
    const ReadResult result = LerArquivo(arquivo, runFlags().bulkPrint, tipoForcado, wait(), job_);
    if (!result.success) {
        showMessage(QStringLiteral("Atenção:"), readerFailureText(result.message),
                    MessageIcon::Information);
        return false;
    }
    if (!QFile::exists(intermediateFilePath())) {
        showMessage(QStringLiteral("Atenção:"), missingIntermediateFileText(),
                    MessageIcon::Information);
        return false;
    }
    // A data file is consumed once its records are safely in ImpKlb.csv.
    QFile::remove(arquivo);
    return true;
}

void PrintDispatcher::imprimir(const QString& arquivo, int tipoForcado, bool encerrarAoFinal) {
    WaitWindow& window = wait();
    if (arquivo.isEmpty() || running_)
        return;
    running_ = true;
    const auto done = qScopeGuard([this] { running_ = false; });
    logJob(QStringLiteral("Trabalho: arquivo ") + QDir::toNativeSeparators(arquivo));
    job_ = settings_.current();
    if (!passDuplicateGuard(arquivo, settings_))
        return;
    if (!confirmUnconfiguredPrinters())
        return;
    if (!convert(arquivo, tipoForcado))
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
    }
    if (job_.printers.laser == SaveToPdfSelection)
        QDir().mkdir(pdfOutputFolder(job_.printers.pdfFolder));
    window.showWindow();
    runJob(code, encerrarAoFinal);
}

void PrintDispatcher::runJob(int code, bool encerrarAoFinal) {
    const LayoutRow* row = layoutRow(code);
    if (!row) {
        endJobWithError(unknownLayoutText);
        terminate();
        return;
    }
    try {
        if (runLayout(*row, encerrarAoFinal) == Outcome::Ended)
            return;
    } catch (const std::exception& error) {
        // Errors of the engine and the printer layer end the job with their own text.
        endJobWithError(QString::fromUtf8(error.what()));
        return;
    }
    wait().closeWindow();
    QFile::remove(intermediateFilePath());
    logJob(QStringLiteral("Trabalho concluído"));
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
        showMessage(failure->caption, failure->text,
                    failure->errorIcon ? MessageIcon::Error : MessageIcon::None);
        return Outcome::Ended;
    }
    if (row.prepMoment == PrepMoment::BeforeTemplate && !prepareBarcodes(row, size))
        return Outcome::Ended;
    Report* report = loadTemplate(row, size);
    if (!report)
        return Outcome::Ended;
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
    return Outcome::Continue;
}

bool PrintDispatcher::holds(unsigned when, LabelSize size) const {
    using namespace conditions;
    const LabelOptions& labels = job_.labels;
    const SdfDataSet& data = components_.dataSet();
    const auto test = [when](Condition condition) { return (when & condition) != 0; };
    if (test(SmallLabel) && !(size.height < 13))
        return false;
    if (test(LargeLabel) && !(size.height >= 13))
        return false;
    if (test(NewModels) && !(labels.newModel || labels.newModel2))
        return false;
    if (test(OnlyNovosModelos) && !(labels.newModel && !labels.newModel2))
        return false;
    if (test(OnlyNovosModelos2) && !(labels.newModel2 && !labels.newModel))
        return false;
    if (test(MercadoLivre) && data.fieldByName(QStringLiteral("mlivre")) != u"1")
        return false;
    if (test(TwoLetterSigla) && data.fieldByName(QStringLiteral("sigla_AD")).size() != 2)
        return false;
    if (test(Declaration4Up) && !labels.declarationBesideLabel)
        return false;
    if (test(DanfeWithoutItems) && !labels.danfeWithoutItems)
        return false;
    return true;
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
    const TemplateChoice* chosen = nullptr;
    for (const TemplateChoice& choice : row.templates) {
        if (row.resolveFirstTemplate && &choice == &row.templates.front() &&
            !resolveTemplate(row, QString::fromLatin1(choice.file)))
            return nullptr;
        if (holds(choice.when, size))
            chosen = &choice;
    }
    if (!chosen)
        return nullptr;
    const std::optional<QString> path = resolveTemplate(row, QString::fromLatin1(chosen->file));
    if (!path)
        return nullptr;
    Report& report = components_.report(chosen->component);
    report.loadFromFile(*path);
    return &report;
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
    if (!report.prepareReport()) {
        wait().closeWindow();
        return;
    }
    // Always an absolute path: the file is named to the user and opened by other programs.
    const QString folder = pdfOutputFolder(job_.printers.pdfFolder);
    if (!QDir().mkpath(folder)) {
        endJobWithError(QStringLiteral("Não foi possível criar a pasta dos arquivos PDF %1: %2")
                            .arg(QDir::toNativeSeparators(folder), folderErrorReason(folder)));
        return;
    }
    const QString fileName = pdfFilePath(folder, QString::fromUtf8(row.prefix), clock().now());
    if (row.pdfCaption) {
        wait().setCaption(QStringLiteral("Aguarde, Criando Arquivo PDF..."));
        QCoreApplication::processEvents();
    }
    report.exportToPdf(fileName);
    logJob(QStringLiteral("PDF gravado em ") + QDir::toNativeSeparators(fileName));
    if (hooks_.pdfWritten)
        hooks_.pdfWritten(fileName);
    if (job_.printers.openPdf)
        osActions().openDocument(fileName);
    if (encerrarAoFinal) {
        QFile::remove(intermediateFilePath());
        terminate();
        return;
    }
    if (row.pdfCaption)
        wait().setCaption(QStringLiteral("Aguarde..."));
    wait().closeWindow();
}

void PrintDispatcher::setUpPrinter(const LayoutRow& row, Report& report) {
    if (row.printerSetup == PrinterSetup::AtmLandscape) {
        // The ATM AR form is printed across the label; its margins are taken as they are.
        const MarginSettings& margins = job_.laserMargins;
        printerLayer().setOrientation(QPageLayout::Landscape);
        report.setPaper(Report::customPaper, 1000, 1500, QPageLayout::Landscape);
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
    logJob(QStringLiteral("Impressora: ") + printer);
    selectReportPrinter(report, printer);
    report.setOutputResolution(outputResolutionOf(printer));
    setUpPrinter(row, report);
    BatchPrinter batches(components_, job_, wait());
    switch (row.output) {
    case OutputProcedure::ThermalBatches:
        batches.ImprimirLotesZebra(report.name());
        return;
    case OutputProcedure::LaserBatches:
        batches.ImprimirLotesLaser(report.name());
        return;
    case OutputProcedure::ThermalSingle:
    case OutputProcedure::LaserSingle: {
        const bool direct = thermal ? job_.printers.thermalDirect : job_.printers.laserDirect;
        if (direct) {
            if (report.prepareReport())
                report.printPreparedReport({}, 0);
        } else {
            wait().closeWindow();
            report.showReport();
        }
        return;
    }
    case OutputProcedure::None:
        return;
    }
}

} // namespace klb
