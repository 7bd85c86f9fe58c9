// The layout audit: prints every template through the running station (main window, print
// dispatcher, fill handlers, report engine) for every option set that changes what the
// handlers draw, with records at the length limits of the printed documents, and checks every
// prepared page against the rules of AuditRules.cpp.
//   klb_audit <source folder> [--only <template regex>] [--warnings] [--samples | --fields]
//             [--rules]
// The source folder gives assets/relatorios and assets/img; the station runs in a temporary
// program folder with fake printers of the papers the layout rows print on (thermal 10x15 and
// 10x10 labels at 203 dpi, Letter on the laser). Exit status 1 when a failure is not a known
// exception (KnownExceptions.cpp). --samples prints the station's own test prints as they are,
// without the worst-case records: what a shipper sees on the first test print must fit.
// --fields puts each documented field alone at its length limit (one field per record, a few
// rounds per template) on the test prints: every one must print whole. Known exceptions only
// cover the worst-case records, where several fields are at their limits at once. Findings on
// the work list tools/audit/open_findings.txt are reported as open; one that is gone from the
// run while still on the list fails, so the list is kept to what is really left to mend.
// Symbols a combined model prints below their official size (ReducedSymbols.cpp) are listed at
// the end of every run, each with its measure and the official size it does not reach.
#include "tools/audit/AuditRules.h"
#include "tools/audit/KnownExceptions.h"
#include "tools/audit/OpenFindings.h"
#include "tools/audit/ReducedSymbols.h"
#include "tools/audit/TemplateJobs.h"
#include "tools/audit/WorstCaseRecords.h"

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
#include "report/SdfDataSet.h"
#include "settings/ConfigStore.h"
#include "settings/PasswordStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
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
#include <optional>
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

// Which records the audit prints.
enum class Records {
    WorstCase, // every field at its limit at once
    Samples,   // the test prints' own records
    Fields,    // each field alone at its limit
};

class Audit {
public:
    Audit(const QString& programFolder, const QString& pdfFolder, Records records)
        : printers_(printerList), pdfFolder_(pdfFolder), records_(records) {
        klb::setSecretKeyFolder(keys_.path());
        setInstalledPrinterSource([this] { return printers_.printers(); });
        setPrinterLayer(&printers_);
        klb::writeValue("URLs", "Downloads", "http://127.0.0.1:9/");
        klb::writeValue("Impressora", "PrtZebra", Thermal10x15);
        klb::writeValue("Impressora", "PrtLaser", LaserLetter);
        klb::writeFlag("Impressora", "ImpZebra", true);
        klb::writeFlag("Impressora", "ImpLaser", true);
        klb::writeFlag("Impressao", "OpenPDF", false);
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
        klb::setSecretKeyFolder({});
    }

    // The rounds a template needs: one, or those that put every field alone at its limit.
    int rounds(const TemplateJob& job) {
        if (records_ != Records::Fields)
            return 1;
        return fieldAloneRounds(recordCountOf(testFileContent(job.code, 1)));
    }

    std::vector<Finding> run(const TemplateJob& job, const Variant& variant, Models models,
                             int round = 0) {
        QString optionSet = QStringLiteral("code %1, %2, %3")
                                .arg(job.code)
                                .arg(modelsName(models), QString::fromLatin1(variant.name));
        if (records_ == Records::Fields)
            optionSet += QStringLiteral(", fields round %1").arg(round + 1);
        const QString templateName = QString::fromLatin1(job.file);
        setUp(job, variant, models);
        const int code = variant.thirdCopy ? job.code + 100 : job.code;
        GeraArquivoTeste(code, variant.neighbour ? 1 : 0);
        rewriteTestFile(job, variant, round);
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
        for (const TracedPage& page : report->trace().pages) {
            context.records = recordFieldsOf(page);
            context.serviceNames = serviceNamesOf(context.records);
            for (Finding& f : checkPage(page, context))
                findings.push_back(std::move(f));
        }
        return findings;
    }

private:
    // The checked fields of every record the page prints, as the record set holds them.
    std::map<int, std::vector<RecordField>> recordFieldsOf(const TracedPage& page) {
        SdfDataSet& data = station_->components().dataSet();
        std::map<int, std::vector<RecordField>> out;
        if (!data.isOpen())
            return out;
        for (const TracedObject& object : page.objects) {
            if (object.record < 0 || object.record >= data.recordCount() ||
                out.count(object.record))
                continue;
            data.moveTo(object.record);
            std::vector<RecordField>& fields = out[object.record];
            // A field alone at its limit is checked on its own: the sample's other texts repeat
            // each other (sender and addressee, issuer and street) and are the samples' run.
            const QString alone = fieldAtLimit(changes_, object.record);
            for (const QString& name : checkedFields())
                if (records_ != Records::Fields || name == alone)
                    fields.push_back({name, data.fieldByName(name)});
        }
        return out;
    }

