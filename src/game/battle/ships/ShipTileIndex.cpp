/*
 * Finds the node at a world tile from a list of the live ships' layers and origins, taken once in
 * the constructor. The list is not kept up to date, so an index serves only while no ship moves,
 * comes or goes.
 */
#include "game/battle/ships/ShipTileIndex.h"

#include "game/world/World.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include <cstdint>

namespace vek {

ShipTileIndex::ShipTileIndex(const World& world)
{
    world.Registry.TileMaps.ForEach([&](TileMap& map) {
        if (map.RemovalState == 0 && map.GetForegroundLayer())
            m_spans.push_back({&map, map.GetForegroundLayer(), map.GetTilePosition()});
    });
}

GraphNode* ShipTileIndex::GetNode(iVector2 worldTile)
{
    for (const Span& span : m_spans) {
        const TileMapLayer& layer = *span.layer;
        // Worked out in 64 bits, so that the difference of far-apart tiles cannot overflow.
        const int64_t x = int64_t(worldTile.x) - span.origin.x - layer.tileOffset.x;
        const int64_t y = int64_t(worldTile.y) - span.origin.y - layer.tileOffset.y;
        if (x < 0 || y < 0 || x >= layer.width || y >= layer.height)
            continue;
        const uint32_t word =
            layer.cells.empty() ? TileCell::kOutsideLayer : layer.cells[size_t(x + y * int64_t(layer.width))];
        if ((word & TileCell::kOutsideHull) != 0)
            continue;
        // The layer's offset counts for the cell but not for the node grid: with origin 10 and
        // offset 2, tile 15 is cell 3 and node 5. A tile before the grid ends the search with
        // null, and no later ship is asked.
        const int64_t localX = int64_t(worldTile.x) - span.origin.x;
        const int64_t localY = int64_t(worldTile.y) - span.origin.y;
        return localX < 0 || localY < 0 ? nullptr
                                        : span.map->GetCell(iVector2(int32_t(localX), int32_t(localY)));
    }
    return nullptr;
}

} // namespace vek
