/*
 * Encodes a text as a 2D symbol through zxing-cpp's writer, and rebuilds a DataMatrix that comes
 * back rectangular as a square one. The square path turns the text into ASCII codewords, takes the
 * smallest table size whose data capacity holds them, pads up to that capacity and appends
 * Reed-Solomon codewords. Placement then lays the codeword bits into the data area, and
 * squareDataMatrix draws each region with its finder and timing edges around those bits.
 */
#include "report/SymbolEncoder.h"

#include <ZXing/MultiFormatWriter.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace klb {

namespace {

// Square ECC 200 sizes with one Reed-Solomon block: symbol side, data regions per side, data
// codewords, error-correction codewords.
struct SquareSize {
    int side;
    // 1 or 2 in the table: one data region, or a 2 x 2 grid of them.
    int regions;
    int dataCodewords;
    int eccCodewords;
};
// Sorted by side and capacity, so the first entry that fits in squareDataMatrix is the smallest
// one.
constexpr std::array<SquareSize, 14> squareSizes{{{10, 1, 3, 5},
                                                  {12, 1, 5, 7},
                                                  {14, 1, 8, 10},
                                                  {16, 1, 12, 12},
                                                  {18, 1, 18, 14},
                                                  {20, 1, 22, 18},
                                                  {22, 1, 30, 20},
                                                  {24, 1, 36, 24},
                                                  {26, 1, 44, 28},
                                                  {32, 2, 62, 36},
                                                  {36, 2, 86, 42},
                                                  {40, 2, 114, 48},
                                                  {44, 2, 144, 56},
                                                  {48, 2, 174, 68}}};

// ASCII encodation: digit pairs as one codeword, other characters one each, characters above
// 127 behind an upper shift.
std::vector<int> asciiCodewords(const std::wstring& text) {
    // Example: the codes 65, '1', '2', 233 give 66, 142 (130 + 12), then 235 and 106.
    std::vector<int> codewords;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // Anything above 255 has no ASCII-encodation codeword, so the whole encoding fails.
        if (c > 255)
            throw std::invalid_argument("DataMatrix: character outside ISO 8859-1");
        const bool digit = c >= L'0' && c <= L'9';
        // Pairs only when the next character is a digit too: "123" gives 142 for "12" and 52 for
        // the lone "3".
        if (digit && i + 1 < text.size() && text[i + 1] >= L'0' && text[i + 1] <= L'9') {
            codewords.push_back(130 + (c - L'0') * 10 + (text[i + 1] - L'0'));
            ++i;
        } else if (c > 127) {
            codewords.push_back(235);
            codewords.push_back(c - 127);
        } else {
            codewords.push_back(c + 1);
        }
    }
    return codewords;
}

// Fills the data up to the symbol's capacity: one 129, then the 253-state randomised pads.
void pad(std::vector<int>& codewords, int capacity) {
    // The 129 goes in only when there is room; a full symbol gets no padding at all.
    if (int(codewords.size()) < capacity)
        codewords.push_back(129);
    while (int(codewords.size()) < capacity) {
        const int position = int(codewords.size()) + 1;
        // Example: 3 data codewords in a capacity of 5 give 129, then at position 5 the value 129
        // + 239 + 1 = 369, which wraps to 115.
        int value = 129 + ((149 * position) % 253) + 1;
        if (value > 254)
            value -= 254;
        codewords.push_back(value);
    }
}

// Reed-Solomon over GF(256) with the polynomial 0x12D and generator roots alpha^1..alpha^n.
std::vector<int> errorCorrection(const std::vector<int>& data, int count) {
    std::array<int, 256> exp{};
    std::array<int, 256> log{};
    // Builds the exponent and log tables by doubling and reducing by 0x12D; log[0] stays unset,
    // which is why multiply() tests for zero first.
    for (int i = 0, x = 1; i < 255; ++i) {
        exp[i] = x;
        log[x] = i;
        x <<= 1;
        if (x >= 256)
            x ^= 0x12D;
    }
    auto multiply = [&](int a, int b) { return a && b ? exp[(log[a] + log[b]) % 255] : 0; };
    // The generator is the product of (x - alpha^root) for root 1..count, leading coefficient at
    // index 0; for count 1 it is {1, 2}.
    std::vector<int> generator{1};
    for (int root = 1; root <= count; ++root) {
        std::vector<int> next(generator.size() + 1, 0);
        for (size_t i = 0; i < generator.size(); ++i) {
            next[i] ^= generator[i];
            next[i + 1] ^= multiply(generator[i], exp[root]);
        }
        generator = next;
    }
    // Long division of the data by the generator: each data codeword shifts the remainder left one
    // place and adds its multiple of the generator, leaving count ECC codewords.
    std::vector<int> remainder(count, 0);
    for (int value : data) {
        const int factor = value ^ remainder[0];
        remainder.erase(remainder.begin());
        remainder.push_back(0);
        for (int i = 0; i < count; ++i)
            remainder[i] ^= multiply(generator[i + 1], factor);
    }
    return remainder;
}

