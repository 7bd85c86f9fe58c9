// The whole print job, measured: a data file of labels through imprimir to one PDF.
//   job_bench --write <records.csv> <file.klb>   writes the peers' generated records (CSV with
//                                                a header, every field quoted) as a data file
//                                                keyed for today
//   job_bench <assets folder> <file.klb> <work folder>
//                                                prints it as layout code 1 labels to PDF and
//                                                prints "template=... pdf=P pdf_mb=M total_s=T"
//   job_bench --direct <assets folder> <file.klb> <work folder>
//                                                prints it directly (no preview, one batch) on
//                                                a stand-in thermal printer that rasterises
//                                                each page at 203 dpi, and prints
//                                                "template=... printed_pages=N total_s=T"
//   job_bench --queue <name> <assets folder> <file.klb> <work folder>
//                                                prints it directly (no preview, one batch) to
//                                                the system's print queue of that name, as a
//                                                clerk's thermal printer, and prints
//                                                "template=... total_s=T" once the job is
//                                                handed to the spooler (bench/run_spooler.sh
//                                                times the rest at the queue's device)
// The job runs in a program folder made inside the work folder (which must not exist yet), on
// the station as the program builds it (main window, Station): the data file is checked and
// read, ImpKlb.csv written, the DataMatrix images made, the template filled and the PDF written,
// as for a 10x15 label job sent to "SALVAR EM ARQUIVO PDF". The time shown is imprimir alone;
// the process is timed outside. The caller reads the PDF and removes the work folder, so that
// neither counts against the station.
#include "app/CommandLine.h"
#include "app/InstalledPrinters.h"
#include "app/Station.h"
#include "app/TFrmPrincipal.h"
#include "app/TfrmFuncoes.h"
#include "fakes/FakePrinterLayer.h"
#include "fakes/RecordingDialogs.h"
#include "fakes/RecordingOsActions.h"
#include "intake/RecordAuthentication.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/OsActions.h"
#include "platform/PageBuffers.h"
#include "platform/ProgramFolder.h"
#include "print/PrintSettings.h"
#include "settings/ConfigStore.h"
#include "settings/PasswordStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace klb;

