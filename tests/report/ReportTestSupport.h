#pragma once

// Helpers shared by the report engine tests: templates written to a temporary folder, a
// record set from lines in memory, fake printers handed to the engine, and the outside
// checks (pdftotext, pdfinfo, zxing's reader).

#include "fakes/FakeReportPrinter.h"
#include "report/Report.h"
#include "report/ReportDataSource.h"
#include "report/ReportPrinter.h"
#include "report/SdfDataSet.h"

#include <QFile>
#include <QImage>
#include <QPolygon>
#include <QProcess>
#include <QTemporaryDir>

// Texts as UTF-8, the form the next zxing-cpp releases keep.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <optional>

namespace klb::test {

// Fake printers installed as the engine's printer for the lifetime of the object.
struct ScopedFakePrinters {
    explicit ScopedFakePrinters(QList<FakeReportPrinter::Printer> printers)
        : layer(std::move(printers)) {}
    ScopedFakeReportPrinter layer;
};

inline const QStringList& testFields() {
    static const QStringList names{QStringLiteral("seq"), QStringLiteral("des_nom"),
                                   QStringLiteral("des_cep"), QStringLiteral("ect_reg"),
                                   QStringLiteral("dm")};
    return names;
}

// Record i: seq i, name "Nome i", cep 0100000i, tracking "SR00000i0BR" style, dm payload.
inline QString testRecords(int count) {
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("%1;Nome %1;%2;SR%3BR;DM-%1-payload;\n")
                    .arg(i)
                    .arg(1000000 + i, 8, 10, QLatin1Char('0'))
                    .arg(i, 9, 10, QLatin1Char('0'));
    return text;
}

// A component bound to an in-memory record set, with a template written from `xml`.
struct Fixture {
    QTemporaryDir dir;
    SdfDataSet data{testFields()};
    ReportDataSource source{&data};
    Report report{QStringLiteral("Zebra")};

    explicit Fixture(int records = 3) {
        data.openFromText(testRecords(records));
        report.setDataSource(&source);
    }
    QString write(const QString& name, const QByteArray& content) const {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
    void load(const QByteArray& xml, const QString& name = QStringLiteral("t.lrf")) {
        report.loadFromFile(write(name, xml));
    }
};

// A template with one master-data band holding `objects`, on a page of the given size.
inline QByteArray labelTemplate(const QByteArray& objects,
                                const QByteArray& page = "width=\"100\" height=\"150\" rows=\"1\"",
                                double bandHeight = 300) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report version=\"1\">\n<page " + page +
           ">\n<band type=\"masterData\" height=\"" + QByteArray::number(bandHeight) + "\">\n" +
           objects + "\n</band>\n</page>\n</report>\n";
}

inline QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfText(const QString& pdf, int page = 0) {
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    return run(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
}

struct Decoded {
    QString text;
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
};

namespace detail {

inline bool hasInk(const QImage& gray, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (gray.constScanLine(y)[x] < 128)
                return true;
    return false;
}

// Whitens a found symbol: its box, grown while its edges still touch ink (a linear symbol's
// position covers only the lines the reader scanned).
inline void erase(QImage& gray, const ZXing::Position& position) {
    QPolygon polygon;
    for (const auto& p : position)
        polygon << QPoint(p.x, p.y);
    QRect box = polygon.boundingRect().adjusted(-3, -3, 3, 3) & gray.rect();
    for (bool grown = true; grown;) {
        grown = false;
        if (box.top() > 0 && hasInk(gray, box.left(), box.top() - 1, box.right(), box.top() - 1))
            box.setTop(box.top() - 1), grown = true;
        if (box.bottom() < gray.height() - 1 &&
            hasInk(gray, box.left(), box.bottom() + 1, box.right(), box.bottom() + 1))
            box.setBottom(box.bottom() + 1), grown = true;
        if (box.left() > 0 && hasInk(gray, box.left() - 1, box.top(), box.left() - 1, box.bottom()))
            box.setLeft(box.left() - 1), grown = true;
        if (box.right() < gray.width() - 1 &&
            hasInk(gray, box.right() + 1, box.top(), box.right() + 1, box.bottom()))
            box.setRight(box.right() + 1), grown = true;
    }
    for (int y = box.top(); y <= box.bottom(); ++y)
        memset(gray.scanLine(y) + box.left(), 255, size_t(box.width()));
}

} // namespace detail

// Every barcode zxing finds in the image: one symbol at a time, each whitened once read
// (the multi-symbol reader of zxing-cpp 1.4 asserts on pages with several linear codes).
inline QList<Decoded> decodeAll(const QImage& image) {
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QList<Decoded> found;
    for (auto formats : {ZXing::BarcodeFormat::LinearCodes, ZXing::BarcodeFormat::MatrixCodes}) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                  ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
            ZXing::DecodeHints hints;
            hints.setFormats(formats);
            hints.setTryHarder(true);
            hints.setTryRotate(true);
            const ZXing::Result result = ZXing::ReadBarcode(view, hints);
            if (!result.isValid())
                break;
            found.append({QString::fromStdString(result.text()), result.format()});
            detail::erase(gray, result.position());
        }
    }
    return found;
}

// The decoded texts, sorted.
inline QStringList texts(const QList<Decoded>& found) {
    QStringList result;
    for (const Decoded& d : found)
        result << d.text;
    result.sort();
    return result;
}

} // namespace klb::test
