// The layout audit: prints every template through the running station (main window, print
// dispatcher, fill handlers, report engine) for every option set that changes what the
// handlers draw, with records at the length limits of the printed documents, and checks every
// prepared page against the rules of AuditRules.cpp.
//   klb_audit <source folder> [--only <template regex>] [--warnings] [--samples] [--rules]
// The source folder gives assets/relatorios and assets/img; the station runs in a temporary
// program folder with fake printers of the papers the layout rows print on (thermal 10x15 and
// 10x10 labels at 203 dpi, Letter on the laser). Exit status 1 when a failure is not a known
// exception (KnownExceptions.cpp). --samples prints the station's own test prints as they are,
// without the worst-case records: what a shipper sees on the first test print must fit.
#include "AuditRules.h"
#include "KnownExceptions.h"
#include "WorstCaseRecords.h"

#include "app/CommandLine.h"
#include "app/InstalledPrinters.h"
#include "app/Station.h"
#include "app/TFrmPrincipal.h"
#include "app/TfrmFuncoes.h"
#include "fakes/FakePrinterLayer.h"
#include "fakes/FixedClock.h"
#include "fakes/RecordingDialogs.h"
#include "fakes/RecordingOsActions.h"
#include "maintenance/TestFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "print/LayoutTable.h"
#include "report/Report.h"
#include "settings/ConfigStore.h"
#include "settings/PasswordStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include <cstdio>
#include <map>
#include <memory>
#include <set>

using namespace klb;
using namespace klb::audit;