namespace {

// One line of the generator's CSV: every field is quoted, quotes inside doubled.
QStringList csvFields(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted && c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
            field += c;
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

void writeField(QString& xml, const char* name, const QString& value) {
    const QString element = QString::fromLatin1(name);
    xml += u'<' + element + u'>' + value.toHtmlEscaped() + QStringLiteral("</") + element + u'>';
}

// A SEDEX contract label for one generated record; the sender is the same shop as the
// reportlab label's.
void writeRecord(QString& xml, const QMap<QString, QString>& r, const QString& authentication) {
    const QString street = r.value("street");
    const qsizetype comma = street.lastIndexOf(QStringLiteral(", "));
    const QString cityUf = r.value("city_uf");
    const qsizetype slash = cityUf.lastIndexOf(u'/');
    const QString registration = r.value("tracking");
    xml += QStringLiteral("<RECORD>");
    writeField(xml, "tip_rel", "1");
    writeField(xml, "rem_nom", "Loja Exemplo Comércio Ltda");
    writeField(xml, "rem_log", "Avenida Paulista");
    writeField(xml, "rem_nro", "1000");
    writeField(xml, "rem_brr", "Bela Vista");
    writeField(xml, "rem_cid", "São Paulo");
    writeField(xml, "rem_uf", "SP");
    writeField(xml, "rem_cep", "01310100");
    writeField(xml, "des_nom", r.value("name"));
    writeField(xml, "des_log", comma < 0 ? street : street.left(comma));
    writeField(xml, "des_nro", comma < 0 ? QString() : street.mid(comma + 2));
    writeField(xml, "des_cpl", r.value("complement"));
    writeField(xml, "des_brr", r.value("district"));
    writeField(xml, "des_cid", slash < 0 ? cityUf : cityUf.left(slash));
    writeField(xml, "des_uf", slash < 0 ? QString() : cityUf.mid(slash + 1));
    writeField(xml, "des_cep", r.value("cep"));
    writeField(xml, "ect_reg", registration);
    writeField(xml, "aut_key",
               expectedRecordKey(registration, klb::clock().today(), authentication));
    writeField(xml, "ect_srv", "03220");
    writeField(xml, "ect_adc", "");
    writeField(xml, "vol_pes", "300");
    writeField(xml, "vol_qtd", "1");
    writeField(xml, "vol_pos", "1");
    writeField(xml, "vol_obs1", "Pedido " + r.value("seq"));
    writeField(xml, "ctt_nro", "9912345678");
    writeField(xml, "ctt_car", "0067599079");
    writeField(xml, "nro_pedido", r.value("seq"));
    xml += QStringLiteral("</RECORD>");
}

int writeDataFile(const QString& csvPath, const QString& klbPath) {
    QFile csv(csvPath);
    if (!csv.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(csvPath));
        return 1;
    }
    const QStringList header = csvFields(QString::fromUtf8(csv.readLine()).trimmed());
    const QString authentication = Settings{}.security.authenticationText;
    // Written as the station writes its own data files: ISO-8859-1, all on one line.
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\"?><RECORDS>");
    int count = 0;
    while (!csv.atEnd()) {
        const QString line = QString::fromUtf8(csv.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList values = csvFields(line);
        QMap<QString, QString> record;
        for (qsizetype i = 0; i < header.size() && i < values.size(); ++i)
            record.insert(header.at(i), values.at(i));
        writeRecord(xml, record, authentication);
        ++count;
    }
    xml += QStringLiteral("</RECORDS>\r\n");
    QFile klb(klbPath);
    if (!klb.open(QIODevice::WriteOnly) || klb.write(xml.toLatin1()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(klbPath));
        return 1;
    }
    std::printf("records=%d\n", count);
    return 0;
}

// The templates and pictures of an installed station are simply there: they are linked into
// the program folder (copied where a link cannot be made), so that staging them costs the
// measured process next to nothing. The job only reads them, and the data file it deletes is
// a link of its own. With `only`, just that file is staged, as `as`.
bool stageFolder(const QString& from, const QString& to, const QString& only = {},
                 const QString& as = {}) {
    QDir().mkpath(to);
    const QStringList files =
        only.isEmpty() ? QDir(from).entryList(QDir::Files) : QStringList{only};
    for (const QString& file : files) {
        const QString source = from + "/" + file;
        const QString target = to + "/" + (as.isEmpty() ? file : as);
        if (!QFileInfo(source).isFile())
            return false;
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) !=
                0 &&
            !QFile::copy(source, target))
            return false;
    }
    return !files.isEmpty();
}

// The thermal printer of a direct print: every page is drawn at 203 dpi into one raster, as a
// label printer's driver does, and counted; nothing of a page stays once it is printed.
class RasterThermalPrinter : public ScopedFakePrinterLayer {
public:
    static inline const QString name = QStringLiteral("Zebra Bench");

    RasterThermalPrinter() : ScopedFakePrinterLayer({{name, 203, {799, 1199}}}) {}

