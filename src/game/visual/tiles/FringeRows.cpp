#include "game/visual/tiles/FringeRows.h"

#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <array>

namespace vek {

namespace {

using namespace FringeCellBits;

// Which sides of a cell are open, one bit each.
constexpr uint8_t kOpenR = 1;
constexpr uint8_t kOpenL = 2;
constexpr uint8_t kOpenU = 4;
constexpr uint8_t kOpenD = 8;

// The open sides of a solid cell by its slope bits 29 to 31: a slope opens the sides its bits name.
constexpr std::array<uint8_t, 8> kSlopeOpenSides = [] {
    std::array<uint8_t, 8> table{};
    for (uint32_t bits = 0; bits < 8; ++bits) {
        const uint32_t w = bits << 29;
        uint8_t open = 0;
        if ((w & kSlopeSide) == kSlopeSide)
            open |= kOpenR;
        if ((w & kSlopeSide) == kSlope)
            open |= kOpenL;
        if ((w & kSlope) != 0)
            open |= (w & kSlopeDown) != 0 ? kOpenD : kOpenU;
        table[bits] = open;
    }
    return table;
}();

constexpr FringeRows::Row kOpenRow{~0ull, ~0ull, ~0ull, ~0ull, 0, 0};

// Columns first to last (inclusive, inside the layer) of one layer row into bits from bit on; empty cells
// outside the ship count as closed, so that no fringe faces them.
FringeRows::Row ReadRow(const uint32_t* cells, int32_t first, int32_t last, int bit, uint64_t openAround)
{
    uint64_t open = openAround, material = 0, slope = 0;
    uint64_t right = 0, left = 0, up = 0, down = 0;
    for (uint64_t one = 1ull << bit; first <= last; ++first, one <<= 1) {
        const uint32_t word = cells[first];
        const uint32_t kind = word & (kMaterial | kOutside);
        open |= kind == 0 ? one : 0;
        material |= (word & kMaterial) != 0 ? one : 0;
        // The rare test first, as the other one flips from cell to cell.
        if ((word & kSlope) == 0 || kind == 0)
            continue;
        // Rare: a slope's sides.
        const uint8_t sides = kSlopeOpenSides[word >> 29];
        right |= (sides & kOpenR) != 0 ? one : 0;
        left |= (sides & kOpenL) != 0 ? one : 0;
        up |= (sides & kOpenU) != 0 ? one : 0;
        down |= (sides & kOpenD) != 0 ? one : 0;
        slope |= (word & kMaterial) != 0 ? one : 0;
    }
    return {open | right, open | left, open | up, open | down, material, slope};
}

} // namespace

FringeRows::FringeRows(const TileMapLayer& layer, int32_t c0, int32_t r0, int32_t c1, int32_t r1)
    : m_c0(c0), m_c1(c1), m_r0(r0 - 2), m_width(layer.width),
      m_strips(static_cast<size_t>((c1 - c0 + kStripColumns - 1) / kStripColumns)),
      m_height(static_cast<size_t>(r1 - r0 + 4))
{
    // Reused between draws, as the view's fringes are drawn every frame on the main thread.
    thread_local std::vector<Row> scratch;
    scratch.resize(m_strips * m_height);
    Row* out = scratch.data();
    for (size_t strip = 0; strip < m_strips; ++strip) {
        const int32_t first = FirstColumn(strip) - 1;
        const int32_t last = std::min(first + 1 + kStripColumns, m_c1);
        const int32_t from = std::max(first, 0), to = std::min(last, m_width - 1);
        const uint64_t openAround = ~InLayer(strip) & ((2ull << (last - first)) - 1);
        for (int32_t r = m_r0; r < r1 + 2; ++r)
            *out++ = r < 0 || r >= layer.height
                         ? kOpenRow
                         : ReadRow(layer.cells.data() + static_cast<size_t>(r) * static_cast<size_t>(m_width),
                                   from, to, from - first, openAround);
    }
    m_rows = scratch.data();
}

uint64_t FringeRows::Interior(size_t strip) const
{
    const int32_t first = FirstColumn(strip);
    const int32_t n = std::min(first + kStripColumns, m_c1) - first;
    return ((1ull << n) - 1) << 1;
}

uint64_t FringeRows::InLayer(size_t strip) const
{
    const int32_t first = FirstColumn(strip);
    const int32_t n = std::min(first + kStripColumns, m_c1) - first;
    return Interior(strip) | (first > 0 ? 1ull : 0) | (first + n < m_width ? 2ull << n : 0);
}

} // namespace vek