// The standard ECC 200 module placement of the codewords into the data area (rows x columns,
// without the finder patterns).
class Placement {
public:
    // Keeps a reference to the codewords, which must outlive the object; -1 in bits_ marks a
    // module not yet set.
    Placement(const std::vector<int>& codewords, int rows, int columns)
        : codewords_(codewords), rows_(rows), columns_(columns), bits_(rows * columns, -1) {}

    // Walks the data area in diagonal sweeps from row 4, column 0; each codeword fills eight
    // modules, and position counts codewords through the sweeps and the corner cases alike.
    std::vector<int> run() {
        int position = 0;
        int row = 4;
        int column = 0;
        do {
            // The four corner shapes place a codeword only for the matching area sizes and only
            // when the walk reaches that spot.
            if (row == rows_ && column == 0)
                corner1(position++);
            if (row == rows_ - 2 && column == 0 && columns_ % 4)
                corner2(position++);
            if (row == rows_ - 2 && column == 0 && columns_ % 8 == 4)
                corner3(position++);
            if (row == rows_ + 4 && column == 2 && !(columns_ % 8))
                corner4(position++);
            // Sweep up and to the right, placing a codeword wherever its anchor module is still
            // unset.
            do {
                if (row < rows_ && column >= 0 && at(row, column) < 0)
                    utah(row, column, position++);
                row -= 2;
                column += 2;
            } while (row >= 0 && column < columns_);
            row += 1;
            column += 3;
            // Sweep back down and to the left, with the same rule.
            do {
                if (row >= 0 && column < columns_ && at(row, column) < 0)
                    utah(row, column, position++);
                row += 2;
                column -= 2;
            } while (row < rows_ && column >= 0);
            row += 3;
            column += 1;
        } while (row < rows_ || column < columns_);
        // When no codeword reached the lower-right corner, its 2 x 2 block gets a fixed diagonal
        // pattern.
        if (at(rows_ - 1, columns_ - 1) < 0) {
            at(rows_ - 1, columns_ - 1) = 1;
            at(rows_ - 2, columns_ - 2) = 1;
            at(rows_ - 1, columns_ - 2) = 0;
            at(rows_ - 2, columns_ - 1) = 0;
        }
        return bits_;
    }

private:
    int& at(int row, int column) { return bits_[row * columns_ + column]; }

