// The report engine on the shipping label of the baselines: the same texts, two Code128 and a
// DataMatrix picture per record, prepared through a template of ours and exported to PDF.
//
// Usage: report_bench RECORDS.csv OUT.pdf
//   RECORDS.csv as gen_data.py writes it (header line, every field quoted). The records are
//   turned into the intermediate file's form (";" separated, no header) before the clock
//   starts; the figures cover loading the template, preparing (fill handler with the
//   DataMatrix picture included) and the PDF export.

#include "platform/PageBuffers.h"
#include "report/Report.h"
#include "report/ReportDataSource.h"
#include "report/SdfDataSet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Column names of the data set, in the order of the CSV's columns: intermediateText drops the
// header and writes values by position, so a CSV with its columns in another order fills the wrong
// fields.
const QStringList fields{"seq",     "name", "street",  "complement", "district",
                         "city_uf", "cep",  "cep_fmt", "tracking",   "dm_payload"};

// The label of the baselines, positions converted from millimetres to 1/96 inch.
const char* labelTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page width="100" height="150" rows="1">
    <band type="masterData" height="567">
      <picture name="imgDataMatrix" x="18.9" y="18.9" width="113.4" height="113.4"/>
      <memo name="txtObjeto" x="151.2" y="22.7" width="215" height="26" font="DejaVu Sans" size="14" bold="true"><line>[tracking]</line></memo>
      <memo name="txtPedido" x="151.2" y="52.9" width="215" height="18" font="DejaVu Sans" size="9"><line>Pedido [seq] - Volume 1/1</line></memo>
      <barcode name="bcObjeto" x="37.8" y="143.6" width="302.4" height="68" text="[tracking]"/>
      <memo name="txtObjeto2" x="37.8" y="215.4" width="302.4" height="20" font="DejaVu Sans" size="11" align="center"><line>[tracking]</line></memo>
      <line x="18.9" y="245.7" width="340.2" height="0" lineWidth="0.67"/>
      <memo name="txtDestTitulo" x="18.9" y="253.2" width="340" height="18" font="DejaVu Sans" size="9" bold="true"><line>DESTINATÁRIO</line></memo>
      <memo name="txtNome" x="18.9" y="272.1" width="340" height="20" font="DejaVu Sans" size="11"><line>[name]</line></memo>
      <memo name="txtRua" x="18.9" y="294.8" width="340" height="20" font="DejaVu Sans" size="11"><line>[street]</line></memo>
      <memo name="txtCompl" x="18.9" y="317.5" width="340" height="20" font="DejaVu Sans" size="11"><line>[complement]</line></memo>
      <memo name="txtBairro" x="18.9" y="340.2" width="340" height="20" font="DejaVu Sans" size="11"><line>[district]</line></memo>
      <memo name="txtCidade" x="18.9" y="362.8" width="340" height="20" font="DejaVu Sans" size="11" bold="true"><line>[cep_fmt]  [city_uf]</line></memo>
      <barcode name="bcCep" x="18.9" y="389.3" width="170.1" height="52.9" text="[cep]"/>
      <line x="18.9" y="461.1" width="340.2" height="0" lineWidth="0.67"/>
      <memo name="txtRem1" x="18.9" y="468.7" width="340" height="14" font="DejaVu Sans" size="8"><line>Remetente: Loja Exemplo Comércio Ltda</line></memo>
      <memo name="txtRem2" x="18.9" y="481.1" width="340" height="14" font="DejaVu Sans" size="8"><line>Avenida Paulista, 1000 - Bela Vista</line></memo>
      <memo name="txtRem3" x="18.9" y="493.6" width="340" height="14" font="DejaVu Sans" size="8"><line>01310-100  São Paulo/SP</line></memo>
    </band>
  </page>
</report>
)";

