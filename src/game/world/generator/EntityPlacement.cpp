// EntityGenerator: requests into rooms, and the fit tests of one tile.
#include "game/world/generator/EntityGenerator.h"

#include "engine/foundation/math/Random.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"
#include "game/world/generator/ForwardShuffle.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vek {
namespace {

// Sweeps 1 to 9 roll for each room and respect the request's depth; the tenth drops both tests, so
// a request is lost only when no permitted room has a tile that fits.
constexpr int kSweeps = 10;
constexpr float kDepthShare = 0.84999996f;
constexpr float kLeastChance = 0.05f;
// Taken off every side of a collision box, so one that merely touches a wall or floor, or overlaps
// it by less than this, still fits.
constexpr float kFitInset = 5.0f;
constexpr int32_t kFloorKind = 0x04;

} // namespace

// The working lists start full again on each call, but tiles claimed by earlier calls stay in
// m_occupancy, so FitsAt still refuses them to records with conflicting layers.
void EntityGenerator::PlaceRequests(const std::vector<SpawnRequest>& requests, int pass)
{
    ResetWorkingCandidates();
    const std::vector<int32_t>& order = m_layout.roomOrder;
    // Index in the room order where the next request's first sweep begins, one past the room that
    // took the last one, so requests spread out. With five rooms and a placement at index 1, the
    // next first sweep tries 2 to 4 only; rooms 0 and 1 wait for its second sweep.
    size_t rotation = 0;
    const auto allowed = [&](int32_t room) {
        const int32_t forbid = m_map.rooms[size_t(room)].forbid;
        return !m_working[size_t(room)].empty() && forbid != 2 && !(pass == 1 && forbid == 1);
    };
    const auto chance = [&](int32_t room, const SpawnRequest& request) {
        const RoomInfo& info = m_map.rooms[size_t(room)];
        // Farther rooms are likelier: with a largest average of 40, a room averaging 20 gets 0.5 *
        // 0.85 + 0.05, about 0.475, and the farthest room about 0.9.
        float p = info.averageDistance / m_layout.largestAverage * kDepthShare + kLeastChance;
        if (request.pickup) {
            // A room holds about one pickup per 12 candidates, at least one, before its chance
            // drops. With 60 candidates that is 4: the fifth pickup has half the chance, the sixth
            // a quarter.
            int32_t enough = int32_t(float(info.candidateCount) * 0.08f);
            if (enough < 2)
                enough = 1;
            const int32_t placed = m_layout.pickupsPlaced[size_t(room)];
            if (placed >= enough)
                p *= std::pow(0.5f, float(placed - enough + 1));
        }
        return p;
    };
    for (const SpawnRequest& request : requests) {
        bool placed = false;
        for (int sweep = 1; sweep <= kSweeps && !placed; ++sweep) {
            for (size_t at = sweep == 1 ? rotation : 0; at < order.size() && !placed; ++at) {
                const int32_t room = order[at];
                if (!allowed(room))
                    continue;
                // Forbidden and exhausted rooms are skipped before this roll and the last sweep
                // short-circuits it, so neither uses up a random number. Moving the roll would
                // change every later draw.
                if (sweep < kSweeps && m_random.NextFloat() >= chance(room, request))
                    continue;
                if (!PlaceInRoom(room, request.name, sweep < kSweeps ? request.minDepth : 0.0f, request.a,
                                 request.b))
                    continue;
                placed = true;
                if (request.pickup)
                    ++m_layout.pickupsPlaced[size_t(room)];
                rotation = at + 1 < order.size() ? at + 1 : 0;
            }
        }
    }
}

int32_t EntityGenerator::ClaimPreplaced(const std::string& name, int32_t count, int32_t a, int32_t b)
{
    std::vector<int32_t> found;
    for (size_t i = 0; i < m_spawns.size(); ++i) {
        const SpawnEntity& spawn = m_spawns[i];
        // A record counts as unclaimed while valueA is 0 and valueB is negative, the same values a
        // SpawnRequest starts with.
        if (!spawn.disabled && spawn.valueA == 0 && spawn.valueB < 0 && spawn.descriptor.definition &&
            spawn.descriptor.definition->GetName().view() == name)
            found.push_back(int32_t(i));
    }
    ShuffleForward(found, m_random);
    // A negative count claims nothing and one larger than the matches claims them all. The shuffle
    // has already drawn once per match either way.
    const int32_t claimed = std::clamp(count, 0, int32_t(found.size()));
    for (int32_t i = 0; i < claimed; ++i) {
        SpawnEntity& spawn = m_spawns[size_t(found[size_t(i)])];
        spawn.valueA = a;
        spawn.valueB = b;
        spawn.generated = true;
        m_occupancy.Set(spawn.descriptor.tile, found[size_t(i)], spawn.descriptor.occupancyLayer);
    }
    return claimed;
}

