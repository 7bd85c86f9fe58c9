/*
 * Holds the printer logic every layer shares and the Qt layer over the system's printers. The
 * engine's printer list and page layouts add two PDF page entries after the installed printers. A
 * Qt print runs the queue check, refuses a name that is not installed, moves the page onto the
 * printer's loaded paper, then hands it over; where the spooler can be followed, the job goes out
 * under a unique title and the job the spooler made of it is kept for takeSpooledJobs.
 * printerLayer and setPrinterLayer choose the layer in use and make it the engine's printer too.
 */
#include "print/PrinterLayer.h"

#include "print/QueueCheck.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace klb {

namespace {
// The layer set by setPrinterLayer, not owned here; nullptr means the static Qt layer is in use.
PrinterLayer* replacement = nullptr;

// Offered after the installed printers; pdfPageFormat gives each entry its page.
const QStringList pdfEntries = {QStringLiteral("PDF_10x15"), QStringLiteral("PDF_Carta")};

} // namespace

QString printerNotFoundText(const QString& name, const QStringList& installed) {
    const QString wayOut = QStringLiteral(
        "Para gravar as impressões em arquivos PDF, escolha \"SALVAR EM ARQUIVO PDF\" em "
        "Configurações > Impressão.");
    // A given name comes first: the message names it even when nothing is installed at all.
    if (!name.trimmed().isEmpty())
        return QStringLiteral("Impressora \"%1\" não encontrada.").arg(name);
    if (installed.isEmpty())
        return QStringLiteral("Nenhuma impressora está instalada neste computador. ") + wayOut;
    return QStringLiteral("Nenhuma impressora foi escolhida. Escolha uma impressora em "
                          "Configurações > Impressão. ") +
           wayOut;
}

QPageLayout pageOnLoadedPaper(const QPageLayout& page, const QPageSize& paper) {
    // About 8.5 points: the most a loaded roll may exceed the template in either direction.
    constexpr double rollSlackPoints = 3.0 / 25.4 * 72; // 3 mm
    // An invalid paper, such as a printer that reports no default size, leaves the page as it is.
    if (!paper.isValid())
        return page;
    const QSizeF template_ = page.fullRectPoints().size();
    QSizeF loaded = paper.sizePoints();
    // Paper sizes are portrait; turning them lets a landscape template's width be compared with
    // the paper's width.
    if (page.orientation() == QPageLayout::Landscape)
        loaded.transpose();
    const double extraWidth = loaded.width() - template_.width();
    const double extraHeight = loaded.height() - template_.height();
    // Example: a 100 x 150 mm template is 283.5 x 425.2 pt and a 4 x 6 in roll is 288 x 432 pt, so
    // 4.5 and 6.8 pt extra both fit within the 8.5 pt slack and the roll's paper is used. A
    // smaller paper or a much larger sheet keeps the template's page.
    if (extraWidth < 0 || extraHeight < 0 || extraWidth > rollSlackPoints ||
        extraHeight > rollSlackPoints)
        return page;
    // Keeps the template's orientation, margins and units, so only the paper changes.
    return QPageLayout(paper, page.orientation(), page.margins(), page.units());
}

std::optional<QPageSize> PrinterLayer::pdfPageFormat(const QString& name) {
    // ExactMatch keeps 100 x 150 mm rather than letting Qt take a nearby standard size.
    if (name == u"PDF_10x15")
        return QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QStringLiteral("PDF_10x15"),
                         QPageSize::ExactMatch);
    if (name == u"PDF_Carta")
        return QPageSize(QPageSize::Letter);
    return std::nullopt;
}

QStringList PrinterLayer::printerNames() const {
    QStringList names = printers();
    // Skipped when an installed printer already has the name, so the list holds no duplicate.
    for (const QString& entry : pdfEntries)
        if (!names.contains(entry))
            names.append(entry);
    return names;
}

