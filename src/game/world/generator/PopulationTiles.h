#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "game/world/entities/Entity.h"
#include "game/world/tilemap/TileMapLayer.h"
#include "game/world/tilemap/WorldUnits.h"

#include <cstddef>
#include <cstdint>

namespace vek {

// The tile that holds a point in map pixels.
inline iVector2 PixelTile(fpVector2 pixels)
{
    return {FloorToTile(pixels.x / kTileWidth), FloorToTile(pixels.y / kTileHeight)};
}

// The tile must lie in the layer.
inline uint32_t& CellAt(TileMapLayer& layer, iVector2 tile)
{
    return layer
        .cells[static_cast<size_t>(tile.x) + static_cast<size_t>(tile.y) * static_cast<size_t>(layer.width)];
}

} // namespace vek
