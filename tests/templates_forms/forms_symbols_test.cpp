// The 2D boxes of the forms are big enough for the symbols the handlers load into them: with a
// DataMatrix image put into every `DataMatrix` picture (as the handler does from TempDM), the
// symbol reads back from the rendered page.

#include "tests/templates_forms/FormsTestSupport.h"

#include "report/Report.h"
#include "report/ReportDataSource.h"
#include "report/ReportObject.h"
#include "report/SdfDataSet.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using klb::pf::Field;

// What the preparation writes into TempDM: the AR-digital code (16 characters) or the label's
// 2D payload (about 164 characters); both drawn one pixel per module, as the bitmaps are.
QString payload(const klb::SdfDataSet& data, bool arDigital) {
    const QString reg = data.fieldByName("ect_reg");
    if (arDigital)
        return reg.left(11) + "AA" + data.fieldByName("sigla_AD").leftJustified(3, u'0');
    return (data.fieldByName("des_cep") + reg).leftJustified(164, u'0');
}

QImage dataMatrixImage(const QString& text) {
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::DataMatrix)
                                        .setMargin(0)
                                        .encode(text.toStdWString(), 0, 0);
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

struct SymbolCase {
    const char* file;
    bool arDigital;
};

class FormsSymbols : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(FormsSymbols, LoadedDataMatrixReadsBack) {
    QTemporaryDir dir;
    const auto data = klb::test::openSampleRecords(dir.filePath("ImpKlb.csv"));
    klb::Report report;
    report.loadFromFile(QString(KLB_SOURCE_DIR) + "/assets/relatorios/" + GetParam().file);
    klb::ReportDataSource source(data.get());
    report.setDataSource(&source);
    report.setFillHandler([&](QStringList&, klb::ReportObject& object) {
        if (object.name() == "DataMatrix") {
            object.setPicture(dataMatrixImage(payload(*data, GetParam().arDigital)));
            object.setVisible(true);
        }
    });
    ASSERT_TRUE(report.prepareReport());
    data->first();
    const std::string expected = payload(*data, GetParam().arDigital).toStdString();

    // 203 dpi, as on the thermal printers. Each picture of the first record is read on its own,
    // with the clear zone it needs around it (2 mm for the AR-digital code, 3 mm for the label
    // symbol), which must hold no ink.
    constexpr double dpi = 203;
    const double pixelsPerUnit = dpi / 96;
    const double clear = (GetParam().arDigital ? 2.0 : 3.0) / 25.4 * dpi;
    const klb::PreparedPages& pages = report.preparedPages();
    const QImage page = pages.render(0, dpi).convertToFormat(QImage::Format_Grayscale8);
    bool read = false;
    for (const klb::DisplayItem& item : pages.pages[0].items) {
        if (item.type != klb::DisplayItem::Image)
            continue;
        const QRect symbol =
            QRectF(item.rect.topLeft() * pixelsPerUnit, item.rect.size() * pixelsPerUnit)
                .toAlignedRect();
        const QRect zone = symbol.adjusted(-clear, -clear, clear, clear) & page.rect();
        int ink = 0;
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int x = zone.left(); x <= zone.right(); ++x)
                if (!symbol.adjusted(-2, -2, 2, 2).contains(x, y) && qGray(page.pixel(x, y)) < 128)
                    ++ink;
        const auto texts =
            klb::test::decodedTexts(page.copy(zone), ZXing::BarcodeFormat::DataMatrix, zone.size());
        if (std::find(texts.begin(), texts.end(), expected) == texts.end())
            continue;
        read = true;
        EXPECT_EQ(ink, 0) << ink << " ink pixels in the clear zone of the symbol at " << symbol.x()
                          << "," << symbol.y();
    }
    EXPECT_TRUE(read) << "no symbol reads " << expected;
}

INSTANTIATE_TEST_SUITE_P(Templates, FormsSymbols,
                         ::testing::Values(SymbolCase{"ARDigital3Digitos.lrf", true},
                                           SymbolCase{"ARDigitalCompacto3Digitos.lrf", true},
                                           SymbolCase{"ARDigitalIntegrado3Digitos.lrf", true},
                                           SymbolCase{"ARe3xFolha.lrf", false},
                                           SymbolCase{"ARe3xFolhaIntegrado.lrf", false},
                                           SymbolCase{"AREletronico10x15.lrf", false},
                                           SymbolCase{"ARCompacto10x15.lrf", false},
                                           SymbolCase{"DeclaracaoConteudoIntegrado4Folha.lrf",
                                                      false},
                                           SymbolCase{"MiniDanfeIntegrado10x10.lrf", false},
                                           SymbolCase{"MiniDanfeIntegrado6xFolha.lrf", false},
                                           SymbolCase{"MiniDanfeIntegradoItens4xFolha.lrf", false}),
                         [](const auto& info) {
                             QString name = QString(info.param.file).chopped(4);
                             return name.toStdString();
                         });

} // namespace
