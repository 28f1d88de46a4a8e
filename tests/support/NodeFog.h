#pragma once

#include "game/battle/ships/ShipClassifier.h"
#include "game/battle/ships/ShipTileIndex.h"
#include "game/world/World.h"
#include "game/world/tilemap/TileMap.h"

namespace vek::test {

// The seen cells' nodes out of the fog too, as a reveal would take them: searches that skip fogged nodes
// then find the floor, and the camera follows the actors standing there.
inline void ClearNodeFog(World& world)
{
    ShipTileIndex ships(world);
    world.Registry.TileMaps.ForEach([&](TileMap& map) { ShipClassifier(map, ships).UpdateFog(); });
}

} // namespace vek::test
