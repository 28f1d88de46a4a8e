#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/iRect.h"
#include "game/visual/passes/FogPieces.h"

namespace vek {

class QuadBatch;
struct TextureRef;
struct TileMapLayer;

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