    void print(const ReportPrintJob& job) override {
        FakePrinterLayer::print(job); // refuses an unknown printer, records the call
        QImage raster(799, 1199, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(203 / 0.0254);
        raster.setDotsPerMeterX(dotsPerMeter);
        raster.setDotsPerMeterY(dotsPerMeter);
        for (int page = 0; page < job.pageCount; ++page) {
            raster.fill(Qt::white);
            QPainter painter(&raster);
            job.paintPage(painter, page);
            ++printedPages;
        }
    }

    int printedPages = 0;
};

// Where a job goes: a PDF file, the stand-in thermal printer, or a real queue of the spooler.
enum class Output { Pdf, RasterThermal, Queue };

int printJob(const QString& assets, const QString& original, const QString& work, Output output,
             const QString& queue = {}) {
    const bool direct = output != Output::Pdf;
    if (QFileInfo::exists(work) || !QDir().mkpath(work + "/keys")) {
        std::fprintf(stderr, "the work folder %s must not exist yet\n", qPrintable(work));
        return 1;
    }
    const QString folder = QFileInfo(work).absoluteFilePath() + "/station";
    setProgramFolder(folder + "/");
    // A printed data file is deleted by the job: it works on a link to it, so runs can repeat.
    const QString klbPath = folder + "/job.klb";
    if (!stageFolder(QFileInfo(original).absolutePath(), folder, QFileInfo(original).fileName(),
                     "job.klb") ||
        !stageFolder(assets + "/relatorios", folder + "/relatorios") ||
        !stageFolder(assets + "/img", folder + "/img")) {
        std::fprintf(stderr, "no data file, templates or pictures (%s, %s)\n", qPrintable(original),
                     qPrintable(assets));
        return 1;
    }
    // The station as the program builds it, offline, writing PDF with the default label
    // models; no printer is installed, so nothing asks the system's spooler.
    // Direct: printed on the thermal printer without preview, the whole job in one batch.
    ScopedRecordingDialogs dialogs;
    ScopedRecordingOsActions os;
    // The spooler's queue is reached through the station's own printer layer.
    std::optional<RasterThermalPrinter> printers;
    if (output != Output::Queue) {
        printers.emplace();
        setInstalledPrinterSource(
            [direct] { return direct ? QStringList{RasterThermalPrinter::name} : QStringList(); });
    }
    klb::setSecretKeyFolder(work + "/keys");
    const QString thermal = output == Output::Queue ? queue : RasterThermalPrinter::name;
    const QString pdfFolder = folder + "/pdf";
    QDir().mkpath(pdfFolder);
    // The station's configuration as the clerk left it, written in one go (as staging, not
    // part of what is measured).
    QDir().mkpath(folder + "/ini");
    QFile ini(klb::iniFilePath());
    if (!ini.open(QIODevice::WriteOnly) ||
        ini.write(QStringLiteral("[URLs]\nDownloads=http://127.0.0.1:9/\n"
                                 "[Impressora]\nPrtZebra=%1\nImpZebra=%2\nchkPaginar=%3\n"
                                 "PrtLaser=%4\n"
                                 "[Impressao]\nCaminhoPDF=%5\nOpenPDF=0\n")
                      .arg(direct ? thermal : SaveToPdfSelection, direct ? "1" : "0",
                           direct ? "0" : "1", SaveToPdfSelection, pdfFolder)
                      .toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(ini.fileName()));
        return 1;
    }
    ini.close();
    double seconds = 0;
    QString templateName;
    {
        TFrmPrincipal window;
        Station station(window);
        CommandLine offline;
        offline.offlineMode = true;
        window.FormCreate(offline);

        QElapsedTimer timer;
        timer.start();
        window.imprimir(klbPath, 0, false);
        seconds = double(timer.nsecsElapsed()) / 1e9;
        const Report& report = station.components().report(Component::ZebraLogo);
        if (report.isLoaded())
            templateName = QFileInfo(report.reportTemplate()->fileName).fileName();
    }
    destroyFrmFuncoes();
    setInstalledPrinterSource({});
    klb::setSecretKeyFolder({});

    for (const QString& message : dialogs.texts())
        std::fprintf(stderr, "message: %s\n", qPrintable(message));
    if (output == Output::Queue) {
        std::printf("template=%s total_s=%.3f\n", qPrintable(templateName), seconds);
        return dialogs.texts().isEmpty() ? 0 : 1;
    }
    if (direct) {
        std::printf("template=%s printed_pages=%d total_s=%.3f\n", qPrintable(templateName),
                    printers->printedPages, seconds);
        return printers->printedPages > 0 ? 0 : 1;
    }
    const QStringList pdfs = QDir(pdfFolder).entryList({"*.pdf"}, QDir::Files);
    if (pdfs.size() != 1) {
        std::fprintf(stderr, "expected one PDF, found %lld\n", qlonglong(pdfs.size()));
        return 1;
    }
    const QString pdf = pdfFolder + "/" + pdfs.first();
    std::printf("template=%s pdf=%s pdf_mb=%.1f total_s=%.3f\n", qPrintable(templateName),
                qPrintable(pdf), double(QFileInfo(pdf).size()) / 1e6, seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    klb::keepPageBuffersInHeap(); // as the station's main() does
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--write") {
        QTemporaryDir folder; // the configuration is read from here: the default key text
        setProgramFolder(folder.path() + "/");
        return writeDataFile(args[2], args[3]);
    }
    if (args.size() == 4)
        return printJob(args[1], args[2], args[3], Output::Pdf);
    if (args.size() == 5 && args[1] == "--direct")
        return printJob(args[2], args[3], args[4], Output::RasterThermal);
    if (args.size() == 6 && args[1] == "--queue")
        return printJob(args[3], args[4], args[5], Output::Queue, args[2]);
    std::fprintf(stderr,
                 "usage: job_bench --write <records.csv> <file.klb>\n"
                 "       job_bench [--direct | --queue <name>] <folder with relatorios/ and "
                 "img/> <file.klb> <work folder>\n");
    return 2;
}
