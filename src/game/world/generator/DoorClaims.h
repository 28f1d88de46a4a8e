#pragma once

#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/math/iVector2Hash.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/TileMapLayer.h"
#include "game/world/generator/SpawnEntity.h"

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vek {

// Which door record holds each foreground tile while one ship is populated. Records are named by their
// index in the spawn list.
class DoorClaims
{
public:
    // Claims the tiles under the door's collision box that lie in the foreground layer; the first of them
    // that an earlier door held disables that earlier door.
    void Claim(std::vector<SpawnEntity>& spawns, size_t door, const TileMapLayer& foreground);
    std::optional<size_t> Find(iVector2 tile) const;
    // Null when no door holds the tile or its door is disabled.
    const SpawnEntity* EnabledDoorAt(iVector2 tile, const std::vector<SpawnEntity>& spawns) const;

private:
    std::unordered_map<iVector2, size_t> m_claims;
};

// The door's own tile joins the map's door tiles with the tiles beside it, or, for a hatch, the tile above
// it and the ladder run through it.
void AddDoorTiles(TileMap& map, const SpawnEntity& door);

} // namespace vek
