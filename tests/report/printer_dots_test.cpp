#include "tests/report/ReportTestSupport.h"

#include "report/ObjectTrace.h"
#include "report/SymbolEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace klb;
using namespace klb::test;

namespace {

// The lengths of the dark and light runs along one row of the image between x0 and x1.
QList<int> runs(const QImage& image, int y, int x0, int x1) {
    QList<int> lengths;
    bool dark = qGray(image.pixel(x0, y)) < 128;
    int length = 0;
    for (int x = x0; x < x1; ++x) {
        const bool here = qGray(image.pixel(x, y)) < 128;
        if (here != dark) {
            lengths << length;
            length = 0;
            dark = here;
        }
        ++length;
    }
    lengths << length;
    return lengths;
}

// A 1-bit picture of a symbol, one pixel per module, with its quiet zone (one module for a
// DataMatrix, as the label pictures come).
QImage symbolPicture(const QString& text,
                     ZXing::BarcodeFormat format = ZXing::BarcodeFormat::DataMatrix,
                     int quietModules = 1) {
    const ZXing::BitMatrix matrix = encodeSymbol(format, text.toStdWString());
    QImage image(matrix.width() + 2 * quietModules, matrix.height() + 2 * quietModules,
                 QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (matrix.get(x, y))
                image.setPixel(x + quietModules, y + quietModules, 1);
    return image;
}

bool whole(double value) {
    return std::abs(value - std::round(value)) < 1e-6;
}

} // namespace

// At 203 and 300 dpi (thermal) and 600 dpi (laser) every bar, space and module is a whole
// number of printer dots, the same for every module, and every symbol still reads; a short
// DataMatrix text is a square symbol.
TEST(PrinterDots, SymbolsAreDrawnInWholeDotsOfTheOutput) {
    for (int dpi : {203, 300, 600}) {
        SCOPED_TRACE(dpi);
        Fixture f(2);
        // Boxes at fractional positions, in the second cell of a two-column sheet.
        f.load(labelTemplate(R"(
          <barcode name="bcObjeto" x="10.3" y="20.7" width="302" height="68" text="[ect_reg]"/>
          <barcode name="bcCurto" x="20.1" y="110.2" width="60" height="60" type="DataMatrix"
                   text="JO12345678AAXYZ"/>
          <picture name="DataMatrix" x="120.4" y="110.9" width="94.5" height="94.5"/>
          <barcode name="bcVertical" x="250.2" y="100.6" width="68" height="302" rotation="90"
                   text="[des_cep]"/>)",
                             "width=\"201.3\" height=\"150\" columns=\"2\" rows=\"1\"", 0));
        f.report.setFillHandler([&](QStringList&, ReportObject& object) {
            if (object.name() == u"DataMatrix")
                object.setPicture(symbolPicture(f.data.fieldByName(QStringLiteral("dm"))));
        });
        f.report.setOutputResolution(dpi);
        f.report.setTraceEnabled(true);
        ASSERT_TRUE(f.report.prepareReport());
        const double dotsPerUnit = dpi / 96.0;
        const double dotsPerMm = dpi / 25.4;
        const QImage page = f.report.preparedPages().render(0, dpi);

        for (const TracedObject& object : f.report.trace().pages.at(0).objects) {
            SCOPED_TRACE(object.name.toStdString() + " record " + std::to_string(object.record));
            if (object.kind == ObjectKind::Barcode) {
                const TracedBarcode& code = object.barcode;
                ASSERT_TRUE(code.drawn);
                EXPECT_TRUE(whole(code.moduleWidthMm * dotsPerMm)) << code.moduleWidthMm;
                EXPECT_TRUE(whole(code.symbolBox.left() * dotsPerUnit));
                EXPECT_TRUE(whole(code.symbolBox.top() * dotsPerUnit));
                if (code.symbology == u"DataMatrix") {
                    EXPECT_EQ(code.columns, code.rows);
                }
            } else {
                const QRectF image = object.picture.imageBox;
                const double dotsPerPixel =
                    image.width() * dotsPerUnit / object.picture.pixelSize.width();
                EXPECT_TRUE(whole(dotsPerPixel)) << dotsPerPixel;
                EXPECT_GE(dotsPerPixel, 1);
                EXPECT_NEAR(object.picture.pixelMm, dotsPerPixel / dotsPerMm, 1e-9);
                EXPECT_TRUE(whole(image.left() * dotsPerUnit));
            }
        }
        // The tracking bars of the second label: every run along a row is a whole multiple of
        // the module width in dots.
        const TracedObject* tracking = nullptr;
        for (const TracedObject& object : f.report.trace().pages.at(0).objects)
            if (object.name == u"bcObjeto" && object.record == 1)
                tracking = &object;
        ASSERT_NE(tracking, nullptr);
        const int moduleDots = qRound(tracking->barcode.moduleWidthMm * dotsPerMm);
        const QRectF bars = tracking->barcode.symbolBox;
        const QList<int> lengths =
            runs(page, int(bars.center().y() * dotsPerUnit), qRound(bars.left() * dotsPerUnit),
                 qRound(bars.right() * dotsPerUnit));
        for (int length : lengths)
            EXPECT_EQ(length % moduleDots, 0) << length << " of " << moduleDots;
        EXPECT_EQ(std::accumulate(lengths.begin(), lengths.end(), 0),
                  tracking->barcode.columns * moduleDots);

        QStringList decoded = texts(decodeAll(page));
        EXPECT_TRUE(decoded.contains(QStringLiteral("SR000000002BR")))
            << decoded.join(u',').toStdString();
        EXPECT_TRUE(decoded.contains(QStringLiteral("01000002")));
    }
}

