// Geometry of the label templates: every object inside its label or cell, and room for the
// neighbour-delivery shift of the logo and sheet models (the handler moves the addressee and
// sender objects 36 units down when the marks appear).

#include "report/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr double unitsPerMm = 96.0 / 25.4;
constexpr double neighbourShift = 36;
constexpr double tolerance = 0.6; // rounding of the written positions

QString templatePath(const char* file) {
    return QStringLiteral(KLB_SOURCE_DIR "/assets/relatorios/") + QLatin1String(file);
}

// Size of one master-data cell in 1/96 inch, as the engine divides the sheet.
QSizeF cellSize(const klb::ReportTemplate& t) {
    const klb::PageSetup& p = t.page;
    const double width = (p.sizeMm.width() - p.marginLeftMm - p.marginRightMm) * unitsPerMm;
    const double height = (p.sizeMm.height() - p.marginTopMm - p.marginBottomMm) * unitsPerMm;
    const int rows = p.rows > 0 ? p.rows : 1;
    return {(width - (p.columns - 1) * p.columnGap) / p.columns,
            (height - (rows - 1) * p.rowGap) / rows};
}

// Lines have no area; give them one so that crossing them counts.
QRectF footprint(const klb::ReportObject& object) {
    QRectF box = object.geometry().normalized();
    if (box.height() < 1)
        box.adjust(0, -0.5, 0, 0.5);
    if (box.width() < 1)
        box.adjust(-0.5, 0, 0.5, 0);
    return box;
}

bool inside(const QRectF& box, const QRectF& cell) {
    return box.left() >= cell.left() - tolerance && box.top() >= cell.top() - tolerance &&
           box.right() <= cell.right() + tolerance && box.bottom() <= cell.bottom() + tolerance;
}

bool overlap(const QRectF& a, const QRectF& b) {
    return a.adjusted(tolerance, tolerance, -tolerance, -tolerance).intersects(b);
}

const char* const allLabels[] = {
    "ZebraLogo.lrf",
    "Ect10x15R2.lrf",
    "Ect10x15M2R2.lrf",
    "Ect10x15.lrf",
    "ZebraMercadoEnvios.lrf",
    "ZebraLogoATM.lrf",
    "ZebraLogoNovoModeloATM.lrf",
    "CartaRegistradaEtiqueta.lrf",
    "Zebra.lrf",
    "Ect10x10R2.lrf",
    "ZebraMercadoLivre.lrf",
    "EctCtt10x15.lrf",
    "ZebraMercadoEnviosConteudos.lrf",
    "EctCttCarta.lrf",
    "EctCttCarta15.lrf",
    "ECT4Folha.lrf",
    "Ect4xFolhaR2.lrf",
    "ECT4xFolhaM2R2.lrf",
    "Ect4xFolha.lrf",
    "ECT4FolhaMercadoLivre.lrf",
    "CartaRegistrada4xFolha.lrf",
    "ECT6Folha.lrf",
    "ECT6FolhaM2R2.lrf",
    "CartaRegistrada6xFolha.lrf",
    "EctCtd4xFolha.lrf",
    "Lumo.lrf",
    "LumoATM.lrf",
    "Lumo4Folha.lrf",
    "Lumo6Folha.lrf",
    "EnderecamentoZebra.lrf",
    "Enderecamento4Folha.lrf",
    "Enderecamento6Folha.lrf",
    "EntregaVizinhoZebraR2.lrf",
    "EntregaVizinho4Folha.lrf",
    "EntregaVizinho6Folha.lrf",
};

// The templates loaded into the logo, four-per-sheet and declaration components, whose
// handler applies the neighbour shift.
const char* const shiftedLabels[] = {
    "ZebraLogo.lrf",
    "Ect10x15R2.lrf",
    "Ect10x15M2R2.lrf",
    "Ect10x15.lrf",
    "ZebraMercadoEnvios.lrf",
    "ZebraLogoATM.lrf",
    "ZebraLogoNovoModeloATM.lrf",
    "CartaRegistradaEtiqueta.lrf",
    "CartaRegistrada4xFolha.lrf",
    "ECT4Folha.lrf",
    "Ect4xFolhaR2.lrf",
    "ECT4xFolhaM2R2.lrf",
    "Ect4xFolha.lrf",
    "ECT4FolhaMercadoLivre.lrf",
    "EctCtt10x15.lrf",
    "ZebraMercadoEnviosConteudos.lrf",
    "EctCttCarta.lrf",
    "EctCttCarta15.lrf",
    "EctCtd4xFolha.lrf",
};

