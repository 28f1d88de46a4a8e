#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/world/tilemap/RoomInfo.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/generator/DoorClaims.h"
#include "game/world/generator/SpawnEntity.h"

#include <vector>

namespace vek {

// Gives the room the foreground tiles reached from `start` without crossing a tile that stops projectiles
// or an enabled door; such tiles join the room but end the fill, and each door met joins the room's door
// tiles once. Then every other layer with cells takes the room's number on the same tiles.
void FillRoom(TileMap& map, RoomInfo& room, iVector2 start, const DoorClaims& doors,
              const std::vector<SpawnEntity>& spawns);

} // namespace vek