std::optional<QPageLayout> PrinterLayer::pageLayout(const QString& name) const {
    // An installed printer wins over a PDF entry of the same name.
    if (auto layout = installedPageLayout(name))
        return layout;
    if (auto pdfPage = pdfPageFormat(name))
        return QPageLayout(*pdfPage, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    return std::nullopt;
}

QString PrinterLayer::missingPrinterText(const QString& name) const {
    // Only a non-empty name is asked about; a spooler that does not answer says why the printer is
    // missing better than "not found".
    if (!name.trimmed().isEmpty() && printerState(name).reach == PrinterState::Reach::SpoolerDown)
        return spoolerDownText(name);
    return printerNotFoundText(name, printers());
}

int PrinterLayer::dotGridResolution() const {
    const int driver = printerState(current_).resolution;
    // A driver that gives no resolution (0) falls back to the device resolution, which in the Qt
    // layer throws PrinterError when nothing is selected.
    return driver > 0 ? driver : horizontalResolution();
}

QStringList QtPrinterLayer::printers() const {
    return system_.printerNames();
}

QString QtPrinterLayer::defaultPrinterName() const {
    return system_.defaultPrinterName();
}

void QtPrinterLayer::selectPrinter(const QString& name) {
    // Only installed printers can be selected; the PDF entries of printerNames cannot.
    if (!printers().contains(name))
        throw PrinterError(missingPrinterText(name));
    current_ = name;
}

void QtPrinterLayer::requireSelection() const {
    if (current_.isEmpty())
        throw PrinterError(QStringLiteral("Nenhuma impressora selecionada."));
}

int QtPrinterLayer::horizontalResolution() const {
    requireSelection();
    // HighResolution makes the QPrinter report the printer's own resolution rather than the
    // screen's.
    QPrinter printer(QPrinterInfo::printerInfo(current_), QPrinter::HighResolution);
    return printer.resolution();
}

QSize QtPrinterLayer::paperSizePixels() const {
    requireSelection();
    const QPrinterInfo info = QPrinterInfo::printerInfo(current_);
    QPrinter printer(info, QPrinter::HighResolution);
    // A new QPrinter holds the locale's paper (A4 or Letter) on a label queue too; the paper
    // loaded in the printer is the driver's default.
    printer.setPageSize(info.defaultPageSize());
    // Applied before measuring, so a landscape selection gives the paper's width and height
    // swapped.
    printer.setPageOrientation(orientation_);
    return printer.paperRect(QPrinter::DevicePixel).size().toSize();
}

PrinterState QtPrinterLayer::printerState(const QString& name) const {
    return readPrinterState(name);
}

std::optional<QPageLayout> QtPrinterLayer::installedPageLayout(const QString& name) const {
    return system_.pageLayout(name);
}

void QtPrinterLayer::print(const ReportPrintJob& job) {
    // An empty name is refused by the print routine with its own words.
    if (!job.printerName.isEmpty())
        checkQueueBeforeJob(*this, job.printerName);
    if (!job.printerName.isEmpty() && !printers().contains(job.printerName))
        throw PrinterError(missingPrinterText(job.printerName));
    // A copy carries the adjusted page; the caller's job stays unchanged.
    ReportPrintJob onPaper = job;
    onPaper.layout =
        pageOnLoadedPaper(job.layout, QPrinterInfo::printerInfo(job.printerName).defaultPageSize());
    // The lambda is the spool step handOver calls, with the job already titled when it is
    // followed.
    handOver(onPaper, [this](const ReportPrintJob& titled) { system_.print(titled); });
}

void PrinterLayer::startFollowing(const QString& dataFileName) {
    followedDataFile_ = dataFileName;
    // Jobs found for the previous data file are dropped, so takeSpooledJobs reports only this
    // file's.
    spooled_.clear();
}

void PrinterLayer::handOver(const ReportPrintJob& job,
                            const std::function<void(const ReportPrintJob&)>& spool) {
    SpoolerJobs* jobs = spoolerJobs();
    // Without a spooler to follow, the pages are handed over and nothing is recorded.
    if (!jobs) {
        spool(job);
        return;
    }
    // Nothing is returned when the queue's job list could not be read beforehand; the job is still
    // printed but not kept.
    if (auto found = spoolAndIdentify(*jobs, job, uniqueJobTitle(followedDataFile_), spool,
                                      identificationWait_))
        spooled_.push_back(std::move(*found));
}

PrinterLayer& printerLayer() {
    // Built on first use and kept for the rest of the program.
    static QtPrinterLayer qtLayer;
    return replacement ? *replacement : qtLayer;
}

void setPrinterLayer(PrinterLayer* layer) {
    replacement = layer;
    // Passing nullptr clears the replacement, so the engine gets the Qt layer back.
    setReportPrinter(&printerLayer());
}

} // namespace klb