namespace {

constexpr double unitsPerMm = 96.0 / 25.4;

const QString Thermal10x15 = QStringLiteral("Zebra 10x15");
const QString Thermal10x10 = QStringLiteral("Zebra 10x10");
const QString LaserLetter = QStringLiteral("Laser Carta");

const QList<FakePrinterLayer::Printer> printerList = {
    {LaserLetter, 600, {5100, 6600}},
    {Thermal10x15, 203, {799, 1199}},
    {Thermal10x10, 203, {799, 799}},
};

// The model settings of the print tab that reach a template.
enum class Models { None, Novos, Novos2, Both };

QString modelsName(Models models) {
    switch (models) {
    case Models::None:
        return QStringLiteral("old models");
    case Models::Novos:
        return QStringLiteral("NovosModelos");
    case Models::Novos2:
        return QStringLiteral("NovosModelos2");
    case Models::Both:
        return QStringLiteral("NovosModelos+NovosModelos2");
    }
    return {};
}

struct TemplateJob {
    const char* file; // without ".lrf"
    int code;
    std::vector<Models> models; // the settings that reach it (the first for "options off")
    bool smallLabel = false;    // only a 10x10 printer reaches it
    bool mercadoLivre = false;
    bool twoLetterSigla = false;
    bool declarationBeside = false; // chkDecContInt4Folha
    bool danfeWithoutItems = false; // chkNaoItensDanfe
};

const std::vector<Models> stationDefault = {Models::Novos};
const std::vector<Models> anyModels = {Models::Novos, Models::None};

// Every template with the layout code and settings that reach it.
std::vector<TemplateJob> templateJobs() {
    using enum Models;
    return {
        {"Zebra", 1, {None}, true},
        {"Ect10x10R2", 1, {Novos, Novos2, Both}, true},
        {"ZebraMercadoLivre", 1, {Novos}, true, true},
        {"ZebraLogo", 1, {Both, None}},
        {"Ect10x15R2", 1, {Novos}},
        {"Ect10x15M2R2", 1, {Novos2}},
        {"ZebraMercadoEnvios", 1, stationDefault, false, true},
        {"ARDigital3Digitos", 2, anyModels},
        {"ARDigital2Digitos", 2, anyModels, false, false, true},
        {"ARIntegrado", 3, anyModels},
        {"Lumo", 4, anyModels},
        {"AR", 5, anyModels},
        {"ARDigitalCompacto3Digitos", 6, anyModels},
        {"ARDigitalCompacto2Digitos", 6, anyModels, false, false, true},
        {"ARCompacto", 7, anyModels},
        {"ARDigitalIntegrado3Digitos", 8, anyModels},
        {"ARDigitalIntegrado2Digitos", 8, anyModels, false, false, true},
        {"ECT4Folha", 9, {Both, None}},
        {"Ect4xFolhaR2", 9, {Novos}},
        {"ECT4xFolhaM2R2", 9, {Novos2}},
        {"ECT4FolhaMercadoLivre", 9, stationDefault, false, true},
        {"ECT6Folha", 10, {None}},
        {"ECT6FolhaM2R2", 10, {Novos, Novos2, Both}},
        {"Lumo4Folha", 11, anyModels},
        {"Lumo6Folha", 12, anyModels},
        {"CartaRegistrada6xFolha", 13, anyModels},
        {"DeclaracaoConteudo_v2", 14, anyModels},
        {"EctCttCarta", 15, anyModels},
        {"EctCtd4xFolha", 15, anyModels, false, false, false, true},
        {"DeclaracaoConteudo15", 16, anyModels},
        {"DeclaracaoConteudoZebra", 17, anyModels},
        {"EctCtt10x15", 18, anyModels},
        {"ZebraMercadoEnviosConteudos", 18, anyModels, false, true},
        {"ARCompacto10x15", 20, anyModels},
        {"LumoATM", 21, anyModels},
        {"ZebraLogoATM", 22, anyModels},
        {"ZebraLogoNovoModeloATM", 23, anyModels},
        {"DeclaracaoConteudoIntegrado4Folha", 24, anyModels},
        {"DeclaracaoConteudoIntegradoMercadoLivre", 25, anyModels},
        {"EnderecamentoZebra", 28, anyModels},
        {"Enderecamento4Folha", 29, anyModels},
        {"Enderecamento6Folha", 30, anyModels},
        {"EntregaVizinhoZebraR2", 31, anyModels},
        {"EntregaVizinho4Folha", 32, anyModels},
        {"EntregaVizinho6Folha", 33, anyModels},
        {"Ect10x15", 34, anyModels},
        {"Ect4xFolha", 35, anyModels},
        {"CartaRegistradaEtiqueta", 36, anyModels},
        {"CartaRegistrada4xFolha", 37, anyModels},
        {"MiniDanfe10x10", 38, anyModels, true},
        {"MiniDanfeItens10x15", 38, anyModels},
        {"MiniDanfe10x15", 38, anyModels, false, false, false, false, true},
        {"MiniDanfeItens4xFolha", 39, anyModels},
        {"MiniDanfe4xFolha", 39, anyModels, false, false, false, false, true},
        {"MiniDanfe6xFolha", 40, anyModels},
        {"MiniDanfeIntegrado10x10", 41, anyModels, true},
        {"MiniDanfeIntegradoItens10x15", 41, anyModels},
        {"MiniDanfeIntegrado10x15", 41, anyModels, false, false, false, false, true},
        {"MiniDanfeIntegradoItens4xFolha", 42, anyModels},
        {"MiniDanfeIntegrado4xFolha", 42, anyModels, false, false, false, false, true},
        {"MiniDanfeIntegrado6xFolha", 43, anyModels},
        {"ARe3xFolhaIntegrado", 44, anyModels},
        {"ARe3xFolha", 45, anyModels},
        {"EctCttCarta15", 46, anyModels},
        {"ARCompacto10x15", 47, anyModels},
        {"AREletronico10x15", 48, anyModels},
    };
}

// The option sets that change what the handlers draw. "all on" is the print tab's defaults
// plus everything that adds an object: contract, neighbour delivery, date, weight, agent,
// numbering, the invoice barcode, indicia (Chancela) and the customer's logo.
struct Variant {
    const char* name;
    bool contract;
    bool neighbour;
    bool thirdCopy;
    bool optionsOn;
};

const Variant variants[] = {
    {"contract, neighbour, all options on", true, true, false, true},
    {"no contract, neighbour, all options on", false, true, false, true},
    {"3rd copy, all options on", true, true, true, true},
    {"options off, no logo", true, false, false, false},
};

bool hasThirdCopy(int code) {
    return code == 1 || code == 4 || code == 9 || code == 10 || code == 11 || code == 12;
}

Family familyOf(const QString& name) {
    if (name.startsWith(QLatin1String("AR")))
        return Family::ReturnCard;
    if (name.contains(QLatin1String("Danfe")))
        return name.contains(QLatin1String("Integrado")) ? Family::Integrated : Family::Danfe;
    if (name.startsWith(QLatin1String("EctCt")) || name.contains(QLatin1String("Conteudos")) ||
        name.startsWith(QLatin1String("DeclaracaoConteudoIntegrado")))
        return Family::Integrated;
    if (name.startsWith(QLatin1String("Declaracao")))
        return Family::Declaration;
    if (name.startsWith(QLatin1String("Lumo")) || name.startsWith(QLatin1String("Endereca")) ||
        name.startsWith(QLatin1String("EntregaVizinho")))
        return Family::Carrier;
    return Family::Label;
}

// The label cells of a page as the engine lays them out (template margins; the audit runs with
// the margin sections off). Forms are judged against the sheet.
std::vector<QRectF> cellsOf(const ReportTemplate& t, const QSizeF& page, Family family) {
    const PageSetup& setup = t.page;
    const bool labels = family != Family::ReturnCard && family != Family::Declaration;
    const QRectF paper(QPointF(0, 0), page);
    if (!labels)
        return {paper};
    QRectF body = paper.marginsRemoved(QMarginsF(setup.marginLeftMm, setup.marginTopMm,
                                                 setup.marginRightMm, setup.marginBottomMm) *
                                       unitsPerMm);
    const Band* master = t.band(BandKind::MasterData);
    const int columns = qMax(1, setup.columns);
    int rows = setup.rows;
    double cellHeight = 0;
    if (rows > 0) {
        cellHeight = (body.height() - (rows - 1) * setup.rowGap) / rows;
    } else {
        cellHeight = master && master->height > 0 ? master->height : body.height();
        rows = qMax(1, int((body.height() + 0.01) / cellHeight));
    }
    const double cellWidth = (body.width() - (columns - 1) * setup.columnGap) / columns;
    std::vector<QRectF> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            cells.emplace_back(body.left() + c * (cellWidth + setup.columnGap),
                               body.top() + r * (cellHeight + setup.rowGap), cellWidth, cellHeight);
    return cells;
}

QHash<QString, MemoStyle> memoStylesOf(const Report& report) {
    QHash<QString, MemoStyle> styles;
    for (const ReportObject* object : report.objects()) {
        if (object->kind() != ObjectKind::Memo || object->name().isEmpty())
            continue;
        const bool fill = object->fillColor().isValid() && object->fillColor().alpha() > 0;
        styles.insert(object->name(), {object->alignment(), fill || object->frame() != FrameNone});
    }
    return styles;
}

int contentItemRows(const char* templateName);

class Audit {
public:
    Audit(const QString& programFolder, const QString& pdfFolder, bool worstCase)
        : printers_(printerList), pdfFolder_(pdfFolder), worstCase_(worstCase) {
        config::setSecretKeyFolder(keys_.path());
        setInstalledPrinterSource([this] { return printers_.printers(); });
        setPrinterLayer(&printers_);
        config::writeValue("URLs", "Downloads", "http://127.0.0.1:9/");
        config::writeValue("Impressora", "PrtZebra", Thermal10x15);
        config::writeValue("Impressora", "PrtLaser", LaserLetter);
        config::writeFlag("Impressora", "ImpZebra", true);
        config::writeFlag("Impressora", "ImpLaser", true);
        config::writeFlag("Impressao", "OpenPDF", false);
        station_ = std::make_unique<Station>(window_);
        CommandLine offline;
        offline.offlineMode = true;
        window_.FormCreate(offline);
        for (int i = 0; i < ComponentCount; ++i)
            station_->components().report(Component(i)).setTraceEnabled(true);
        Q_UNUSED(programFolder);
    }
    ~Audit() {
        station_.reset();
        destroyFrmFuncoes();
        setPrinterLayer(nullptr);
        setInstalledPrinterSource({});
        config::setSecretKeyFolder({});
    }