// Splits one CSV line on commas outside quotes. Quote marks are dropped, and a doubled quote
// inside a quoted field gives one quote, so "a ""b""",c yields a "b" and c. The last field is
// always appended, so a line without commas gives one field.
QStringList parseCsvLine(const QString& line) {
    QStringList out;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        if (quoted) {
            // A pair of quotes counts as an escaped quote only inside a quoted field; the index
            // then skips the second one.
            if (ch == u'"' && i + 1 < line.size() && line[i + 1] == u'"')
                current += u'"', ++i;
            else if (ch == u'"')
                quoted = false;
            else
                current += ch;
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            out << current;
            current.clear();
        } else {
            current += ch;
        }
    }
    out << current;
    return out;
}

// The records in the intermediate file's form.
QString intermediateText(const QString& csvFile) {
    // An unreadable file gives an empty text, so the data set opens with no records.
    QFile file(csvFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    // The header is skipped; the column names come from fields instead.
    in.readLine(); // header
    QString text;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Blank lines are skipped. Each record becomes its values joined by ";" with a ";" after
        // the last, e.g. 1,Ana becomes "1;Ana;" and a newline.
        if (!line.isEmpty())
            text += parseCsvLine(line).join(u';') + QStringLiteral(";\n");
    }
    return text;
}

// What the barcode preparation hands the handlers: one pixel per module.
QImage dataMatrixPicture(const QString& payload) {
    // A margin of 0 and a requested size of 0 by 0 keep the matrix unscaled.
    const auto matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::DataMatrix)
                            .setMargin(0)
                            .encode(payload.toStdWString(), 0, 0);
    // Format_Mono with index 0 white and index 1 black: fill(0) clears the picture to white, and
    // only dark modules are set.
    QImage image(matrix.width(), matrix.height(), QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (matrix.get(x, y))
                image.setPixel(x, y, 1);
    return image;
}

// Peak resident size of the whole process, including reading the CSV and starting Qt; on Linux
// ru_maxrss is in kilobytes, so dividing by 1024 gives mebibytes.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RECORDS.csv OUT.pdf\n", argv[0]);
        return 2;
    }
    // Offscreen is the default so the bench runs without a display. It must be set before
    // QGuiApplication, which picks its platform plugin when constructed, and a value already in
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    klb::keepPageBuffersInHeap(); // as the station's main() does

    // The CSV is read and converted before the clock starts, so parsing is not part of the
    // figures.
    klb::SdfDataSet data(fields);
    data.openFromText(intermediateText(QString::fromLocal8Bit(argv[1])));
    klb::ReportDataSource source(&data);
    // The template goes into a temporary folder that is removed when dir goes out of scope.
    // Closing the file at the end of the block flushes it before loadFromFile reads it.
    QTemporaryDir dir;
    const QString templateFile = dir.filePath(QStringLiteral("Etiqueta.lrf"));
    {
        QFile file(templateFile);
        file.open(QIODevice::WriteOnly);
        file.write(labelTemplate);
    }

    QElapsedTimer clock;
    clock.start();
    klb::Report report(QStringLiteral("Zebra"));
    report.setDataSource(&source);
    report.loadFromFile(templateFile);
    // Reads dm_payload from the data set's current record, so each DataMatrix follows the record
    // the engine is filling; only the object named imgDataMatrix is touched.
    report.setFillHandler([&data](QStringList&, klb::ReportObject& object) {
        if (object.name() == u"imgDataMatrix")
            object.setPicture(dataMatrixPicture(data.fieldByName(QStringLiteral("dm_payload"))));
    });
    // On failure the run ends with 1 and no PDF is written.
    if (!report.prepareReport()) {
        std::fprintf(stderr, "prepare failed: %s\n", qPrintable(report.errorString()));
        return 1;
    }
    // Prepare time covers building the report, loading the template and preparing; export_s is the
    // rest, total minus prepared.
    const double prepared = clock.nsecsElapsed() / 1e9;
    report.exportToPdf(QString::fromLocal8Bit(argv[2]));
    const double total = clock.nsecsElapsed() / 1e9;
    std::printf("records=%d pages=%d prepare_s=%.3f export_s=%.3f total_s=%.3f peak_mb=%.1f\n",
                data.recordCount(), report.preparedPages().count(), prepared, total - prepared,
                total, peakMegabytes());
    return 0;
}