bool EntityGenerator::PlaceInRoom(int32_t room, const std::string& name, float minDepth, int32_t a, int32_t b)
{
    SpawnDescriptor descriptor;
    SpawnDescriptor::FromDefinitionName(name, nullptr, fpVector2(), descriptor);
    const GameObjectDefinition* definition = descriptor.definition;
    const bool flying = definition && definition->isFlying;
    // A reference into m_working, so a ground tile erased below stays gone for later calls until
    // the lists are reset.
    std::vector<CandidateTile>& candidates = m_working[size_t(room)];
    std::vector<size_t> untried(candidates.size());
    std::iota(untried.begin(), untried.end(), size_t(0));

    while (!untried.empty()) {
        const size_t pick = size_t(m_random.NextInt(int(untried.size())));
        const size_t index = untried[pick];
        // Swap-and-pop removes the index in constant time. The indices stay valid because
        // candidates is erased from only once a tile has been accepted, just before returning.
        untried[pick] = untried.back();
        untried.pop_back();
        const CandidateTile candidate = candidates[index];
        // Depth is a share of lastFarthest: a candidate at 12 of 40 has depth 0.3 and is refused
        // when minDepth is 0.5.
        const bool shallow = candidate.distance / m_layout.lastFarthest < minDepth;
        iVector2 tile = candidate.tile;
        fpVector2 position;
        if (flying) {
            const GraphNode* node = m_map.GetCellAt(tile);
            const int32_t free = node ? node->freeHeight : 0;
            // Raises a flyer three quarters of the free height, at least 4 tiles but staying one
            // below the top: 8 free tiles lift it by 6, 4 free tiles by 3. Tile y grows downwards.
            tile.y -= std::min(std::max(int32_t(float(free) * 0.75f), 4), free - 1);
            if (free < definition->minFlyHeight || shallow || !FitsAt(descriptor, tile))
                continue;
            position = {float(tile.x * kTileWidth + kTileWidth / 2),
                        float(tile.y * kTileHeight + kTileHeight / 2)};
        } else {
            if (shallow || !FitsOnGround(descriptor, tile))
                continue;
            candidates.erase(candidates.begin() + std::ptrdiff_t(index));
            // Ground records stand at the middle of the tile's bottom edge, whereas flyers are
            // centred in the tile.
            position = {float(tile.x * kTileWidth + kTileWidth / 2),
                        float(tile.y * kTileHeight + kTileHeight)};
        }

        auto entity = std::make_shared<Patchset::Entity>();
        entity->name = name;
        entity->definitionName = const_string_ref(name);
        entity->position = position;
        // Growing the vector can move every record, so references into m_spawns must not be held
        // across this call. The entity is owned through ownedEntity, which keeps pEntity valid
        // when records move.
        SpawnEntity& spawn = m_spawns.emplace_back();
        spawn.ownedEntity = entity;
        spawn.pEntity = entity.get();
        spawn.room = room;
        spawn.descriptor = descriptor;
        spawn.descriptor.tile = tile;
        spawn.valueA = a;
        spawn.valueB = b;
        spawn.generated = true;
        m_occupancy.Set(tile, int32_t(m_spawns.size() - 1), descriptor.occupancyLayer);
        return true;
    }
    return false;
}

// A record without a collision box skips the wall test only: it still may not share a tile with a record of
// its conflict layers.
bool EntityGenerator::FitsAt(const SpawnDescriptor& descriptor, iVector2 tile) const
{
    if (m_occupancy.IsOccupied(tile, descriptor.conflictMask))
        return false;
    const fpRect& box = descriptor.collisionBox;
    if (box.x == 0.0f && box.y == 0.0f && box.width == 0.0f && box.height == 0.0f)
        return true;
    const fpRect inset((float(tile.x) + descriptor.tileAnchor.x) * float(kTileWidth) + box.x + kFitInset,
                       (float(tile.y) + descriptor.tileAnchor.y) * float(kTileHeight) + box.y + kFitInset,
                       box.width - 2.0f * kFitInset, box.height - 2.0f * kFitInset);
    return !m_map.TestRect(inset, TileCell::kStopsProjectiles, false);
}

bool EntityGenerator::FitsOnGround(const SpawnDescriptor& descriptor, iVector2 tile)
{
    const auto reached = m_layout.reached.find(tile);
    // The tile must have been reached from the exit and its node must carry the floor bit, before
    // the costlier wall test runs.
    if (reached == m_layout.reached.end() || (reached->second.node->kindBits & kFloorKind) == 0 ||
        !FitsAt(descriptor, tile))
        return false;
    // Number of columns checked on each side for cover; zero for an unknown definition, which then
    // skips the neighbour rule.
    const int32_t width = descriptor.definition ? descriptor.definition->spawnWidth : 0;
    bool anyOccupant = false;
    bool onEntranceSide = false;
    for (int32_t i = -width; i <= width; ++i) {
        if (i == 0)
            continue;
        m_occupants.clear();
        m_occupancy.Collect({tile.x + i, tile.y}, SpawnDescriptor::kCoverLayer, m_occupants);
        for (const int32_t occupant : m_occupants) {
            const int32_t room = m_spawns[size_t(occupant)].room;
            if (!IsRoom(room) || m_layout.candidates[size_t(room)].empty())
                return false;
            // Read from the layout, not from m_working, because that list is never thinned here
            // and its front remains the room's nearest tile to the exit.
            const int32_t entry = m_layout.candidates[size_t(room)].front().tile.x;
            anyOccupant = true;
            // Cover must lie on the side the room is entered from. For a tile at x 20 with cover
            // at x 18, an entry at x 5 passes and one at x 30 does not. One such piece is enough,
            // whatever stands on the other side.
            onEntranceSide |= (i < 0 && entry < tile.x) || (i > 0 && entry > tile.x);
        }
    }
    return !anyOccupant || onEntranceSide;
}

} // namespace vek
