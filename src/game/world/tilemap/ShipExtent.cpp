/*
 * Computes the ships' rectangles in world space from their tile maps and merges those of the
 * docked ones.
 */
#include "game/world/tilemap/ShipExtent.h"

#include "game/world/World.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>

namespace vek {

fpRect ShipExtent(const TileMap& map)
{
    const TileMapLayer* layer = map.GetForegroundLayer();
    if (!layer)
        return {};
    const fpVector2 origin = map.TileToWorld(layer->tileOffset);
    return {origin.x, origin.y, static_cast<float>(layer->width * kTileWidth),
            static_cast<float>(layer->height * kTileHeight)};
}

bool DockedShipsRect(const World& world, fpRect& out)
{
    bool any = false;
    fpRect ships;
    world.Registry.TileMaps.ForEach([&](const TileMap& map) {
        const fpRect extent = ShipExtent(map);
        // A ship without a foreground layer has an empty extent, which would otherwise pull the
        // union towards the world origin.
        if (map.dockingState != DockingState::Docked || extent == fpRectZero())
            return;
        if (any) {
            // Right and bottom are taken before x and y move. Ships covering x 0 to 10 and -5 to 3
            // give right 10, x -5 and width 15.
            const float right = std::max(ships.Right(), extent.Right());
            const float bottom = std::max(ships.Bottom(), extent.Bottom());
            ships.x = std::min(ships.x, extent.x);
            ships.y = std::min(ships.y, extent.y);
            ships.width = right - ships.x;
            ships.height = bottom - ships.y;
        } else {
            ships = extent;
        }
        any = true;
    });
    if (any)
        out = ships;
    return any;
}

} // namespace vek
