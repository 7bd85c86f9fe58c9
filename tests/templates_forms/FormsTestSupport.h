#pragma once

#include "intake/PrintRecord.h"

#include <ZXing/BarcodeFormat.h>

#include <QImage>
#include <QSize>

#include <memory>
#include <string>
#include <vector>

namespace klb {
class SdfDataSet;
}

namespace klb::test {

// Two shipments as the reader writes them: the first short, the second with long texts, a full
// item list and a two-letter AR-digital code.
PrintRecord sampleRecord(int which);

// Writes both as an ImpKlb.csv file and opens it as the reports' record set.
std::unique_ptr<SdfDataSet> openSampleRecords(const QString& fileName);

// Every symbol of the given format on a page image, read in overlapping tiles: the reader
// asserts when one image holds the same linear symbol twice (a label and its AR both carry the
// tracking code), so a tile is made to hold one symbol of a row, and every symbol is whole in
// at least one tile (tiles overlap by half).
std::vector<std::string> decodedTexts(const QImage& page, ZXing::BarcodeFormat format, QSize tile);

} // namespace klb::test
