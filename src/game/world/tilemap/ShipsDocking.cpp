/*
 * Folds the docking states of the registered tile maps into one flag; a world without maps gives
 * false.
 */
#include "game/world/tilemap/ShipsDocking.h"

#include "game/world/World.h"
#include "game/world/tilemap/TileMap.h"

namespace vek {

bool AnyShipDockingIn(const World& world)
{
    bool docking = false;
    world.Registry.TileMaps.ForEach(
        [&docking](const TileMap& map) { docking = docking || map.dockingState == DockingState::DockingIn; });
    return docking;
}

} // namespace vek