    // The catalogue's service name of each record the page prints.
    std::map<int, QString> serviceNamesOf(const std::map<int, std::vector<RecordField>>& records) {
        SdfDataSet& data = station_->components().dataSet();
        std::map<int, QString> out;
        for (const auto& [record, fields] : records) {
            data.moveTo(record);
            out[record] = data.fieldByName(QStringLiteral("ser_dsc"));
        }
        return out;
    }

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

    void rewriteTestFile(const TemplateJob& job, const Variant& variant, int round) {
        QFile file(testFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return;
        QByteArray content = file.readAll();
        file.close();
        RecordChanges changes{variant.contract, variant.optionsOn,
                              std::min(10, contentItemRows(job.file)),
                              records_ == Records::WorstCase};
        if (records_ == Records::Fields) {
            changes.fieldAloneRound = round;
            changes.recordCount = recordCountOf(content);
        }
        content = worstCaseDocument(content, changes);
        changes_ = changes;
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
    Records records_;
    RecordChanges changes_; // of the job being audited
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

// A reduced symbol's measure and the official size: its finding's detail without the reason.
QString reducedMeasure(const Finding& finding) {
    QString detail = finding.detail;
    const QString reason = QStringLiteral(": ") + QString::fromUtf8(finding.reduced->reason);
    if (detail.endsWith(reason))
        detail.chop(reason.size());
    return detail;
}

void printRules() {
    for (const Rule& rule : rules())
        std::printf("%-17s %s  %s\n", rule.id, rule.severity == Severity::Failure ? "[O]" : "[S]",
                    rule.text);
}

// What the command line asks for.
struct Options {
    bool rulesOnly = false;
    QString source;
    QRegularExpression filter{QStringLiteral(".*")};
    bool showWarnings = false;
    Records records = Records::WorstCase;
};

// Parsed before the application exists: the rule list needs no station (and no display).
std::optional<Options> parseOptions(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints every template and checks its pages."));
    parser.addPositionalArgument(QStringLiteral("source"),
                                 QStringLiteral("the source folder (assets/ and tools/audit/)"));
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("audit only the templates whose file matches"),
                                  QStringLiteral("regex"));
    const QCommandLineOption warnings(QStringLiteral("warnings"),
                                      QStringLiteral("list the warnings too"));
    const QCommandLineOption samples(QStringLiteral("samples"),
                                     QStringLiteral("the station's own test prints as they are"));
    const QCommandLineOption fields(QStringLiteral("fields"),
                                    QStringLiteral("each field alone at its length limit"));
    const QCommandLineOption rules(QStringLiteral("rules"), QStringLiteral("list the rules"));
    parser.addOptions({only, warnings, samples, fields, rules});
    const auto usage = [&parser] {
        // Without an application the parser cannot know the program's name.
        std::fprintf(stderr, "%s",
                     qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                          QStringLiteral("klb_audit"))));
        return std::nullopt;
    };
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return usage();
    }
    Options options;
    options.rulesOnly = parser.isSet(rules);
    if (options.rulesOnly)
        return options;
    if (parser.positionalArguments().size() != 1 || (parser.isSet(samples) && parser.isSet(fields)))
        return usage();
    options.source = QDir(parser.positionalArguments().first()).absolutePath();
    if (parser.isSet(only))
        options.filter.setPattern(parser.value(only));
    if (!options.filter.isValid()) {
        std::fprintf(stderr, "--only: %s\n", qPrintable(options.filter.errorString()));
        return std::nullopt;
    }
    options.showWarnings = parser.isSet(warnings);
    options.records = parser.isSet(samples)  ? Records::Samples
                      : parser.isSet(fields) ? Records::Fields
                                             : Records::WorstCase;
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options)
        return 2;
    if (options->rulesOnly) {
        printRules();
        return 0;
    }
    QApplication app(argc, argv);
    const QString source = options->source;
    const QRegularExpression& filter = options->filter;
    const bool showWarnings = options->showWarnings;
    const Records records = options->records;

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
        Audit audit(program.path(), program.path() + "/pdf", records);
        for (const TemplateJob& job : templateJobs()) {
            if (!filter.match(QString::fromLatin1(job.file)).hasMatch())
                continue;
            for (const Variant& variant : variants()) {
                if (variant.thirdCopy && !hasThirdCopy(job.code))
                    continue;
                // Fields alone at their limits: with a contract and every option on.
                if (records == Records::Fields && &variant != &variants().front())
                    continue;
                std::vector<Models> models =
                    variant.optionsOn ? job.models : std::vector<Models>{job.models.back()};
                if (records == Records::Fields)
                    models.resize(1);
                const int rounds = audit.rounds(job);
                for (Models model : models)
                    for (int round = 0; round < rounds; ++round) {
                        ++jobs;
                        for (const Finding& finding : audit.run(job, variant, model, round)) {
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

    const QString recordsName = records == Records::Samples  ? QStringLiteral("samples")
                                : records == Records::Fields ? QStringLiteral("fields")
                                                             : QStringLiteral("worst");
    OpenFindings openFindings =
        OpenFindings::load(source + "/tools/audit/open_findings.txt", recordsName);
    int failures = 0, excepted = 0, warnings = 0, open = 0;
    std::set<const KnownException*> used;
    std::set<const ReducedSymbol*> reducedMet;
    QStringList reducedLines;
    const auto print = [](const char* tag, const QString& key, const Line& line) {
        std::printf("%s %s: %s [%s]\n", tag, qPrintable(key), qPrintable(line.finding.detail),
                    qPrintable(line.optionSets.join(QStringLiteral("; "))));
    };
    for (const auto& [key, line] : found) {
        if (const ReducedSymbol* reduced = line.finding.reduced) {
            reducedMet.insert(reduced);
            reducedLines << QStringLiteral("reduced  %1 | %2 | %3: %4")
                                .arg(QString::fromLatin1(reduced->ruleId),
                                     line.finding.templateName, line.finding.object,
                                     reducedMeasure(line.finding));
            if (showWarnings)
                print("warning ", key, line);
            continue;
        }
        if (line.finding.severity == Severity::Warning) {
            ++warnings;
            if (showWarnings)
                print("warning ", key, line);
            continue;
        }
        // Known exceptions cover several fields at their limits at once, nothing else.
        const KnownException* exception =
            records == Records::WorstCase ? exceptionFor(line.finding) : nullptr;
        if (exception) {
            ++excepted;
            used.insert(exception);
            if (showWarnings)
                print("known   ", key, line);
            continue;
        }
        if (openFindings.covers(key)) {
            ++open;
            print("open    ", key, line);
            std::printf("         written down as: %s\n", qPrintable(openFindings.measure(key)));
            continue;
        }
        ++failures;
        print("FAIL    ", key, line);
    }
    if (filter.pattern() == QLatin1String(".*"))
        for (const QString& key : openFindings.mended()) {
            ++failures;
            std::printf("FAIL     open finding no longer found, take it off "
                        "tools/audit/open_findings.txt: %s | %s\n",
                        qPrintable(recordsName), qPrintable(key));
        }
    for (const KnownException& exception : knownExceptions())
        if (!used.count(&exception) && filter.pattern() == QLatin1String(".*") &&
            records == Records::WorstCase)
            std::printf("note     known exception no longer needed: %s | %s | %s\n",
                        exception.ruleId, exception.templates, exception.objects);
    // Every official size not reached, whatever else was asked for.
    for (const QString& line : reducedLines)
        std::printf("%s\n", qPrintable(line));
    for (const ReducedSymbol& symbol : reducedSymbols())
        if (!reducedMet.count(&symbol) && filter.pattern() == QLatin1String(".*"))
            std::printf("note     reduced symbol not met, take it off "
                        "tools/audit/ReducedSymbols.cpp if its model now reaches the official "
                        "size: %s | %s | %s\n",
                        symbol.ruleId, symbol.templates, symbol.objects);
    std::printf("layout audit: %d print jobs, %d failure(s), %d open finding(s) still to mend, "
                "%d known exception(s), %d reduced symbol(s), %d warning(s)\n",
                jobs, failures, open, excepted, int(reducedLines.size()), warnings);
    return failures == 0 ? 0 : 1;
}