    std::vector<Finding> run(const TemplateJob& job, const Variant& variant, Models models) {
        const QString optionSet = QStringLiteral("code %1, %2, %3")
                                      .arg(job.code)
                                      .arg(modelsName(models), QString::fromLatin1(variant.name));
        const QString templateName = QString::fromLatin1(job.file);
        setUp(job, variant, models);
        const int code = variant.thirdCopy ? job.code + 100 : job.code;
        GeraArquivoTeste(code, variant.neighbour ? 1 : 0);
        rewriteTestFile(job, variant);
        const qsizetype messagesBefore = dialogs_.texts().size();
        window_.imprimir(testFilePath(), job.code, false);

        std::vector<Finding> findings;
        const auto problem = [&](const QString& detail) {
            findings.push_back({QStringLiteral("outside-paper"), Severity::Failure, templateName,
                                optionSet, QStringLiteral("(job)"), detail});
            return findings;
        };
        for (const QString& message : dialogs_.texts().mid(messagesBefore))
            problem(QStringLiteral("the station said: ") + message.left(120));
        if (printers_.calls.isEmpty())
            return problem(QStringLiteral("the job printed nothing"));
        const FakePrinterLayer::PrintCall& call = printers_.calls.last();
        const Report* report = printedReport(call.documentName, templateName);
        if (!report)
            return problem(QStringLiteral("the job did not print %1.lrf").arg(templateName));

        PageContext context;
        context.templateName = templateName;
        context.optionSet = optionSet;
        context.family = familyOf(templateName);
        context.laserPaper = call.printerName == LaserLetter;
        context.paper = paperOf(call);
        const QSizeF pageSize = report->preparedPages().pageSize();
        context.cells = cellsOf(*report->reportTemplate(), pageSize, context.family);
        context.memoStyles = memoStylesOf(*report);
        // The third copies' service codes have no name in the catalogue.
        context.serviceNamesKnown = !variant.thirdCopy;

        QStringList names;
        for (const ReportObject* object : report->objects())
            names << object->name();
        const LayoutRow* row = layoutRow(job.code);
        const bool prepares = row && row->prep.has_value() &&
                              (row->prepWhen == conditions::Always || models != Models::None);
        for (Finding& f : checkTemplate(names, prepares, context))
            findings.push_back(std::move(f));
        for (const TracedPage& page : report->trace().pages)
            for (Finding& f : checkPage(page, context))
                findings.push_back(std::move(f));
        return findings;
    }

private:
    // The paper the printer holds, turned the way the job prints on it.
    QSizeF paperOf(const FakePrinterLayer::PrintCall& call) const {
        for (const FakePrinterLayer::Printer& printer : printerList)
            if (printer.name == call.printerName) {
                QSizeF size(printer.paperPixels.width() * 96.0 / printer.dpi,
                            printer.paperPixels.height() * 96.0 / printer.dpi);
                if (call.layout.orientation() == QPageLayout::Landscape)
                    size.transpose();
                return size;
            }
        return call.layout.fullRectPoints().size() * (96.0 / 72.0);
    }

