/*
 * Floods one room through the foreground cells, writing its number into their room bits and
 * gathering its bounds, open cell count and door tiles on the way. Room number 0 means unclaimed,
 * so earlier rooms keep their cells. The copy to the other layers comes last, because it walks the
 * finished bounds and reads the room number back from the foreground.
 */
#include "game/world/generator/RoomFill.h"

#include "game/world/tilemap/TileCell.h"
#include "game/world/generator/PopulationTiles.h"

#include <algorithm>
#include <cstdint>

namespace vek {
namespace {

// The order in which a filled tile hands on its eight neighbours.
constexpr iVector2 kNeighbours[] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};

// The mask cuts off a number too large for the field: with five bits, 33 would become 1. Populate
// throws before a room gets such a number.
uint32_t RoomBits(int32_t roomIndex)
{
    return (static_cast<uint32_t>(roomIndex) << TileCell::kRoomIndexShift) & TileCell::kRoomIndexMask;
}

void SetRoomBits(uint32_t& cell, uint32_t bits)
{
    cell = (cell & ~TileCell::kRoomIndexMask) | bits;
}

// The room's foreground tiles, moved by the layers' pixel offsets onto each other layer.
void CopyRoomToLayers(TileMap& map, const RoomInfo& room)
{
    const TileMapLayer& foreground = *map.GetForegroundLayer();
    const uint32_t bits = RoomBits(room.roomIndex);
    for (const auto& layer : map.layers) {
        if (layer.get() == &foreground || layer->cells.empty())
            continue;
        // A layer one tile to the right of the foreground has a shift of 1, so foreground tile 5
        // lies on its tile 4.
        const iVector2 shift = PixelTile({layer->pixelOffset.x - foreground.pixelOffset.x,
                                          layer->pixelOffset.y - foreground.pixelOffset.y});
        // A room whose "room_info" stands far outside the layer must not overflow its far edge.
        const int64_t endX = std::min<int64_t>(int64_t{room.x} + room.width, foreground.width);
        const int64_t endY = std::min<int64_t>(int64_t{room.y} + room.height, foreground.height);
        for (int32_t y = std::max(room.y, 0); y < endY; ++y) {
            for (int32_t x = std::max(room.x, 0); x < endX; ++x) {
                const iVector2 there{x - shift.x, y - shift.y};
                // The bounds are a rectangle and can also enclose cells of other rooms, hence the
                // test per cell.
                if (TileCell::RoomIndexOf(foreground.GetCellWord({x, y})) ==
                        static_cast<uint32_t>(room.roomIndex) &&
                    layer->Contains(there))
                    SetRoomBits(CellAt(*layer, there), bits);
            }
        }
    }
}

} // namespace

void FillRoom(TileMap& map, RoomInfo& room, iVector2 start, const DoorClaims& doors,
              const std::vector<SpawnEntity>& spawns)
{
    TileMapLayer& foreground = *map.layers[static_cast<size_t>(map.foregroundLayerIndex)];
    const uint32_t bits = RoomBits(room.roomIndex);
    iVector2 low{room.x, room.y};
    iVector2 high = low;
    std::vector<iVector2> stack{start};
    while (!stack.empty()) {
        const iVector2 tile = stack.back();
        stack.pop_back();
        if (!foreground.Contains(tile))
            continue;
        const SpawnEntity* door = doors.EnabledDoorAt(tile, spawns);
        uint32_t& cell = CellAt(foreground, tile);
        // A claimed cell is not spread from again, which ends the loop although tiles are pushed
        // many times.
        if (TileCell::RoomIndexOf(cell) == 0) {
            SetRoomBits(cell, bits);
            low = {std::min(low.x, tile.x), std::min(low.y, tile.y)};
            high = {std::max(high.x, tile.x), std::max(high.y, tile.y)};
            if ((cell & TileCell::kStopsProjectiles) == 0 && !door) {
                ++room.openCellCount;
                for (const iVector2 step : kNeighbours)
                    stack.push_back({tile.x + step.x, tile.y + step.y});
            }
        }
        // Also runs for a cell that another room took first. This is how both rooms beside a door
        // come to list it, which LinkNeighbours relies on.
        if (door && std::find(room.doorTiles.begin(), room.doorTiles.end(), door->descriptor.tile) ==
                        room.doorTiles.end())
            room.doorTiles.push_back(door->descriptor.tile);
    }
    room.x = low.x;
    room.y = low.y;
    // Both corners are inside the room: columns 4 to 6 give a width of 3.
    room.width = high.x - low.x + 1;
    room.height = high.y - low.y + 1;
    CopyRoomToLayers(map, room);
}

} // namespace vek
