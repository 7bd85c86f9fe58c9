// A clerk with a partly used sheet of labels: the start cell chosen on the print tab reaches the
// real dispatcher, fill handlers and template, the status line names the next free cell, and the
// control is back at 1 for the next sheet.
#include "tests/integration/StationFixture.h"

#include "maintenance/MaintenanceStation.h"
#include "maintenance/TestFile.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSpinBox>

namespace klb::test {
namespace {

// The top of every word pdftotext finds on each page, as a part of the page height.
std::vector<QList<double>> wordTops(const QString& pdf) {
    static const QRegularExpression page(R"x(<page width="[\d.]+" height="([\d.]+)">)x");
    static const QRegularExpression word(R"x(<word xMin="[\d.]+" yMin="([\d.]+)")x");
    const QString boxes = run("pdftotext", {"-bbox", pdf, "-"});
    std::vector<QList<double>> pages;
    double height = 1;
    for (const QString& line : boxes.split('\n')) {
        if (const QRegularExpressionMatch match = page.match(line); match.hasMatch()) {
            height = match.captured(1).toDouble();
            pages.emplace_back();
        } else if (const QRegularExpressionMatch match = word.match(line);
                   match.hasMatch() && !pages.empty()) {
            pages.back() << match.captured(1).toDouble() / height;
        }
    }
    return pages;
}

TEST_F(StationTest, AFourUpJobStartsOnTheChosenCellAndTheControlGoesBackToOne) {
    TFrmPrincipal& main = start();
    main.control<QComboBox>("cmbAR")->setCurrentIndex(7); // "Etiqueta Correios 4xFolha"
    auto* spin = main.control<QSpinBox>("spnEtiquetaInicial");
    ASSERT_TRUE(spin->isEnabled());
    spin->setValue(3);
    const int records = int(testFileContent(9, 0).count("<RECORD>"));
    main.maintenance().tests().runCode(9, 0);

    EXPECT_EQ(dialogs.texts(), QStringList());
    ASSERT_EQ(pdfFiles().size(), 1);
    const QString pdf = QDir(pdfFolder()).filePath(pdfFiles()[0]);
    const int cellsUsed = 2 + records;
    const std::vector<QList<double>> pages = wordTops(pdf);
    ASSERT_EQ(int(pages.size()), (cellsUsed + 3) / 4);
    // The first row of the first sheet (cells 1 and 2) stays blank; the second row is printed.
    ASSERT_FALSE(pages[0].isEmpty());
    EXPECT_GT(*std::min_element(pages[0].begin(), pages[0].end()), 0.5);
    EXPECT_LT(*std::min_element(pages[1].begin(), pages[1].end()), 0.5);

    const QString nextFree =
        cellsUsed % 4 == 0 ? QString("Folha completa, nenhuma etiqueta livre")
                           : QString("Próxima etiqueta livre na folha: %1").arg(cellsUsed % 4 + 1);
    EXPECT_EQ(main.control<QLabel>("pnMmPainel0")->text(),
              nextFree + " - PDF gravado em " + QDir::toNativeSeparators(pdf));
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(main.settings().current().labelSheet.startCell, 1);
}

} // namespace
} // namespace klb::test
