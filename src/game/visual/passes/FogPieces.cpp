#include "game/visual/passes/FogPieces.h"

#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMapLayer.h"

#include <algorithm>

namespace vek {

namespace {

using FogCellBits::kClearOfFog;
using FogCellBits::kMarked;
using FogCellBits::kNoHalves;
constexpr uint32_t kCornerCell = FogCellBits::kCorner;

bool Marked(uint32_t cell)
{
    return (cell & kMarked) != 0;
}

uint32_t SlopeOf(uint32_t cell)
{
    return cell >> 29;
}

// The piece of a cell, its neighbours read through at(dx, dy).
template <typename Read> FogPiece PieceOf(const Read& at)
{
    FogPiece piece;
    const uint32_t cell = at(0, 0);
    if ((cell & kClearOfFog) != 0)
        return piece;
    const uint32_t up = at(0, -1), down = at(0, 1), left = at(-1, 0), right = at(1, 0);
    const uint32_t upLeft = at(-1, -1), upRight = at(1, -1), downLeft = at(-1, 1), downRight = at(1, 1);
    if (Marked(up) || Marked(down) || (Marked(left) && Marked(right)))
        return piece;
    const bool leftMarked = Marked(left) || Marked(upLeft) || Marked(downLeft);
    const bool rightMarked = Marked(right) || Marked(upRight) || Marked(downRight);
    if ((leftMarked && rightMarked) || ((cell & kNoHalves) != 0 && (leftMarked || rightMarked)))
        return piece;

    bool leftClosed = leftMarked;
    if (!leftClosed) {
        if (SlopeOf(upLeft) == 3 && Marked(at(-1, -2)))
            leftClosed = true;
        else if (SlopeOf(downLeft) == 1)
            leftClosed = Marked(at(-1, 2));
    }
    bool rightClosed = rightMarked;
    if (!rightClosed) {
        if (SlopeOf(upRight) == 7 && Marked(at(1, -2)))
            rightClosed = true;
        else if (SlopeOf(downRight) == 5)
            rightClosed = Marked(at(1, 2));
    }
    const bool half = leftClosed || rightClosed;
    if (half && ((up | down) & kNoHalves) != 0)
        return piece;

    // A diagonal needs a slope above or below, which most cells lack.
    if ((cell & kCornerCell) != 0 && ((up | down) & TileCell::kSlope) != 0 && !Marked(left) &&
        !Marked(right)) {
        const bool twoUp = Marked(at(0, -2));
        const bool twoDown = Marked(at(0, 2));
        const bool a = Marked(upLeft) || (twoUp && SlopeOf(up) == 7);
        const bool b = Marked(upRight) || (twoUp && SlopeOf(up) == 3);
        const bool e = Marked(downLeft) || (twoDown && SlopeOf(down) == 5);
        const bool f = Marked(downRight) || (twoDown && SlopeOf(down) == 1);
        const uint32_t middle = a || b ? up : down;
        if (int(a) + int(b) + int(e) + int(f) == 1 && (middle & TileCell::kSlope) != 0) {
            piece.shape = FogPiece::kDiagonal;
            piece.corner = f   ? FogPiece::kDownRight
                           : e ? FogPiece::kDownLeft
                           : b ? FogPiece::kUpRight
                               : FogPiece::kUpLeft;
            return piece;
        }
    }
    piece.shape = half ? FogPiece::kHalves : FogPiece::kFull;
    piece.leftClosed = leftClosed;
    piece.rightClosed = rightClosed;
    return piece;
}

// The bits of word w standing for columns of the rectangle, of width columns.
uint64_t ColumnsIn(size_t w, size_t width)
{
    const size_t first = w * 64;
    if (first >= width)
        return 0;
    return width - first >= 64 ? ~uint64_t(0) : (uint64_t(1) << (width - first)) - 1;
}

// Bit k of the result is bit k + shift of the row's words (shift 1 or 2).
uint64_t Shifted(const uint64_t* row, size_t words, size_t w, int shift)
{
    const uint64_t next = w + 1 < words ? row[w + 1] << (64 - shift) : 0;
    return row[w] >> shift | next;
}

// Sets bit k of marks and of clears for the marked and the clear cells word(k) of k0 <= k < k1.
template <typename Word>
void ReadRow(const Word& word, size_t k0, size_t k1, uint64_t* marks, uint64_t* clears)
{
    for (size_t k = k0; k < k1;) {
        const size_t end = std::min(k1, (k / 64 + 1) * 64);
        uint64_t m = 0, c = 0;
        for (; k < end; ++k) {
            const uint32_t cell = word(k);
            m |= uint64_t((cell & kMarked) != 0) << (k % 64);
            c |= uint64_t((cell & kClearOfFog) != 0) << (k % 64);
        }
        marks[(end - 1) / 64] |= m;
        clears[(end - 1) / 64] |= c;
    }
}

} // namespace

uint32_t FogCell(const TileMapLayer& layer, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= layer.width || y >= layer.height)
        return 0;
    const size_t index = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(layer.width);
    return index < layer.cells.size() ? layer.cells[index] : 0;
}

