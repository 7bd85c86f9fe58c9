/*
 * Measures the thermal label in whole centimetres and checks it against a layout row's size rule.
 * measureLabel picks by rule between a fixed 10x15, the PDF target or the selected printer's
 * paper, and checkLabelSize then gives the dialog text when the size falls short.
 */
#include "print/LabelSize.h"

#include "print/PrinterLayer.h"
#include "settings/Settings.h"

#include <cmath>

namespace klb {

namespace {

constexpr double centimetreFactor = 2.6;

// For example, 1218 pixels at 203 dpi are 6 inches, times 2.6 is 15.6, which rounds to 16.
int toCentimetres(int pixels, int dpi) {
    // std::nearbyint rounds halves to even in the default rounding mode.
    return int(std::nearbyint(double(pixels) / dpi * centimetreFactor));
}

// The printer selection and raw mode off stay set after this call; only the orientation is put
// back.
LabelSize measureOnPrinter(const QString& name) {
    PrinterLayer& layer = printerLayer();
    layer.selectPrinter(name);
    layer.setRawModeOff();
    // The paper as it lies in the printer: an earlier job may have left the printer turned to
    // landscape, and the same roll must not read as another label size the next time.
    const QPageLayout::Orientation previous = layer.orientation();
    layer.setOrientation(QPageLayout::Portrait);
    const LabelSize size =
        labelSizeFromPixels(layer.paperSizePixels(), layer.horizontalResolution());
    layer.setOrientation(previous);
    return size;
}

SizeCheckFailure error(const char* text) {
    return {QStringLiteral("Erro:"), QString::fromUtf8(text), true};
}

} // namespace

LabelSize labelSizeFromPixels(QSize paperPixels, int horizontalDpi) {
    // A resolution of 0 or below gives 0x0, which fails every check except None.
    if (horizontalDpi <= 0)
        return {0, 0};
    return {toCentimetres(paperPixels.width(), horizontalDpi),
            toCentimetres(paperPixels.height(), horizontalDpi)};
}

LabelSize measureLabel(LabelSizeRule rule, const QString& thermalSelection) {
    switch (rule) {
    case LabelSizeRule::None:
        // LabelSize{} is 10x15 by its member defaults.
        return {};
    case LabelSizeRule::PdfOrPrinter:
        if (thermalSelection == SaveToPdfSelection)
            return {10, 15};
        return measureOnPrinter(thermalSelection);
    case LabelSizeRule::PrinterWithFallback:
        try {
            return measureOnPrinter(thermalSelection);
        } catch (const PrinterError&) {
            // Only PrinterError falls back to 10x15; any other exception still leaves the
            // function.
            return {10, 15};
        }
    case LabelSizeRule::PrinterOnly:
        return measureOnPrinter(thermalSelection);
    }
    // Reached only for a value outside the enum's cases.
    return {};
}

std::optional<SizeCheckFailure> checkLabelSize(SizeCheck check, LabelSize size) {
    const int w = size.width;
    const int h = size.height;
    switch (check) {
    case SizeCheck::None:
        break;
    case SizeCheck::B:
        if (w < 10 || h < 15)
            return error("Obrigatório Etiqueta >= 10x15");
        break;
    case SizeCheck::BPrime:
        // BPrime also accepts a 15x10 label lying sideways, which B rejects.
        if (!((w >= 10 && h >= 15) || (w >= 15 && h >= 10)))
            return error("Obrigatório Etiqueta >= 10x15");
        break;
    case SizeCheck::C:
        if (h < 15)
            return error("Impressão disponivel apenas para etiquetas 10x15 ou maiores.");
        break;
    case SizeCheck::D:
        if (w < 10 || h < 15)
            return error("Disponível apenas para etiquetas 10x15 ou maiores");
        break;
    case SizeCheck::E:
        // E tests the height only, allows 13 and 14, and shows a warning rather than an error
        // icon.
        if (h < 13)
            return SizeCheckFailure{
                QStringLiteral("Atenção:"),
                QStringLiteral(
                    "Tamanho do papel inválido. use etiqueta/papel maior ou igual a 10x15"),
                false};
        break;
    }
    return std::nullopt;
}

} // namespace klb
