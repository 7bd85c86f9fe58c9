#include "tests/report/ReportTestSupport.h"

#include "report/SymbolEncoder.h"

#include <ZXing/MultiFormatWriter.h>

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::test;

namespace {

// The symbol as a picture: 4 pixels per module and a quiet zone of two modules.
QImage picture(const ZXing::BitMatrix& matrix) {
    constexpr int scale = 4;
    QImage image((matrix.width() + 4) * scale, (matrix.height() + 4) * scale,
                 QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (matrix.get(x, y))
                for (int dy = 0; dy < scale; ++dy)
                    memset(image.scanLine((y + 2) * scale + dy) + (x + 2) * scale, 0, scale);
    return image;
}

std::wstring wide(const std::string& text) {
    std::wstring result;
    for (unsigned char c : text)
        result.push_back(c);
    return result;
}

} // namespace

// Short texts that zxing alone prints as rectangles, and a full label payload: every symbol is
// square and reads back as the text it was given.
TEST(SymbolEncoder, DataMatrixIsAlwaysASquareThatReadsBack) {
    const std::string texts[] = {
        "A",
        "SS12345678AAAB",
        "QB12345678AABCD",
        "JO12345678AAXYZ",
        "ABCDEFGHIJKLMNOP",
        "0123456789012345678901234567890123456789",
        "01452001000000131010000000251PD325270157BR010000000000006759907903298"
        "0112   APTO 3              0000001198765432-00.000000-00.000000|"
        "Pedido 123                    ",
        "Jos\xc3\xa9 \xc3\x87",
    };
    int rectanglesAvoided = 0;
    for (const std::string& text : texts) {
        const ZXing::BitMatrix plain = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::DataMatrix)
                                           .setMargin(0)
                                           .encode(wide(text), 0, 0);
        rectanglesAvoided += plain.width() != plain.height();
        const ZXing::BitMatrix matrix = encodeSymbol(ZXing::BarcodeFormat::DataMatrix, wide(text));
        EXPECT_EQ(matrix.width(), matrix.height()) << text;
        const QList<Decoded> decoded = decodeAll(picture(matrix));
        ASSERT_EQ(decoded.size(), 1) << text;
        EXPECT_EQ(decoded[0].format, ZXing::BarcodeFormat::DataMatrix);
        // The reader takes bytes that form UTF-8 as UTF-8, as the record's text was written.
        EXPECT_EQ(decoded[0].text, QString::fromUtf8(text.data(), qsizetype(text.size()))) << text;
    }
    EXPECT_GT(rectanglesAvoided, 0);

    // The square encoder by itself over every size it offers.
    for (int length : {1, 3, 5, 9, 15, 24, 40, 60, 80, 120, 170, 230, 285, 345}) {
        std::string digits;
        for (int i = 0; i < length; ++i)
            digits.push_back(char('0' + (i * 7) % 10));
        const ZXing::BitMatrix matrix = squareDataMatrix(wide(digits));
        const QList<Decoded> decoded = decodeAll(picture(matrix));
        ASSERT_EQ(decoded.size(), 1) << length;
        EXPECT_EQ(decoded[0].text.toStdString(), digits) << matrix.width();
    }
    EXPECT_ANY_THROW(squareDataMatrix(std::wstring(400, L'x')));
}
