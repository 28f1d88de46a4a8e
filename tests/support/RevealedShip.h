#pragma once

#include "game/battle/ships/ShipClassifier.h"
#include "game/battle/ships/ShipTileIndex.h"
#include "game/world/World.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileMapLayer.h"

namespace vek::test {

// The ship's open cells drawn seen, as if the crew had looked everywhere: the sample crew has no box to
// see from.
inline void RevealOpenCells(TileMap& ship)
{
    for (uint32_t& cell : ship.layers[size_t(ship.foregroundLayerIndex)]->cells)
        if ((cell & TileCell::kSolid) == 0)
            cell |= TileCell::kHoleOrNoFog;
}

// The seen cells' nodes out of the fog too, as a reveal would take them: searches that skip fogged nodes
// then find the floor, and the camera follows the actors standing there.
inline void ClearNodeFog(World& world)
{
    ShipTileIndex ships(world);
    world.Registry.TileMaps.ForEach([&](TileMap& map) { ShipClassifier(map, ships).UpdateFog(); });
}

} // namespace vek::test