// A QR picture comes with its four-module quiet zone: the modules alone fill the box on whole
// dots and the zone stays outside it, blank. A DataMatrix picture is drawn as it comes, its
// one-module zone inside the box.
TEST(PrinterDots, QrQuietZoneLiesOutsideThePictureBox) {
    struct Case {
        ZXing::BarcodeFormat format;
        int quietModules;
        bool cut;
    };
    for (const Case& c : {Case{ZXing::BarcodeFormat::QRCode, 4, true},
                          Case{ZXing::BarcodeFormat::DataMatrix, 1, false}}) {
        SCOPED_TRACE(ZXing::ToString(c.format));
        Fixture f(1);
        // 21.5 mm, as the pre-posting labels' symbol box.
        f.load(labelTemplate(R"(<picture name="DataMatrix" x="20" y="20" width="81.3"
                                        height="81.3"/>)"));
        const QString payload =
            QStringLiteral("JO123456789BR;01001000;Rua das Flores, 1000;Centro;Sao Paulo;SP");
        const QImage picture = symbolPicture(payload, c.format, c.quietModules);
        f.report.setFillHandler(
            [&](QStringList&, ReportObject& object) { object.setPicture(picture); });
        f.report.setTraceEnabled(true);
        ASSERT_TRUE(f.report.prepareReport());
        const TracedPicture& traced = f.report.trace().pages.at(0).objects.at(0).picture;
        const int zone = c.cut ? 2 * c.quietModules : 0;
        EXPECT_EQ(traced.pixelSize, picture.size() - QSize(zone, zone));
        // Within the box, up to the snap of its corner onto the dots.
        const double dot = 96.0 / 203;
        EXPECT_TRUE(QRectF(20, 20, 81.3, 81.3)
                        .adjusted(-dot / 2, -dot / 2, dot / 2, dot / 2)
                        .contains(traced.imageBox));
        const double dots = traced.imageBox.width() / dot / traced.pixelSize.width();
        EXPECT_NEAR(dots, std::floor(81.3 / dot / traced.pixelSize.width()), 1e-6);
        const QImage page = f.report.preparedPages().render(0, 203);
        if (c.cut) {
            EXPECT_TRUE(texts(decodeAll(page)).contains(payload));
        }
    }
}