    // The component that printed the job, when it holds the template the job is meant for.
    const Report* printedReport(const QString& component, const QString& templateName) const {
        for (int i = 0; i < ComponentCount; ++i) {
            const Report& report = station_->components().report(Component(i));
            if (report.name() == component && report.isLoaded() &&
                QFileInfo(report.reportTemplate()->fileName).completeBaseName() == templateName)
                return &report;
        }
        return nullptr;
    }

    void check(const char* name, bool on) {
        window_.control<QCheckBox>(QString::fromLatin1(name))->setChecked(on);
    }

    void select(const char* list, const QString& name) {
        auto* combo = window_.control<QComboBox>(QString::fromLatin1(list));
        if (combo->findText(name) < 0)
            combo->addItem(name);
        combo->setCurrentIndex(combo->findText(name));
    }

    void setUp(const TemplateJob& job, const Variant& variant, Models models) {
        window_.settings().change([&](Settings& s) {
            s.labels.newModel = models == Models::Novos || models == Models::Both;
            s.labels.newModel2 = models == Models::Novos2 || models == Models::Both;
            s.labels.declarationBesideLabel = job.declarationBeside;
            s.labels.printDate = s.labels.printWeight = variant.optionsOn;
            s.labels.indicia = variant.optionsOn;
            s.printers.thermalDirect = s.printers.laserDirect = true;
        });
        check("chkNaoItensDanfe", job.danfeWithoutItems);
        check("chkImprimirPostadora", variant.optionsOn);
        check("chkNumerarImpressao", variant.optionsOn);
        check("chkCodBarDecCont", variant.optionsOn);
        check("chkNaoImprimirPodeAbrir", false);
        check("chkImpressoAntes", false);
        select("lst_impzebra", job.smallLabel ? Thermal10x10 : Thermal10x15);
        select("lst_implazer", LaserLetter);
        printers_.calls.clear();
    }

    void rewriteTestFile(const TemplateJob& job, const Variant& variant) {
        QFile file(testFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return;
        QByteArray content = file.readAll();
        file.close();
        content = worstCaseDocument(content, {variant.contract, variant.optionsOn,
                                              std::min(10, contentItemRows(job.file)), worstCase_});
        if (job.mercadoLivre)
            content.replace("</RECORD>", "<mlivre>1</mlivre></RECORD>");
        if (job.twoLetterSigla)
            content.replace("<sigla_AD>QRS</sigla_AD>", "<sigla_AD>QR</sigla_AD>");
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }

    QTemporaryDir keys_;
    ScopedRecordingDialogs dialogs_;
    ScopedRecordingOsActions os_;
    FakePrinterLayer printers_;
    QString pdfFolder_;
    bool worstCase_;
    TFrmPrincipal window_;
    std::unique_ptr<Station> station_;
};

// The content rows a template holds (its highest "disc_..._N"); the station refuses a record
// with more items than that, so the worst case fills exactly the rows there are.
int contentItemRows(const char* templateName) {
    QFile file(programFolder() + QStringLiteral("relatorios/") + QLatin1String(templateName) +
               QStringLiteral(".lrf"));
    if (!file.open(QIODevice::ReadOnly))
        return 10;
    static const QRegularExpression reference(QStringLiteral("disc_[A-Za-z]+_(\\d+)"));
    int rows = 0;
    for (auto it = reference.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
        rows = std::max(rows, it.next().captured(1).toInt());
    return rows > 0 ? rows : 10;
}

bool copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files))
        if (!QFile::copy(entry.filePath(), to + QLatin1Char('/') + entry.fileName()))
            return false;
    return true;
}

