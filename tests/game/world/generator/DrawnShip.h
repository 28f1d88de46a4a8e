#pragma once

#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"
#include "game/world/generator/SpawnEntity.h"

#include "../../../support/GridTileMap.h"
#include "../../../support/TestGraph.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vek::test {

// A ship drawn as grid rows (TileGrid.h) with a second picture of room digits, one per cell ('0' for the
// default room): the rooms with their open cells, the doors ('D') as door tiles, the walk graph without
// flights, and the exit tile.
inline std::unique_ptr<TileMap> DrawnShip(const std::vector<std::string>& rows,
                                          const std::vector<std::string>& rooms, iVector2 exit)
{
    auto map = GridTileMap(rows);
    TileMapLayer& layer = *map->layers[0];
    if (rooms.size() != rows.size())
        throw std::invalid_argument("room picture and grid differ in height");
    for (int32_t y = 0; y < layer.height; ++y) {
        for (int32_t x = 0; x < layer.width; ++x) {
            const uint32_t room = uint32_t(rooms[size_t(y)].at(size_t(x)) - '0');
            uint32_t& cell = layer.cells[size_t(y * layer.width + x)];
            cell |= room << TileCell::kRoomIndexShift;
            while (map->rooms.size() <= room) {
                RoomInfo info;
                info.roomIndex = int32_t(map->rooms.size());
                map->rooms.push_back(info);
            }
            if ((cell & TileCell::kSolid) == 0 && rows[size_t(y)][size_t(x)] != 'D')
                ++map->rooms[room].openCellCount;
            if (rows[size_t(y)][size_t(x)] == 'D')
                map->doorTiles.insert({x, y});
        }
    }
    TestGraphBuilder(layer, map->GetGraph()).Build(false);
    map->exitTile = exit;
    return map;
}

// A record of a patch entity of that definition standing on the tile, in the room.
inline SpawnEntity StandingRecord(const char* definition, iVector2 tile, int32_t room, float rotation = 0.0f)
{
    auto entity = std::make_shared<Patchset::Entity>();
    entity->definitionName = const_string_ref(definition);
    entity->position = {float(tile.x * kTileWidth + kTileWidth / 2), float((tile.y + 1) * kTileHeight)};
    entity->rotation = rotation;
    SpawnEntity record;
    record.ownedEntity = entity;
    record.pEntity = entity.get();
    record.room = room;
    SpawnDescriptor::FromDefinitionName(definition, nullptr, entity->position, record.descriptor);
    record.descriptor.tile = tile;
    return record;
}

} // namespace vek::test
