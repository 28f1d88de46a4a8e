#pragma once

#include "engine/foundation/math/iRect.h"
#include "game/world/tilemap/TileCell.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vek {

struct TileMapLayer;

// What the fog reads of a cell word.
namespace FogCellBits {
// Explored, or outside the ship: no fog of its own.
constexpr uint32_t kClearOfFog = TileCell::kOutsideOrHole;
constexpr uint32_t kMarked = TileCell::kHoleOrNoFog;
// Keeps its fog whole against a wall beside it.
constexpr uint32_t kNoHalves = TileCell::kInactiveObject;
// Takes the diagonal corners.
constexpr uint32_t kCorner = TileCell::kStopsProjectiles;
} // namespace FogCellBits

// Which soft black quads an unexplored cell of a ship's foreground layer gets, read from its neighbours'
// outside and revealed marks, so that the fog ends softly at explored rooms and follows their slopes.
struct FogPiece
{
    enum Shape : uint8_t
    {
        kNone,
        kFull,
        // The half quads of the open sides; both sides closed draw nothing.
        kHalves,
        kDiagonal,
    };
    // Which copy of the diagonal tile a single marked corner takes.
    enum Corner : uint8_t
    {
        kDownRight, // as loaded
        kDownLeft,  // left and right exchanged
        kUpRight,   // top and bottom exchanged
        kUpLeft,    // both exchanged
    };

    Shape shape = kNone;
    bool leftClosed = false;
    bool rightClosed = false;
    Corner corner = kDownRight;
};

// The cell word at (x, y), 0 outside the layer.
uint32_t FogCell(const TileMapLayer& layer, int32_t x, int32_t y);

// The piece of cell (x, y).
FogPiece ClassifyFogCell(const TileMapLayer& layer, int32_t x, int32_t y);

// The pieces of a rectangle's cells, the same as ClassifyFogCell's, row by row. Most of a ship is far from
// any explored cell or inside one, so whole-row bit masks of the marks settle most cells at once: a cell
// with no mark among its neighbours (a column and two rows round it) is full, and one clear of fog, marked
// above or below, or marked on both sides has none. Only the cells left are read neighbour by neighbour.
class FogRows
{
public:
    FogRows(const TileMapLayer& layer, const iRect& cells);

    // visit(x, piece) for each cell of row y of the rectangle that has a piece, left to right.
    template <typename Visit> void ForEach(int32_t y, Visit&& visit) const
    {
        const size_t first = static_cast<size_t>(y - m_cells.y) * m_words;
        for (size_t w = 0; w < m_words; ++w) {
            const uint64_t full = m_full[first + w];
            for (uint64_t left = full | m_undecided[first + w]; left != 0; left &= left - 1) {
                const int bit = std::countr_zero(left);
                const int32_t x = m_cells.x + static_cast<int32_t>(w * 64) + bit;
                if ((full >> bit & 1u) != 0) {
                    visit(x, FogPiece{FogPiece::kFull});
                    continue;
                }
                const FogPiece piece = Classify(x, y);
                if (piece.shape != FogPiece::kNone)
                    visit(x, piece);
            }
        }
    }

private:
    FogPiece Classify(int32_t x, int32_t y) const;

    const TileMapLayer& m_layer;
    iRect m_cells;
    bool m_whole = false;
    size_t m_words = 0;
    // Per row of the rectangle, bit k of word w standing for column x + 64 w + k.
    std::vector<uint64_t> m_full;
    std::vector<uint64_t> m_undecided;
};

} // namespace vek
