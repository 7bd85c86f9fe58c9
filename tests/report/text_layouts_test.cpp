// Text drawn from kept layouts must be exactly what the painter's own text drawing gives.
#include "tests/report/ReportTestSupport.h"

#include "report/TextLayouts.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::test;

namespace {

// Every way the templates lay text out: alignments, wrapped and clipped text, line breaks,
// blanks and tabs, several fonts, turned text; some texts the same on every page, some the
// record's own.
const QByteArray textTemplate = labelTemplate(R"(
    <memo x="10" y="10" width="200" height="20" size="9"><line>DESTINATÁRIO</line></memo>
    <memo x="10" y="30" width="200" height="20" size="11" bold="true" align="center"><line>[des_nom]</line></memo>
    <memo x="10" y="50" width="200" height="20" size="8" italic="true" align="right"><line>Rua das Flores, 123  </line></memo>
    <memo x="10" y="70" width="120" height="60" size="10" wordWrap="true" align="justify"><line>Avenida Brigadeiro Faria Lima, 3477 - Itaim Bibi, bloco B, sala 1201 [seq]</line></memo>
    <memo x="140" y="70" width="120" height="60" size="10" wordWrap="true" align="center" valign="center"><line>Linha um</line><line>Linha dois [seq]</line></memo>
    <memo x="10" y="140" width="60" height="14" size="12"><line>Texto longo demais para a caixa</line></memo>
    <memo x="80" y="140" width="200" height="40" size="9" valign="bottom" align="right"><line>Ped: [seq]	Vol 1/1</line><line>Obs:</line></memo>
    <memo x="10" y="190" width="200" height="30" size="14" bold="true" italic="true" wordWrap="true"><line>[ect_reg] [des_cep] [des_nom] e mais texto que não cabe em duas linhas da caixa</line></memo>
    <memo x="300" y="10" width="20" height="200" size="8" rotation="90"><line>Uso exclusivo dos Correios</line></memo>
    <memo x="10" y="230" width="200" height="20" size="9"><line> </line></memo>
    <barcode x="10" y="260" width="250" height="60" text="[ect_reg]" showText="true" size="9"/>
)",
                                              "width=\"100\" height=\"150\" rows=\"1\"", 567);

// Drops the "/CreationDate (D:…Z)" entry so that two PDFs written at different moments can be
// compared byte for byte. The Latin-1 round trip maps each byte to one character and back, so no
// other byte of the file changes.
QByteArray withoutCreationDate(QByteArray pdf) {
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:\\d+Z\\)"));
    return QString::fromLatin1(pdf).remove(date).toLatin1();
}

// Paints every prepared page into one in-memory PDF at 1200 dpi with no margins. The same layouts
// pointer, null or not, is handed to each page's paint, so one helper serves both sides of the
// comparison.
QByteArray pdfOf(const PreparedPages& pages, TextLayouts* layouts) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageLayout(pages.layout);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (int page = 0; page < pages.count(); ++page) {
            // A new page is started only between pages, so the PDF has exactly pages.count()
            // pages.
            if (page > 0)
                writer.newPage();
            pages.paint(painter, page, layouts);
        }
    }
    return withoutCreationDate(bytes);
}

// Renders one page to a white RGB32 image, treating pageSize as units of 1/96 inch. For example, a
// width of 378 at 203 dpi gives 378 × 203 / 96 ≈ 799.3, which rounds to 799 pixels.
QImage imageOf(const PreparedPages& pages, int page, double dpi, TextLayouts* layouts) {
    const QSizeF size = pages.pageSize() * (dpi / 96);
    QImage image(qRound(size.width()), qRound(size.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    // 203 / 0.0254 ≈ 7992.1, which rounds to 7992 dots per meter, so the painter sees the image as
    // a 203 dpi device.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    pages.paint(painter, page, layouts);
    return image;
}

} // namespace

// Prepares four records. It checks that the PDF painted with layouts matches the one painted
// without them, both on first use and when the layouts kept from that run are reused. It then
// repeats the check on each page as a 203 dpi raster.
TEST(TextLayouts, DrawsExactlyWhatThePainterDraws) {
    Fixture f(4);
    f.load(textTemplate);
    ASSERT_TRUE(f.report.prepareReport());
    const PreparedPages& pages = f.report.preparedPages();

    TextLayouts layouts;
    const QByteArray kept = pdfOf(pages, &layouts);
    EXPECT_EQ(kept, pdfOf(pages, nullptr));
    // Guards against both PDFs being equal only because both came out empty.
    EXPECT_GT(kept.size(), 1000);
    // Drawn again from the layouts kept by now: still the same.
    EXPECT_EQ(pdfOf(pages, &layouts), kept);

    // The same layouts serve a device of another resolution only with layouts of its own.
    for (int page = 0; page < pages.count(); ++page) {
        // The page index is streamed into the failure message so that a mismatch names its page.
        EXPECT_EQ(imageOf(pages, page, 203, &layouts), imageOf(pages, page, 203, nullptr)) << page;
    }
}

// Word wrap with alignment is accepted. Expanded tabs, mnemonics and unclipped text are each
// refused.
TEST(TextLayouts, LeavesOtherTextToThePainter) {
    EXPECT_TRUE(TextLayouts::handles(Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap));
    EXPECT_FALSE(TextLayouts::handles(Qt::AlignLeft | Qt::TextExpandTabs));
    EXPECT_FALSE(TextLayouts::handles(Qt::TextShowMnemonic));
    EXPECT_FALSE(TextLayouts::handles(Qt::TextDontClip));
}
