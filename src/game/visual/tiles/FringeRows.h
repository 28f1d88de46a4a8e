#pragma once

#include "game/world/tilemap/TileCell.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vek {

struct TileMapLayer;

// What the fringes read of a cell word, in the cell word's own bits.
namespace FringeCellBits {
// A fringe grows on the open sides of these cells.
constexpr uint32_t kMaterial = TileCell::kStopsProjectiles;
constexpr uint32_t kOutside = TileCell::kOutsideHull;
constexpr uint32_t kSlope = TileCell::kSlope;
constexpr uint32_t kSlopeDown = TileCell::kFloorSlope;
// Bits 29 and 31: which side a slope leaves open.
constexpr uint32_t kSlopeSide = TileCell::kSlope | TileCell::kSlopeRising;
constexpr uint32_t kSlopeBits = TileCell::kSlopeMask;
} // namespace FringeCellBits

// The open sides of the cells a rectangle's fringes look at (one column and two rows round it, open space
// outside the layer) as bit rows, so that the tests of a fringe run on a whole row at once. The columns go
// in strips of up to 62 with the column on either side: bit k of a strip stands for column first - 1 + k.
class FringeRows
{
public:
    static constexpr int32_t kStripColumns = 62;

    // One row of a strip.
    struct Row
    {
        uint64_t openRight, openLeft, openUp, openDown;
        uint64_t material;
        // The material cells with a slope.
        uint64_t slope;
    };

    // Each fringe test of a row's cells about the cells beside them, bit k for the cell at bit k.
    struct Tests
    {
        uint64_t floorLeft, floorRight, ceilingLeft, ceilingRight;
    };

    // The rectangle's columns c0 to c1 - 1 and rows r0 to r1 - 1, all inside the layer.
    FringeRows(const TileMapLayer& layer, int32_t c0, int32_t r0, int32_t c1, int32_t r1);

    size_t Strips() const { return m_strips; }
    // The first of the rectangle's columns in the strip.
    int32_t FirstColumn(size_t strip) const { return m_c0 + static_cast<int32_t>(strip) * kStripColumns; }
    // The strip's bits of the rectangle's own columns.
    uint64_t Interior(size_t strip) const;
    // The strip's bits of the columns inside the layer.
    uint64_t InLayer(size_t strip) const;
    // Row r of the strip, r from r0 - 2 to r1 + 1; the rows above and below it follow in memory.
    const Row* At(size_t strip, int32_t r) const
    {
        return m_rows + strip * m_height + static_cast<size_t>(r - m_r0);
    }

    // The tests of the row at row, which reads the rows above and below it.
    static Tests TestsOf(const Row* row)
    {
        const Row &above = row[-1], &at = row[0], &below = row[1];
        const uint64_t downEnds = at.openDown & ~below.openDown, upEnds = at.openUp & ~above.openUp;
        // Each column's answer is asked by the cell on its other side, hence the shifts.
        return {(~at.openLeft & (downEnds | (~at.openDown & above.openLeft))) << 1,
                (~at.openRight & (downEnds | (~at.openDown & above.openRight))) >> 1,
                (~at.openLeft & (upEnds | (~at.openUp & below.openLeft))) << 1,
                (~at.openRight & (upEnds | (~at.openUp & below.openRight))) >> 1};
    }

private:
    int32_t m_c0;
    int32_t m_c1;
    int32_t m_r0;
    int32_t m_width;
    size_t m_strips;
    size_t m_height;
    const Row* m_rows = nullptr;
};

} // namespace vek
