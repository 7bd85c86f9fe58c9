// Prints every template and every test print of the station to PDF, for the gallery of
// docs/gallery (tools/gallery.sh renders the pages and writes the index).
//   klb_gallery <program folder> <output folder>
// The program folder must hold relatorios/ and img/; it is used as the station's own folder.
// Each document goes to <output folder>/<name>.pdf and gets a line in
// <output folder>/manifest.tsv: name, layout code, options, kind, caption.
//
// The station runs as the program does (main window, Station, creation handler, offline),
// with fake printers. The test prints write their sample file and go through the dispatcher. A
// template that only a printer of a certain size reaches (the 10x10 labels, the ATM labels) is
// printed on a fake printer of that size whose pages are written to PDF instead of paper.
#include "app/CommandLine.h"
#include "app/InstalledPrinters.h"
#include "app/Station.h"
#include "app/TFrmPrincipal.h"
#include "app/TfrmFuncoes.h"
#include "fakes/FakePrinterLayer.h"
#include "fakes/FixedClock.h"
#include "fakes/RecordingDialogs.h"
#include "fakes/RecordingOsActions.h"
#include "maintenance/MaintenanceWindow.h"
#include "maintenance/TestFile.h"
#include "maintenance/TestPrints.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/OsActions.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "print/LayoutTable.h"
#include "print/PrintSettings.h"
#include "settings/ConfigStore.h"
#include "settings/PasswordStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

using namespace klb;

namespace {

const QString Thermal10x15 = QStringLiteral("Zebra 10x15");
const QString Thermal10x10 = QStringLiteral("Zebra 10x10");
const QString Laser = QStringLiteral("Laser A4");

// Fake printers whose jobs land in PDF files of the printer's paper, one file per job.
class PdfCapturingPrinters : public FakePrinterLayer {
public:
    PdfCapturingPrinters()
        : FakePrinterLayer({{Laser, 600, {4961, 7016}},
                            {Thermal10x15, 203, {799, 1199}},
                            {Thermal10x10, 203, {799, 799}}}) {}

    QString folder;

    void print(const ReportPrintJob& request) override {
        FakePrinterLayer::print(request);
        QPdfWriter writer(QStringLiteral("%1/printed-%2.pdf").arg(folder).arg(calls.size()));
        // The station prints on the full page; the writer must not move the origin inside
        // margins of its own.
        QPageLayout layout = request.layout;
        layout.setMinimumMargins({});
        layout.setMargins({});
        writer.setPageLayout(layout);
        writer.setResolution(600);
        QPainter painter(&writer);
        for (int page = 0; page < request.pageCount; ++page) {
            if (page > 0)
                writer.newPage();
            request.paintPage(painter, page);
        }
    }
};

// What a document needs besides its layout code. The defaults are the print tab's: the new
// label model (NovosModelos) on and letters with indicia (Chancela).
struct Options {
    bool NovosModelos = true;
    bool NovosModelos2 = false;
    bool chkDecContInt4Folha = false;
    bool chkNaoItensDanfe = false;
    bool mercadoLivre = false;   // every record gets mlivre "1"
    bool twoLetterSigla = false; // every record gets a sigla_AD of two letters
    bool noContract = false;     // every record without a contract number
    bool neighbour = false;      // the delivery-to-neighbour variant of the test print
    bool thirdCopy = false;      // the "3ra Via" test print
    QString thermal = SaveToPdfSelection;

