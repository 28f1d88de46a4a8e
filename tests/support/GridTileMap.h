#pragma once

#include "TileGrid.h"
#include "engine/foundation/math/Random.h"
#include "game/world/tilemap/TileMap.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vek::test {

// A ship of one layer drawn as rows of grid characters (TileGrid.h), row 0 on top: the layer is the
// foreground, room 0 covers it and the graph has one cleared node per cell. The map entity stands at the
// origin and has no hull.
inline std::unique_ptr<TileMap> GridTileMap(const std::vector<std::string>& rows,
                                            std::shared_ptr<Tileset> tileset = GridTileset())
{
    auto map = std::make_unique<TileMap>(Random::GetGlobal());
    map->layers.push_back(GridLayer(rows, std::move(tileset)));
    map->foregroundLayerIndex = 0;
    RoomInfo room;
    room.width = map->layers[0]->width;
    room.height = map->layers[0]->height;
    room.capacity = 0;
    room.UpdateEnvironmentIndex();
    map->rooms.push_back(room);
    map->InitGraph();
    return map;
}

} // namespace vek::test