const QSet<QString>& movedByNeighbourShift() {
    static const QSet<QString> names = {
        "DivDest", "TitDest", "ImgDest", "txtDestinatario", "CepDest", "txtCepDest", "BarDest",
        "ObsDest", "txtEndRem", "TitRem", "txtNomRem", "Fechamento",
        // txtDestinatario1 takes the place of txtDestinatario in model 2 and moves with it.
        "txtDestinatario1"};
    return names;
}

class EveryLabel : public testing::TestWithParam<const char*> {};

TEST_P(EveryLabel, KeepsEveryObjectInsideItsCell) {
    const auto t = klb::ReportTemplate::load(templatePath(GetParam()));
    const QRectF cell(QPointF(0, 0), cellSize(*t));
    for (const klb::ReportObject* object : t->objects()) {
        const QRectF box = object->geometry().normalized();
        EXPECT_TRUE(inside(box, cell)) << object->name().toStdString() << " leaves the cell";
    }
}

TEST_P(EveryLabel, LeavesRoomForAShortServiceNameToDrop) {
    // The handlers set a short service name (one line) 5 units lower than the template has it;
    // the box below that line is the room of the two-line names, which never drop.
    const auto t = klb::ReportTemplate::load(templatePath(GetParam()));
    constexpr double unitsPerPoint = 96.0 / 72.0;
    for (const char* name : {"lblservico", "lblServicoItalico"}) {
        const klb::ReportObject* service = t->findObject(QLatin1String(name));
        if (!service || service->name() != QLatin1String(name))
            continue;
        QRectF dropped = footprint(*service);
        dropped.setHeight(qMin(dropped.height(), service->fontSize() * 1.15 * unitsPerPoint));
        dropped.translate(0, 5);
        for (const klb::ReportObject* other : t->objects()) {
            // The two service objects of model 2 share one box on purpose.
            const bool twin =
                other->name().startsWith(QLatin1String("lblServ"), Qt::CaseInsensitive);
            if (other != service && !twin) {
                EXPECT_FALSE(overlap(dropped, footprint(*other)))
                    << name << " lands on " << other->name().toStdString();
            }
        }
    }
}

TEST_P(EveryLabel, KeepsTheTwoDimensionalSymbolClear) {
    // The label 2D symbol needs 18 mm or more (40 modules of 0.45 mm) and a clear zone: nothing may
    // print inside its box (the box holds the symbol's own margin).
    const auto t = klb::ReportTemplate::load(templatePath(GetParam()));
    const klb::ReportObject* symbol = t->findObject(QStringLiteral("DataMatrix"));
    if (!symbol)
        return;
    EXPECT_GE(qMin(symbol->width(), symbol->height()), 18 * unitsPerMm - tolerance);
    for (const klb::ReportObject* other : t->objects()) {
        if (other != symbol) {
            EXPECT_FALSE(overlap(footprint(*symbol), footprint(*other)))
                << other->name().toStdString() << " prints on the 2D symbol";
        }
    }
}

TEST_P(EveryLabel, KeepsTheClosingLineClearOfOtherContent) {
    // The handlers show the closing authorisation only for printed matter and letters, so the
    // test prints rarely have it: wherever a template puts it, it must not land on another
    // text, symbol or picture. Frames, rules and the neighbour marks (shown only in the room
    // the shift makes, and the closing line moves with the block) may share its place.
    const auto t = klb::ReportTemplate::load(templatePath(GetParam()));
    const klb::ReportObject* closing = t->findObject(QStringLiteral("Fechamento"));
    if (!closing)
        return;
    for (const klb::ReportObject* other : t->objects()) {
        const bool sharesPlace = other == closing || other->role() != klb::ObjectRole::Content ||
                                 other->kind() == klb::ObjectKind::Line ||
                                 other->name() == u"TitViz" || other->name() == u"EndViz";
        if (!sharesPlace) {
            EXPECT_FALSE(overlap(footprint(*closing), footprint(*other)))
                << "Fechamento lands on " << other->name().toStdString();
        }
    }
}

