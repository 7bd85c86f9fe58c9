#pragma once

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>

#include <string>

namespace klb {

// The modules of a symbol, without quiet zone: zxing-cpp's writer, except that a DataMatrix is
// always a square ECC 200 symbol. zxing picks the smallest symbol by capacity and so prints
// short texts as rectangles (12 x 26 and the like), which many scanners and the sorting
// machines' readers do not take. Each character of `text` is one character of the symbol's
// data. Throws std::exception when the text cannot be encoded.
ZXing::BitMatrix encodeSymbol(ZXing::BarcodeFormat format, const std::wstring& text);

// A square ECC 200 DataMatrix of the text (single-block sizes, 10 x 10 to 48 x 48), in ASCII
// encodation. Throws std::invalid_argument when the text is too long for those sizes.
ZXing::BitMatrix squareDataMatrix(const std::wstring& text);

} // namespace klb