    // Positions past the top or left edge wrap to the other side, shifted so the codeword's shape
    // stays connected.
    void module(int row, int column, int codeword, int bit) {
        if (row < 0) {
            row += rows_;
            column += 4 - ((rows_ + 4) % 8);
        }
        if (column < 0) {
            column += columns_;
            row += 4 - ((columns_ + 4) % 8);
        }
        // Positions past the codeword list read as 0 bits.
        const int value = codeword < int(codewords_.size()) ? codewords_[codeword] : 0;
        // Bit 1 is the most significant: value >> 7.
        at(row, column) = (value >> (8 - bit)) & 1;
    }
    void utah(int r, int c, int k) {
        module(r - 2, c - 2, k, 1);
        module(r - 2, c - 1, k, 2);
        module(r - 1, c - 2, k, 3);
        module(r - 1, c - 1, k, 4);
        module(r - 1, c, k, 5);
        module(r, c - 2, k, 6);
        module(r, c - 1, k, 7);
        module(r, c, k, 8);
    }
    void corner1(int k) {
        module(rows_ - 1, 0, k, 1);
        module(rows_ - 1, 1, k, 2);
        module(rows_ - 1, 2, k, 3);
        module(0, columns_ - 2, k, 4);
        module(0, columns_ - 1, k, 5);
        module(1, columns_ - 1, k, 6);
        module(2, columns_ - 1, k, 7);
        module(3, columns_ - 1, k, 8);
    }
    void corner2(int k) {
        module(rows_ - 3, 0, k, 1);
        module(rows_ - 2, 0, k, 2);
        module(rows_ - 1, 0, k, 3);
        module(0, columns_ - 4, k, 4);
        module(0, columns_ - 3, k, 5);
        module(0, columns_ - 2, k, 6);
        module(0, columns_ - 1, k, 7);
        module(1, columns_ - 1, k, 8);
    }
    void corner3(int k) {
        module(rows_ - 3, 0, k, 1);
        module(rows_ - 2, 0, k, 2);
        module(rows_ - 1, 0, k, 3);
        module(0, columns_ - 2, k, 4);
        module(0, columns_ - 1, k, 5);
        module(1, columns_ - 1, k, 6);
        module(2, columns_ - 1, k, 7);
        module(3, columns_ - 1, k, 8);
    }
    void corner4(int k) {
        module(rows_ - 1, 0, k, 1);
        module(rows_ - 1, columns_ - 1, k, 2);
        module(0, columns_ - 3, k, 3);
        module(0, columns_ - 2, k, 4);
        module(0, columns_ - 1, k, 5);
        module(1, columns_ - 3, k, 6);
        module(1, columns_ - 2, k, 7);
        module(1, columns_ - 1, k, 8);
    }

    const std::vector<int>& codewords_;
    int rows_;
    int columns_;
    std::vector<int> bits_;
};

} // namespace

// Data and ECC codewords together exactly fill the chosen size's data area. Example: side 10 gives
// 8 x 8 = 64 modules, that is 8 codewords = 3 + 5.
ZXing::BitMatrix squareDataMatrix(const std::wstring& text) {
    std::vector<int> codewords = asciiCodewords(text);
    const SquareSize* size = nullptr;
    for (const SquareSize& candidate : squareSizes)
        if (candidate.dataCodewords >= int(codewords.size())) {
            size = &candidate;
            break;
        }
    if (!size)
        throw std::invalid_argument("DataMatrix: text too long for a single-block square");
    pad(codewords, size->dataCodewords);
    const std::vector<int> ecc = errorCorrection(codewords, size->eccCodewords);
    codewords.insert(codewords.end(), ecc.begin(), ecc.end());

    // Example: side 32 with 2 regions gives regions of (32 - 4) / 2 = 14 modules and a 28 x 28
    // data area.
    const int regionSide = (size->side - 2 * size->regions) / size->regions;
    const int dataSide = regionSide * size->regions;
    const std::vector<int> bits = Placement(codewords, dataSide, dataSide).run();

    ZXing::BitMatrix matrix(size->side, size->side);
    // Each region plus its edges: 16 modules for side 32, so the symbol is split into 16 x 16
    // blocks.
    const int regionWithFinder = regionSide + 2;
    for (int y = 0; y < size->side; ++y) {
        for (int x = 0; x < size->side; ++x) {
            const int ry = y % regionWithFinder;
            const int rx = x % regionWithFinder;
            bool dark;
            if (rx == 0 || ry == regionWithFinder - 1)
                dark = true; // solid left and bottom edges
            else if (ry == 0)
                dark = rx % 2 == 0; // alternating top edge
            else if (rx == regionWithFinder - 1)
                dark = ry % 2 == 1; // alternating right edge
            else
                dark = bits[(y / regionWithFinder * regionSide + ry - 1) * dataSide +
                            x / regionWithFinder * regionSide + rx - 1] == 1;
            if (dark)
                matrix.set(x, y);
        }
    }
    return matrix;
}

ZXing::BitMatrix encodeSymbol(ZXing::BarcodeFormat format, const std::wstring& text) {
    // Asks for no quiet zone and no fixed size.
    ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(format).setMargin(0).encode(text, 0, 0);
    // Only a non-square DataMatrix is encoded again; other formats and square results are returned
    // unchanged, and the square encoder may still throw for a text too long for its sizes.
    if (format == ZXing::BarcodeFormat::DataMatrix && matrix.width() != matrix.height())
        return squareDataMatrix(text);
    return matrix;
}

} // namespace klb
