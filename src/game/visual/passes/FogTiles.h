#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/iRect.h"

#include <cstdint>

namespace vek {

class QuadBatch;
struct TextureRef;
struct TileMapLayer;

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

// The fog tiles: soft, half soft and the four diagonals in the order of FogPiece::Corner.
struct FogTileSet
{
    const TextureRef* soft = nullptr;
    const TextureRef* halfSoft = nullptr;
    const TextureRef* diagonals[4] = {};
};

// The quads of the cells of the rectangle, rows in order, each 1.5 by 2 cells centred on its cell, placed
// from origin at depth z, in opaque white; the batch must be begun.
void DrawFogCells(QuadBatch& batch, const TileMapLayer& layer, const iRect& cells, const fpVector2& origin,
                  float z, const FogTileSet& tiles);

} // namespace vek