TEST_P(EveryLabel, FindsThePicturesItNames) {
    // Symbol pictures are named relative to the template folder (../img/...): a wrong name
    // would print an empty box without a word.
    const auto t = klb::ReportTemplate::load(templatePath(GetParam()));
    for (const klb::ReportObject* object : t->objects()) {
        if (object->kind() == klb::ObjectKind::Picture && !object->pictureFile().isEmpty()) {
            EXPECT_FALSE(QImage(object->pictureFile()).isNull())
                << object->name().toStdString() << ": " << object->pictureFile().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Labels, EveryLabel, testing::ValuesIn(allLabels),
    [](const testing::TestParamInfo<const char*>& info) {
        return QString::fromLatin1(info.param).section(QLatin1Char('.'), 0, 0).toStdString();
    });

class ShiftedLabel : public testing::TestWithParam<const char*> {};

TEST_P(ShiftedLabel, LeavesRoomForTheNeighbourShift) {
    const auto t = klb::ReportTemplate::load(templatePath(GetParam()));
    const QRectF cell(QPointF(0, 0), cellSize(*t));
    ASSERT_TRUE(t->findObject(QStringLiteral("TitViz")));
    ASSERT_TRUE(t->findObject(QStringLiteral("EndViz")));
    std::vector<const klb::ReportObject*> moved, fixed;
    for (const klb::ReportObject* object : t->objects())
        (movedByNeighbourShift().contains(object->name()) ? moved : fixed).push_back(object);
    ASSERT_FALSE(moved.empty());
    for (const klb::ReportObject* m : moved) {
        const QRectF shifted = footprint(*m).translated(0, neighbourShift);
        EXPECT_TRUE(inside(m->geometry().normalized().translated(0, neighbourShift), cell))
            << m->name().toStdString() << " leaves the cell when shifted";
        for (const klb::ReportObject* f : fixed) {
            // The marks appear in the room the shift makes; the rest must stay clear.
            if (f->name() == u"TitViz" || f->name() == u"EndViz")
                continue;
            EXPECT_FALSE(overlap(shifted, footprint(*f)))
                << m->name().toStdString() << " lands on " << f->name().toStdString();
        }
    }
    // The marks sit in the room the shift makes: above the shifted addressee bar.
    const double barTop = t->findObject(QStringLiteral("TitDest"))->y() + neighbourShift;
    EXPECT_LE(t->findObject(QStringLiteral("EndViz"))->geometry().bottom(), barTop + tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, ShiftedLabel, testing::ValuesIn(shiftedLabels),
    [](const testing::TestParamInfo<const char*>& info) {
        return QString::fromLatin1(info.param).section(QLatin1Char('.'), 0, 0).toStdString();
    });

TEST(SheetLabels, MarketplaceLinesPrintInsideThePrintersMargin) {
    // Office printers lose about 5 mm at the sheet's edge: the marketplace lines of the lowest
    // cells must end above it.
    const auto t = klb::ReportTemplate::load(templatePath("ECT4FolhaMercadoLivre.lrf"));
    constexpr double mmPerUnit = 25.4 / 96;
    const klb::PageSetup& page = t->page;
    ASSERT_GT(page.rows, 1);
    // The cells share the sheet between its margins.
    const double rowGapMm = page.rowGap * mmPerUnit;
    const double cellHeight = (page.sizeMm.height() - page.marginTopMm - page.marginBottomMm -
                               (page.rows - 1) * rowGapMm) /
                              page.rows;
    const double lastCellTop = page.marginTopMm + (page.rows - 1) * (cellHeight + rowGapMm);
    for (const char* name : {"mlivre_sku", "mlivre_quantidade", "mlivre_des_nick_email",
                             "mlivre_conteudo", "NomAcf"}) {
        const klb::ReportObject* object = t->findObject(QLatin1String(name));
        ASSERT_TRUE(object) << name;
        const double bottom = lastCellTop + object->geometry().bottom() * mmPerUnit;
        EXPECT_LE(bottom, page.sizeMm.height() - 5) << name;
    }
}

TEST(LabelAddressee, HoldsItsLinesWrapped) {
    // Name, attention, street and complement - district at the template's size: a box shorter
    // than its lines cuts the last one in half. Arial's line spacing is 1.15 em. The 10x15 block
    // closes the address with the CEP line above the bars (a wrapped fifth line shrinks to
    // 8 pt); the 4-up sheets put the CEP line across the block under the address, whose five
    // lines take the 8 pt minimum; the 10x10 lays the address across the label, where a line
    // of 50 capitals is one line of 8 pt, in four lines of that minimum; beside the 40 x 18 mm
    // CEP bars of the 6-up cells there is room for fewer; the layout audit checks the laid-out
    // text of real records.
    const struct {
        const char* file;
        int lines;
        bool atMinimumSize;
    } cases[] = {{"ZebraLogo.lrf", 4, false},        {"ECT4Folha.lrf", 5, true},
                 {"ECT4Folha.lrf", 4, false},        {"Zebra.lrf", 4, true},
                 {"ZebraMercadoLivre.lrf", 4, true}, {"EctCtt10x15.lrf", 5, true},
                 {"ECT6Folha.lrf", 4, false},        {"CartaRegistrada6xFolha.lrf", 4, false}};
    constexpr double unitsPerPoint = 96.0 / 72.0;
    for (const auto& c : cases) {
        const auto t = klb::ReportTemplate::load(templatePath(c.file));
        const klb::ReportObject* addressee = t->findObject(QStringLiteral("txtDestinatario"));
        ASSERT_TRUE(addressee) << c.file;
        EXPECT_TRUE(addressee->wordWrap()) << c.file;
        const double size = c.atMinimumSize ? addressee->minFontSize() : addressee->fontSize();
        ASSERT_GT(size, 0) << c.file;
        const double needed = c.lines * size * 1.15 * unitsPerPoint;
        EXPECT_GE(addressee->geometry().height(), needed) << c.file;
    }
}

TEST(DeclarationText, LongItemsAndCitiesWrapInsteadOfBeingCut) {
    // The handler fixes the number of item rows, so a long description (119 characters need
    // 148 mm of 6 pt line) gets two lines of a wide column in its own row; the sender's city
    // (50 characters) wraps above the place-and-date rule, and the parties' boxes hold every
    // line of both addresses. Arial's line spacing is 1.15 em.
    constexpr double unitsPerPoint = 96.0 / 72.0;
    const double twoLines = 2 * 6 * 1.15 * unitsPerPoint;
    const struct {
        const char* file;
        const char* firstItem;
        int rows;
    } cases[] = {{"EctCtd4xFolha.lrf", "txtCtd", 10}, {"EctCtt10x15.lrf", "txtCtt", 0}};
    for (const auto& c : cases) {
        const auto t = klb::ReportTemplate::load(templatePath(c.file));
        for (int n = 1; n <= c.rows; ++n) {
            const QString name = QStringLiteral("%1%2").arg(c.firstItem).arg(n, 2, 10, QChar('0'));
            const klb::ReportObject* item = t->findObject(name);
            ASSERT_TRUE(item) << c.file << " " << name.toStdString();
            EXPECT_TRUE(item->wordWrap()) << name.toStdString();
            EXPECT_GE(item->geometry().height(), twoLines) << name.toStdString();
            EXPECT_GE(item->geometry().width(), 75 * unitsPerMm) << name.toStdString();
            EXPECT_EQ(item->minFontSize(), 6) << name.toStdString();
        }
        // Each party box of the declaration holds seven lines: a long name, street and city
        // take two each.
        for (const char* party : {"txtRemDecl", "txtDesDecl"}) {
            const klb::ReportObject* box = t->findObject(QLatin1String(party));
            ASSERT_TRUE(box) << c.file << " " << party;
            EXPECT_TRUE(box->wordWrap()) << c.file << " " << party;
            EXPECT_GE(box->geometry().height(), 7 * 6 * 1.15 * unitsPerPoint) << c.file << party;
        }
        const klb::ReportObject* city = t->findObject(QStringLiteral("txtCidade"));
        ASSERT_TRUE(city) << c.file;
        EXPECT_TRUE(city->wordWrap()) << c.file;
        EXPECT_GE(city->geometry().height(), twoLines) << c.file;
    }
}

TEST(DeclarationText, TheTenByFifteenListsItsItemsInOneWrappingText) {
    // Five rows of one line cut a long description; one text lets a short item take one line
    // and a long one wrap under itself. Six lines of 6 pt hold the test prints' items (one of
    // them wraps). A line per item, in order: the handler drops the lines of empty items, and
    // the station refuses a record with more items than the lines name.
    constexpr double unitsPerPoint = 96.0 / 72.0;
    const double line = 6 * 1.15 * unitsPerPoint;
    for (const char* file : {"EctCtt10x15.lrf", "ZebraMercadoEnviosConteudos.lrf"}) {
        const auto t = klb::ReportTemplate::load(templatePath(file));
        const klb::ReportObject* list = t->findObject(QStringLiteral("txtCttItens"));
        ASSERT_TRUE(list) << file;
        EXPECT_TRUE(list->wordWrap()) << file;
        EXPECT_EQ(list->fontSize(), 6) << file;
        EXPECT_GE(list->geometry().height(), 6 * line) << file;
        EXPECT_GE(list->geometry().width(), 90 * unitsPerMm) << file;
        ASSERT_EQ(list->lines().size(), 5) << file;
        for (int n = 1; n <= 5; ++n) {
            const QString& text = list->lines().at(n - 1);
            EXPECT_TRUE(text.startsWith(QString::number(n) + QLatin1Char(' '))) << file << n;
            for (const char* field : {"disc_cont_", "disc_qntd_", "disc_valor_"})
                EXPECT_TRUE(text.contains(QStringLiteral("[%1%2]").arg(field).arg(n)))
                    << file << " " << field << n;
        }
        // The addressee's city takes a line across the label (50 characters at 6 pt need
        // 68 mm); beside the CEP bars the sender has two lines for its name and four for a
        // street and district at their limits.
        const klb::ReportObject* city = t->findObject(QStringLiteral("txtCepDest"));
        ASSERT_TRUE(city) << file;
        EXPECT_GE(city->geometry().width(), 70 * unitsPerMm) << file;
        const klb::ReportObject* name = t->findObject(QStringLiteral("TitRem"));
        const klb::ReportObject* street = t->findObject(QStringLiteral("txtEndRem"));
        ASSERT_TRUE(name && street) << file;
        EXPECT_TRUE(name->wordWrap() && street->wordWrap()) << file;
        EXPECT_GE(name->geometry().height(), 2 * line) << file;
        EXPECT_GE(street->geometry().height(), 4 * line) << file;
        EXPECT_EQ(street->minFontSize(), 6) << file;
    }
}

TEST(LabelTemplateFiles, AreWhatTheGeneratorWrites) {
    // The templates are written by tools/templates/make_labels.py; a hand edit of one file
    // would be lost at the next run, so the two must agree.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir folder;
    QProcess generator;
    generator.start(
        python, {QStringLiteral(KLB_SOURCE_DIR "/tools/templates/make_labels.py"), folder.path()});
    ASSERT_TRUE(generator.waitForFinished(30000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    for (const char* file : allLabels) {
        QFile written(folder.filePath(QLatin1String(file)));
        QFile committed(templatePath(file));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << file;
        ASSERT_TRUE(committed.open(QIODevice::ReadOnly)) << file;
        EXPECT_TRUE(written.readAll() == committed.readAll()) << file << " differs";
    }
}

} // namespace
