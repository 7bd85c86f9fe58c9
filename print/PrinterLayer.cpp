#include "print/PrinterLayer.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace klb {

namespace {
PrinterLayer* replacement = nullptr;

const QStringList pdfEntries = {QStringLiteral("PDF_10x15"), QStringLiteral("PDF_Carta")};

} // namespace

QString printerNotFoundText(const QString& name, const QStringList& installed) {
    const QString wayOut = QStringLiteral(
        "Para gravar as impressões em arquivos PDF, escolha \"SALVAR EM ARQUIVO PDF\" em "
        "Configurações > Impressão.");
    if (!name.trimmed().isEmpty())
        return QStringLiteral("Impressora \"%1\" não encontrada.").arg(name);
    if (installed.isEmpty())
        return QStringLiteral("Nenhuma impressora está instalada neste computador. ") + wayOut;
    return QStringLiteral("Nenhuma impressora foi escolhida. Escolha uma impressora em "
                          "Configurações > Impressão. ") +
           wayOut;
}

std::optional<QPageSize> PrinterLayer::pdfPageFormat(const QString& name) {
    if (name == u"PDF_10x15")
        return QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QStringLiteral("PDF_10x15"),
                         QPageSize::ExactMatch);
    if (name == u"PDF_Carta")
        return QPageSize(QPageSize::Letter);
    return std::nullopt;
}

QStringList PrinterLayer::printerNames() const {
    QStringList names = printers();
    for (const QString& entry : pdfEntries)
        if (!names.contains(entry))
            names.append(entry);
    return names;
}

std::optional<QPageLayout> PrinterLayer::pageLayout(const QString& name) const {
    if (auto layout = installedPageLayout(name))
        return layout;
    if (auto pdfPage = pdfPageFormat(name))
        return QPageLayout(*pdfPage, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    return std::nullopt;
}

QStringList QtPrinterLayer::printers() const {
    return system_.printerNames();
}

QString QtPrinterLayer::defaultPrinterName() const {
    return system_.defaultPrinterName();
}

void QtPrinterLayer::selectPrinter(const QString& name) {
    if (!printers().contains(name))
        throw PrinterError(printerNotFoundText(name, printers()));
    current_ = name;
}

void QtPrinterLayer::requireSelection() const {
    if (current_.isEmpty())
        throw PrinterError(QStringLiteral("Nenhuma impressora selecionada."));
}

int QtPrinterLayer::horizontalResolution() const {
    requireSelection();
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
    printer.setPageOrientation(orientation_);
    return printer.paperRect(QPrinter::DevicePixel).size().toSize();
}

std::optional<QPageLayout> QtPrinterLayer::installedPageLayout(const QString& name) const {
    return system_.pageLayout(name);
}

void QtPrinterLayer::print(const ReportPrintJob& job) {
    // An empty name is refused by the print routine with its own words.
    if (!job.printerName.isEmpty() && !printers().contains(job.printerName))
        throw PrinterError(printerNotFoundText(job.printerName, printers()));
    handOver(job, [this](const ReportPrintJob& titled) { system_.print(titled); });
}

void PrinterLayer::startFollowing(const QString& dataFileName) {
    followedDataFile_ = dataFileName;
    spooled_.clear();
}

void PrinterLayer::handOver(const ReportPrintJob& job,
                            const std::function<void(const ReportPrintJob&)>& spool) {
    SpoolerJobs* jobs = spoolerJobs();
    if (!jobs) {
        spool(job);
        return;
    }
    if (auto found = spoolAndIdentify(*jobs, job, uniqueJobTitle(followedDataFile_), spool,
                                      identificationWait_))
        spooled_.push_back(std::move(*found));
}

PrinterLayer& printerLayer() {
    static QtPrinterLayer qtLayer;
    return replacement ? *replacement : qtLayer;
}

void setPrinterLayer(PrinterLayer* layer) {
    replacement = layer;
    setReportPrinter(&printerLayer());
}

} // namespace klb