FogPiece ClassifyFogCell(const TileMapLayer& layer, int32_t x, int32_t y)
{
    return PieceOf([&](int32_t dx, int32_t dy) { return FogCell(layer, x + dx, y + dy); });
}

FogRows::FogRows(const TileMapLayer& layer, const iRect& cells) : m_layer(layer), m_cells(cells)
{
    if (cells.width <= 0 || cells.height <= 0)
        return;
    m_whole = layer.cells.size() >=
              static_cast<size_t>(std::max(layer.width, 0)) * static_cast<size_t>(std::max(layer.height, 0));
    // The marks of the rectangle's rows and two more above and below, over its columns and one more on
    // each side, bit k for column cells.x - 1 + k; the cells clear of fog likewise.
    const size_t span = static_cast<size_t>(cells.width) + 2;
    m_words = (span + 63) / 64;
    const size_t rows = static_cast<size_t>(cells.height) + 4;
    std::vector<uint64_t> scratch(3 * rows * m_words);
    uint64_t* const marked = scratch.data();
    uint64_t* const clear = marked + rows * m_words;
    uint64_t* const spread = clear + rows * m_words;
    const int32_t c0 = cells.x - 1;
    // Only columns inside the layer have words; the rest read as 0.
    const size_t k0 = static_cast<size_t>(std::clamp<int64_t>(-int64_t(c0), 0, int64_t(span)));
    const size_t k1 = static_cast<size_t>(std::clamp<int64_t>(int64_t(layer.width) - c0, 0, int64_t(span)));
    for (size_t r = 0; r < rows; ++r) {
        const int32_t y = cells.y - 2 + static_cast<int32_t>(r);
        if (y < 0 || y >= layer.height)
            continue;
        uint64_t* marks = marked + r * m_words;
        uint64_t* clears = clear + r * m_words;
        if (m_whole) {
            const uint32_t* row =
                layer.cells.data() + static_cast<size_t>(y) * static_cast<size_t>(layer.width);
            ReadRow([row, c0](size_t k) { return row[c0 + static_cast<ptrdiff_t>(k)]; }, k0, k1, marks,
                    clears);
        } else {
            ReadRow([&layer, c0, y](size_t k) { return FogCell(layer, c0 + static_cast<int32_t>(k), y); }, k0,
                    k1, marks, clears);
        }
    }
    // Per row, the marks of a column and the two beside it, bit k for column cells.x + k.
    for (size_t r = 0; r < rows; ++r) {
        const uint64_t* marks = marked + r * m_words;
        for (size_t w = 0; w < m_words; ++w)
            spread[r * m_words + w] =
                marks[w] | Shifted(marks, m_words, w, 1) | Shifted(marks, m_words, w, 2);
    }
    m_full.resize(static_cast<size_t>(cells.height) * m_words);
    m_undecided.resize(m_full.size());
    for (size_t i = 0; i < static_cast<size_t>(cells.height); ++i) {
        const size_t r = i + 2;
        const uint64_t* above = marked + (r - 1) * m_words;
        const uint64_t* own = marked + r * m_words;
        const uint64_t* below = marked + (r + 1) * m_words;
        const uint64_t* clears = clear + r * m_words;
        for (size_t w = 0; w < m_words; ++w) {
            uint64_t near = 0;
            for (size_t n = r - 2; n <= r + 2; ++n)
                near |= spread[n * m_words + w];
            const uint64_t none = Shifted(clears, m_words, w, 1) | Shifted(above, m_words, w, 1) |
                                  Shifted(below, m_words, w, 1) | (own[w] & Shifted(own, m_words, w, 2));
            const uint64_t inside = ColumnsIn(w, static_cast<size_t>(cells.width));
            m_full[i * m_words + w] = ~none & ~near & inside;
            m_undecided[i * m_words + w] = ~none & near & inside;
        }
    }
}

FogPiece FogRows::Classify(int32_t x, int32_t y) const
{
    // Cells whose neighbours all lie in the layer are read straight from the row.
    if (m_whole && x >= 1 && x < m_layer.width - 1 && y >= 2 && y < m_layer.height - 2) {
        const ptrdiff_t width = m_layer.width;
        const uint32_t* at = m_layer.cells.data() + x + y * width;
        return PieceOf([at, width](int32_t dx, int32_t dy) { return at[dx + dy * width]; });
    }
    return ClassifyFogCell(m_layer, x, y);
}

} // namespace vek
