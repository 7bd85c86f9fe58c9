// Texts that must show whole: the AR addressee block holds its longest lines above the tracking
// code, the 10x15 AR lies inside the upright label it is printed on, and the compact
// declarations have the lines their item lists need.

#include "report/ReportObject.h"
#include "report/ReportTemplate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<klb::ReportTemplate> loadForm(const QString& file) {
    return klb::ReportTemplate::load(QString(KLB_SOURCE_DIR) + "/assets/relatorios/" + file);
}

const klb::ReportObject* firstNamed(const klb::ReportTemplate& form, const QStringList& names) {
    for (const klb::ReportObject* object : form.objects())
        if (names.contains(object->name()))
            return object;
    return nullptr;
}

// Height of the text laid out as the report engine does: point-sized font, no hinting,
// wrapped at the box width, all in template units (1/96 inch). A memo with a minimum size is
// drawn down to it when the text needs that: measured there.
double textHeight(const klb::ReportObject& memo, const QString& text) {
    QFont font(memo.fontFamily());
    font.setPointSizeF(memo.minFontSize() > 0 ? memo.minFontSize() : memo.fontSize());
    font.setBold(memo.bold());
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    const int flags = memo.alignment() | (memo.wordWrap() ? Qt::TextWordWrap : 0);
    return metrics.boundingRect(QRectF(0, 0, memo.width(), 10000), flags, text).height();
}

// The longest addressee the AR handlers write: name, care-of line, street with complement and
// district, then CEP and city (the test print's values, which are long on purpose).
const QString kLongAddressee =
    QStringList{
        "TARVOS INFORMATICA",
        "AOS CUIDADOS DE DESENVOLVIMENTO TESTE DE TAMANHO DEVE TER QUASE 100 CARACTERES (85!)",
        "RUA DAS ACACIAS, 100 SALA 1 - 39 Sem Checksum No PDF CENTRO",
        "01001-000  -  SAO PAULO - SP"}
        .join('\n');

TEST(FormsFit, ArAddresseeHoldsItsLinesAboveTheTrackingCode) {
    for (const char* file :
         {"AR.lrf", "ARCompacto.lrf", "ARCompacto10x15.lrf", "ARIntegrado.lrf", "ARe3xFolha.lrf",
          "ARe3xFolhaIntegrado.lrf", "AREletronico10x15.lrf", "ARDigital3Digitos.lrf",
          "ARDigitalCompacto3Digitos.lrf", "ARDigitalIntegrado3Digitos.lrf"}) {
        SCOPED_TRACE(file);
        const auto form = loadForm(file);
        const klb::ReportObject* addressee =
            firstNamed(*form, {"txtDestinatarioAR", "txtDestinatario1"});
        const klb::ReportObject* tracking = firstNamed(*form, {"txtObjetoAR"});
        ASSERT_TRUE(addressee && tracking);
        EXPECT_LE(textHeight(*addressee, kLongAddressee), addressee->height());
        EXPECT_LE(addressee->geometry().bottom(), tracking->y());
    }
}

TEST(FormsFit, CompactDeclarationsListLongItemsWhole) {
    // The compact declarations list their five items in one wrapping text at the station's
    // 6 pt, a line per item in item order (the handler drops the lines of empty items), as wide
    // as the form. The thermal page gives every item two lines; under a 4-up label eight lines
    // hold three long items (two lines each) and two short ones. Arial's line spacing is
    // 1.15 em; the layout audit checks the laid-out text of real records.
    const struct {
        const char* file;
        int lines;
    } cases[] = {{"DeclaracaoConteudoZebra.lrf", 10}, {"DeclaracaoConteudoIntegrado4Folha.lrf", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto form = loadForm(c.file);
        const klb::ReportObject* list = firstNamed(*form, {"txtCttItens"});
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->wordWrap());
        EXPECT_EQ(list->fontSize(), 6);
        EXPECT_GE(list->height(), c.lines * 6 * 1.15 * 96 / 72);
        EXPECT_GE(list->width(), 90 * 96 / 25.4);
        ASSERT_EQ(list->lines().size(), 5);
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(
                list->lines().at(n - 1),
                QStringLiteral("%1   [disc_cont_%1]   [disc_qntd_%1]   [disc_valor_%1]").arg(n));
    }
}

TEST(FormsFit, CompactArLiesAcrossTheTurnedLabel) {
    // Layout codes 20 and 47 both turn the 10x15 label and print the card across it.
    const auto form = loadForm("ARCompacto10x15.lrf");
    EXPECT_EQ(form->page.orientation, QPageLayout::Landscape);
    EXPECT_EQ(form->page.sizeMm, QSizeF(100, 150));
    const QRectF label(0, 0, 150 * 96 / 25.4, 100 * 96 / 25.4);
    // Rules have no height, so the edges are compared rather than rectangles.
    for (const klb::ReportObject* object : form->objects()) {
        const QRectF box = object->geometry();
        EXPECT_TRUE(box.left() >= 0 && box.top() >= 0 && box.right() <= label.right() &&
                    box.bottom() <= label.bottom())
            << object->name().toStdString() << " leaves the label";
    }
}

} // namespace
