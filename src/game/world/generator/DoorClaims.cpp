/*
 * Keeps track of which door holds which foreground tile and adds door tiles to the map. Claim
 * writes the tile table and may disable an earlier record, while Find and EnabledDoorAt only read
 * it. The table stores indices, so the spawn list must keep its order between these calls.
 */
#include "game/world/generator/DoorClaims.h"

#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/generator/PopulationTiles.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vek {
namespace {

// The corner clamped to the layer, so that a box of any size scans no more than the layer's tiles.
iVector2 CornerInLayer(float x, float y, const TileMapLayer& layer)
{
    const iVector2 tile = PixelTile({x, y});
    return {std::clamp(tile.x, 0, layer.width), std::clamp(tile.y, 0, layer.height)};
}

bool IsLadder(const TileMapLayer& layer, int64_t x, int64_t y)
{
    // The bounds test must come first, because it guards the index into cells and also ends the
    // ladder walks at the layer's edge.
    return x >= 0 && y >= 0 && x < layer.width && y < layer.height &&
           (layer.cells[static_cast<size_t>(x + y * layer.width)] & TileCell::kLadder) != 0;
}

// Tiles beside a door far outside the map may not fit the tile type; they are left out.
void AddTile(TileMap& map, int64_t x, int64_t y)
{
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    if (x >= low && x <= high && y >= low && y <= high)
        map.doorTiles.insert({static_cast<int32_t>(x), static_cast<int32_t>(y)});
}

} // namespace

void DoorClaims::Claim(std::vector<SpawnEntity>& spawns, size_t door, const TileMapLayer& foreground)
{
    const SpawnEntity& record = spawns[door];
    const fpVector2 at = record.Position();
    const fpRect& box = record.descriptor.collisionBox;
    const iRect tiles =
        iRect::FromCorners(CornerInLayer(at.x + box.x, at.y + box.y, foreground),
                           CornerInLayer(at.x + box.x + box.width, at.y + box.y + box.height, foreground));
    bool overlapped = false;
    for (int32_t y = tiles.y; y < tiles.y + tiles.height; ++y) {
        for (int32_t x = tiles.x; x < tiles.x + tiles.width; ++x) {
            // try_emplace leaves an existing claim alone, so claim->second still names the earlier
            // holder for the test below. If door 5 meets tiles of door 2 and then of door 3, door
            // 2 is disabled; door 3 only loses the tiles.
            auto claim = m_claims.try_emplace({x, y}, door).first;
            if (claim->second != door && !overlapped) {
                spawns[claim->second].disabled = true;
                overlapped = true;
            }
            claim->second = door;
        }
    }
}

std::optional<size_t> DoorClaims::Find(iVector2 tile) const
{
    const auto found = m_claims.find(tile);
    return found == m_claims.end() ? std::nullopt : std::optional<size_t>(found->second);
}

const SpawnEntity* DoorClaims::EnabledDoorAt(iVector2 tile, const std::vector<SpawnEntity>& spawns) const
{
    const std::optional<size_t> door = Find(tile);
    return door && !spawns[*door].disabled ? &spawns[*door] : nullptr;
}

void AddDoorTiles(TileMap& map, const SpawnEntity& door)
{
    const int64_t x = door.descriptor.tile.x;
    const int64_t y = door.descriptor.tile.y;
    AddTile(map, x, y);
    // An ordinary door is used from its left and right neighbours, so the ladder walk, which needs
    // the foreground layer, is left to hatches.
    if (!door.descriptor.definition->interactInLadders) {
        AddTile(map, x - 1, y);
        AddTile(map, x + 1, y);
        return;
    }
    const TileMapLayer& foreground = *map.GetForegroundLayer();
    AddTile(map, x, y - 1);
    // Upward, a ladder cell adds the tile over it, so the run ends one tile past the ladder's top.
    // For a hatch at y 10 with ladder at 9 and 8, the tiles 9, 8 and 7 are added. Downward only
    // the ladder cells themselves are added.
    for (int64_t above = y - 1; IsLadder(foreground, x, above); --above)
        AddTile(map, x, above - 1);
    for (int64_t below = y + 1; IsLadder(foreground, x, below); ++below)
        AddTile(map, x, below);
}

} // namespace vek
