#pragma once

#include "print/LayoutTable.h"

#include <QSize>
#include <QString>

#include <optional>

namespace klb {

// Width and height of the thermal paper in whole centimetres.
struct LabelSize {
    int width = 10;
    int height = 15;
};

// Centimetres from device pixels: pixels / horizontal dpi x 2.6, to the nearest whole number
// with halves to the even neighbour. The labels were measured this way from the start (2.6, not
// 2.54, and the height divided by the horizontal resolution too), and the size checks below are
// tuned to it.
LabelSize labelSizeFromPixels(QSize paperPixels, int horizontalDpi);

// The label size by the row's rule. Selects the thermal printer in the printer layer (that
// selection stays) and reads its paper in portrait, whatever orientation an earlier job left.
// Throws PrinterError for PrinterOnly when the printer cannot be selected.
LabelSize measureLabel(LabelSizeRule rule, const QString& thermalSelection);

// What a failing size check shows before the job ends.
struct SizeCheckFailure {
    QString caption;
    QString text;
    bool errorIcon = true;
};

// Nothing when the size passes the check.
std::optional<SizeCheckFailure> checkLabelSize(SizeCheck check, LabelSize size);

} // namespace klb