    QString describe() const {
        QStringList parts;
        if (NovosModelos)
            parts << "NovosModelos";
        if (NovosModelos2)
            parts << "NovosModelos2";
        if (chkDecContInt4Folha)
            parts << "chkDecContInt4Folha";
        if (chkNaoItensDanfe)
            parts << "chkNaoItensDanfe";
        if (mercadoLivre)
            parts << "mlivre=1";
        if (twoLetterSigla)
            parts << "sigla_AD=QR";
        if (noContract)
            parts << "no contract";
        if (neighbour)
            parts << "neighbour delivery";
        if (thirdCopy)
            parts << "3rd copy";
        if (thermal != SaveToPdfSelection)
            parts << "printer " + thermal;
        if (!NovosModelos && !NovosModelos2)
            parts.prepend("old models");
        return parts.join(", ");
    }
};

struct TemplateJob {
    const char* file; // template file name without ".lrf"
    int code;         // 101, 109 and 110: the third copy of codes 1, 9 and 10
    int neighbour;
    Options options;
    const char* variant = nullptr; // suffix of the picture's name for the option variants
};

Options oldModels() {
    return {.NovosModelos = false};
}
Options novos() {
    return {.NovosModelos = true};
}
Options novos2() {
    return {.NovosModelos = false, .NovosModelos2 = true};
}
Options noContract(Options options = {}) {
    options.noContract = true;
    return options;
}
Options printer(const QString& name, Options options = {}) {
    options.thermal = name;
    return options;
}

// Every template with the layout code, variant and options that reach it.
QList<TemplateJob> templateJobs() {
    const Options ml{.mercadoLivre = true};
    const Options sigla2{.twoLetterSigla = true};
    const Options noItems{.chkNaoItensDanfe = true};
    return {
        {"Zebra", 1, 0, printer(Thermal10x10, oldModels())},
        {"Ect10x10R2", 1, 0, printer(Thermal10x10, novos())},
        {"ZebraMercadoLivre", 1, 0,
         printer(Thermal10x10, {.NovosModelos = true, .mercadoLivre = true})},
        {"ZebraLogo", 1, 0, oldModels()},
        {"Ect10x15R2", 1, 0, novos()},
        {"Ect10x15M2R2", 1, 0, novos2()},
        {"Ect10x15R2", 1, 0, noContract(), "sem-contrato"},
        {"Ect10x15R2", 1, 1, {}, "vizinho"},
        {"Ect10x15R2", 101, 0, {}, "3a-via"},
        {"Ect10x15M2R2", 1, 0, noContract(novos2()), "sem-contrato"},
        {"Ect10x10R2", 1, 0, printer(Thermal10x10, noContract()), "sem-contrato"},
        {"ZebraMercadoEnvios", 1, 0, ml},
        {"ARDigital3Digitos", 2, 0, {}},
        {"ARDigital2Digitos", 2, 0, sigla2},
        {"ARIntegrado", 3, 0, {}},
        {"Lumo", 4, 0, {}},
        {"AR", 5, 0, {}},
        {"ARDigitalCompacto3Digitos", 6, 0, {}},
        {"ARDigitalCompacto2Digitos", 6, 0, sigla2},
        {"ARCompacto", 7, 0, {}},
        {"ARDigitalIntegrado3Digitos", 8, 0, {}},
        {"ARDigitalIntegrado2Digitos", 8, 0, sigla2},
        {"ECT4Folha", 9, 0, oldModels()},
        {"Ect4xFolhaR2", 9, 0, novos()},
        {"ECT4xFolhaM2R2", 9, 0, novos2()},
        {"Ect4xFolhaR2", 9, 1, {}, "vizinho"},
        {"Ect4xFolhaR2", 109, 0, {}, "3a-via"},
        {"ECT4xFolhaM2R2", 9, 0, noContract(novos2()), "sem-contrato"},
        {"ECT4FolhaMercadoLivre", 9, 0, ml},
        {"ECT6Folha", 10, 0, oldModels()},
        {"ECT6FolhaM2R2", 10, 0, novos()},
        {"ECT6FolhaM2R2", 10, 0, noContract(), "sem-contrato"},
        {"ECT6FolhaM2R2", 110, 0, {}, "3a-via"},
        {"Lumo4Folha", 11, 0, {}},
        {"Lumo6Folha", 12, 0, {}},
        {"CartaRegistrada6xFolha", 13, 0, {}},
        {"DeclaracaoConteudo_v2", 14, 0, {}},
        {"EctCttCarta", 15, 0, {}},
        {"EctCtd4xFolha", 15, 0, {.chkDecContInt4Folha = true}},
        {"DeclaracaoConteudo15", 16, 0, {}},
        {"DeclaracaoConteudoZebra", 17, 0, {}},
        {"EctCtt10x15", 18, 0, {}},
        {"ZebraMercadoEnviosConteudos", 18, 0, ml},
        {"ARCompacto10x15", 20, 0, printer(Thermal10x15)},
        {"LumoATM", 21, 0, printer(Thermal10x15)},
        {"ZebraLogoATM", 22, 0, printer(Thermal10x15)},
        {"ZebraLogoNovoModeloATM", 23, 0, printer(Thermal10x15)},
        {"DeclaracaoConteudoIntegrado4Folha", 24, 0, {}},
        {"DeclaracaoConteudoIntegradoMercadoLivre", 25, 0, {}},
        {"EnderecamentoZebra", 28, 0, {}},
        {"Enderecamento4Folha", 29, 0, {}},
        {"Enderecamento6Folha", 30, 0, {}},
        {"EntregaVizinhoZebraR2", 31, 1, {}},
        {"EntregaVizinho4Folha", 32, 1, {}},
        {"EntregaVizinho6Folha", 33, 1, {}},
        {"Ect10x15", 34, 0, {}},
        {"Ect4xFolha", 35, 0, {}},
        {"CartaRegistradaEtiqueta", 36, 0, {}},
        {"CartaRegistrada4xFolha", 37, 0, {}},
        {"MiniDanfe10x10", 38, 0, printer(Thermal10x10)},
        {"MiniDanfeItens10x15", 38, 0, {}},
        {"MiniDanfe10x15", 38, 0, noItems},
        {"MiniDanfeItens4xFolha", 39, 0, {}},
        {"MiniDanfe4xFolha", 39, 0, noItems},
        {"MiniDanfe6xFolha", 40, 0, {}},
        {"MiniDanfeIntegrado10x10", 41, 0, printer(Thermal10x10)},
        {"MiniDanfeIntegradoItens10x15", 41, 0, {}},
        {"MiniDanfeIntegrado10x15", 41, 0, noItems},
        {"MiniDanfeIntegradoItens4xFolha", 42, 0, {}},
        {"MiniDanfeIntegrado4xFolha", 42, 0, noItems},
        {"MiniDanfeIntegrado6xFolha", 43, 0, {}},
        {"ARe3xFolhaIntegrado", 44, 0, {}},
        {"ARe3xFolha", 45, 0, {}},
        {"EctCttCarta15", 46, 0, {}},
        {"AREletronico10x15", 48, 0, {}},
    };
}

// The sample file with the records changed the way the options ask.
void adjustTestFile(const Options& options) {
    if (!options.mercadoLivre && !options.twoLetterSigla && !options.noContract)
        return;
    QFile file(testFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray content = file.readAll();
    file.close();
    if (options.mercadoLivre)
        content.replace("</RECORD>", "<mlivre>1</mlivre></RECORD>");
    if (options.twoLetterSigla)
        content.replace("<sigla_AD>QRS</sigla_AD>", "<sigla_AD>QR</sigla_AD>");
    if (options.noContract)
        content.replace("<ctt_nro>9912000001</ctt_nro>", "<ctt_nro></ctt_nro>");
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

// The running station in the program folder: the real main window and its print path, with
// the fake printers above. Each document sets the window's controls and option flags it needs.
class Gallery {
public:
    explicit Gallery(const QString& output) : output_(output), manifest_(&manifestFile_) {
        manifestFile_.setFileName(output + "/manifest.tsv");
        if (!manifestFile_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(manifestFile_.fileName()));
        klb::setSecretKeyFolder(keys_.path());
        setInstalledPrinterSource([this] { return printers_.printers(); });
        setPrinterLayer(&printers_);
        // Nothing is fetched: the templates and pictures are all in the program folder.
        klb::writeValue("URLs", "Downloads", "http://127.0.0.1:9/");
        klb::writeValue("Impressora", "PrtZebra", SaveToPdfSelection);
        klb::writeValue("Impressora", "PrtLaser", SaveToPdfSelection);
        klb::writeFlag("Impressora", "ImpZebra", true); // print straight away, no preview
        klb::writeFlag("Impressora", "ImpLaser", true);
        klb::writeFlag("Impressao", "OpenPDF", false);
        // The print tab's defaults: letters with indicia.
        klb::writeValue("Impressao", "Chancela", "1");
        station_ = std::make_unique<Station>(window_);
        CommandLine offline;
        offline.offlineMode = true;
        window_.FormCreate(offline);
        tests_ = std::make_unique<TestPrints>(window_.settings(), station_->printJobs());
    }
    ~Gallery() {
        tests_.reset();
        station_.reset();
        destroyFrmFuncoes();
        setPrinterLayer(nullptr);
        setInstalledPrinterSource({});
        klb::setSecretKeyFolder({});
    }

    bool printTemplate(const TemplateJob& job) {
        QString name = QString::fromLatin1(job.file);
        if (job.variant)
            name += QLatin1Char('-') + QString::fromLatin1(job.variant);
        const int code = job.code > 100 ? job.code - 100 : job.code;
        Options options = job.options;
        if (job.neighbour)
            options.neighbour = true;
        if (job.code > 100)
            options.thirdCopy = true;
        return print(name, code, options, "template", {}, [&] {
            GeraArquivoTeste(job.code, job.neighbour);
            adjustTestFile(job.options);
            window_.imprimir(testFilePath(), 0, false);
        });
    }

    bool printTestEntry(const TestPrintButton& button, const TestPrintEntry& entry) {
        // "Novo Modelo Zebra" refuses PDF output, and the ATM layouts measure a real thermal
        // printer: those go to the fake one, as at a counter.
        const LayoutRow* row = layoutRow(entry.code > 100 ? entry.code - 100 : entry.code);
        const bool needsPrinter =
            entry.refusesPdf || (row && row->labelSize == LabelSizeRule::PrinterOnly);
        const Options options = needsPrinter ? printer(Thermal10x15) : Options{};
        const QString caption = button.caption + " > " + entry.caption;
        return print("test-" + entry.controlName(), entry.code, options, "test", caption,
                     [&] { tests_->run(entry); });
    }

private:
    // The options are meant to reach this template; say so when the job took another one.
    void warnUnlessLoaded(const QString& fileName) {
        QStringList loaded;
        for (int i = 0; i < ComponentCount; ++i) {
            const Report& report = station_->components().report(Component(i));
            if (report.isLoaded())
                loaded << QFileInfo(report.reportTemplate()->fileName).fileName();
        }
        if (!loaded.contains(fileName))
            std::fprintf(stderr, "%s: the job loaded %s\n", qPrintable(fileName),
                         qPrintable(loaded.join(", ")));
    }

    void selectThermalPrinter(const QString& name) {
        auto* list = window_.control<QComboBox>(QStringLiteral("lst_impzebra"));
        if (list->findText(name) < 0)
            list->addItem(name);
        list->setCurrentIndex(list->findText(name));
    }

    void setUp(const Options& options, const QString& folder) {
        window_.settings().change([&](Settings& s) {
            s.labels.newModel = options.NovosModelos;
            s.labels.newModel2 = options.NovosModelos2;
            s.labels.declarationBesideLabel = options.chkDecContInt4Folha;
            s.printers.thermalDirect = s.printers.laserDirect = true;
        });
        window_.control<QCheckBox>(QStringLiteral("chkNaoItensDanfe"))
            ->setChecked(options.chkNaoItensDanfe);
        window_.control<QLineEdit>(QStringLiteral("txtCaminhoPDF"))->setText(folder);
        selectThermalPrinter(options.thermal);
        printers_.folder = folder;
        printers_.calls.clear();
    }

    template <typename Run>
    bool print(const QString& name, int code, const Options& options, const char* kind,
               const QString& caption, Run run) {
        const QString folder = output_ + "/work-" + name;
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        setUp(options, folder);
        const qsizetype messagesBefore = dialogs_.texts().size();

        run();

        const QStringList messages = dialogs_.texts().mid(messagesBefore);
        for (const QString& message : messages)
            std::fprintf(stderr, "%s: message: %s\n", qPrintable(name), qPrintable(message));
        const QStringList pdfs = QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Name);
        bool ok = !pdfs.isEmpty();
        if (ok) {
            QFile::remove(output_ + "/" + name + ".pdf");
            ok = QFile::rename(folder + "/" + pdfs.first(), output_ + "/" + name + ".pdf");
        }
        QDir(folder).removeRecursively();
        if (!ok) {
            std::fprintf(stderr, "%s: no PDF written\n", qPrintable(name));
            return false;
        }
        manifest_ << name << '\t' << code << '\t' << options.describe() << '\t' << kind << '\t'
                  << caption << '\n';
        manifest_.flush();
        return true;
    }

    QString output_;
    QFile manifestFile_;
    QTextStream manifest_;
    QTemporaryDir keys_;
    ScopedRecordingDialogs dialogs_;
    ScopedRecordingOsActions os_;
    PdfCapturingPrinters printers_;
    TFrmPrincipal window_;
    std::unique_ptr<Station> station_;
    std::unique_ptr<TestPrints> tests_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: klb_gallery <program folder> <output folder>\n");
        return 2;
    }
    // A fixed day keeps the dates on the documents, and so the pictures, the same run to run.
    FixedClock fixedClock{QDateTime(QDate(2026, 12, 13), QTime(10, 30, 5))};
    setClock(&fixedClock);
    setProgramFolder(QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + "/");
    const QString output = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(output);

    int failures = 0;
    {
        Gallery gallery(output);
        for (const TemplateJob& job : templateJobs())
            failures += gallery.printTemplate(job) ? 0 : 1;
        for (const TestPrintEntry& entry : mainMenuTestPrints())
            failures +=
                gallery.printTestEntry(
                    {QStringLiteral("Arquivo"), {}, QStringLiteral("Testar Impressão"), {}}, entry)
                    ? 0
                    : 1;
        for (const TestPrintButton& button : testPrintButtons())
            for (const TestPrintEntry& entry : button.entries)
                failures += gallery.printTestEntry(button, entry) ? 0 : 1;
    }
    setClock(nullptr);
    std::fprintf(stderr, "%d document(s) without a PDF\n", failures);
    return failures == 0 ? 0 : 1;
}