void printRules() {
    for (const Rule& rule : rules())
        std::printf("%-17s %s  %s\n", rule.id, rule.severity == Severity::Failure ? "[O]" : "[S]",
                    rule.text);
}

} // namespace

int main(int argc, char** argv) {
    // The rule list needs no station (and no display).
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--rules") == 0) {
            printRules();
            return 0;
        }
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty() || arguments.first().startsWith(QLatin1String("--"))) {
        std::fprintf(stderr,
                     "usage: klb_audit <source folder> [--only <template regex>] [--warnings] "
                     "[--samples] [--rules]\n");
        return 2;
    }
    const QString source = QDir(arguments.first()).absolutePath();
    const qsizetype only = arguments.indexOf(QStringLiteral("--only"));
    const QRegularExpression filter(only > 0 && only + 1 < arguments.size() ? arguments.at(only + 1)
                                                                            : QStringLiteral(".*"));
    const bool showWarnings = arguments.contains(QStringLiteral("--warnings"));
    const bool samples = arguments.contains(QStringLiteral("--samples"));

    QTemporaryDir program;
    if (!copyFolder(source + "/assets/relatorios", program.path() + "/relatorios") ||
        !copyFolder(source + "/assets/img", program.path() + "/img")) {
        std::fprintf(stderr, "cannot copy the templates and pictures of %s\n", qPrintable(source));
        return 2;
    }
    FixedClock fixedClock{QDateTime(QDate(2026, 12, 13), QTime(10, 30, 5))};
    setClock(&fixedClock);
    setProgramFolder(program.path() + "/");

    // One line per rule, template and object; the option sets it happens in are listed.
    struct Line {
        Finding finding;
        QStringList optionSets;
    };
    std::map<QString, Line> found;
    int jobs = 0;
    {
        Audit audit(program.path(), program.path() + "/pdf", !samples);
        for (const TemplateJob& job : templateJobs()) {
            if (!filter.match(QString::fromLatin1(job.file)).hasMatch())
                continue;
            for (const Variant& variant : variants) {
                if (variant.thirdCopy && !hasThirdCopy(job.code))
                    continue;
                const std::vector<Models> models =
                    variant.optionsOn ? job.models : std::vector<Models>{job.models.back()};
                for (Models model : models) {
                    ++jobs;
                    for (const Finding& finding : audit.run(job, variant, model)) {
                        const QString key =
                            QStringLiteral("%1 | %2 | %3")
                                .arg(finding.ruleId, finding.templateName, finding.object);
                        Line& line = found.try_emplace(key, Line{finding, {}}).first->second;
                        if (!line.optionSets.contains(finding.optionSet))
                            line.optionSets << finding.optionSet;
                    }
                }
            }
        }
    }
    setClock(nullptr);

    int failures = 0, excepted = 0, warnings = 0;
    std::set<const KnownException*> used;
    const auto print = [](const char* tag, const QString& key, const Line& line) {
        std::printf("%s %s: %s [%s]\n", tag, qPrintable(key), qPrintable(line.finding.detail),
                    qPrintable(line.optionSets.join(QStringLiteral("; "))));
    };
    for (const auto& [key, line] : found) {
        if (line.finding.severity == Severity::Warning) {
            ++warnings;
            if (showWarnings)
                print("warning ", key, line);
            continue;
        }
        if (const KnownException* exception = exceptionFor(line.finding)) {
            ++excepted;
            used.insert(exception);
            if (showWarnings)
                print("known   ", key, line);
            continue;
        }
        ++failures;
        print("FAIL    ", key, line);
    }
    for (const KnownException& exception : knownExceptions())
        if (!used.count(&exception) && filter.pattern() == QLatin1String(".*"))
            std::printf("note     known exception no longer needed: %s | %s | %s\n",
                        exception.ruleId, exception.templates, exception.objects);
    std::printf("layout audit: %d print jobs, %d failure(s), %d known exception(s), %d "
                "warning(s)\n",
                jobs, failures, excepted, warnings);
    return failures == 0 ? 0 : 1;
}
