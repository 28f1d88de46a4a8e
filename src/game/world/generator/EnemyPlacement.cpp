// EntityGenerator: enemies bought per room from the generator's spawn lists.
#include "game/world/generator/EntityGenerator.h"

#include "engine/foundation/math/Random.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/generator/ForwardShuffle.h"

#include <algorithm>
#include <limits>

namespace vek {
namespace {

constexpr int32_t kBonusUnitLimit = 10;

} // namespace

// Splits one spawn list's budget among the rooms by open cells. With 10 base units, 200 open
// cells, a scale of 0.1 and a multiplier of 1 the total is 30, and a room of 50 cells gets 7.5.
// The division relies on Generate having returned early when totalOpenCells is 0.
void EntityGenerator::ShareBudget(const GeneratorDefinition::Spawn& spawn)
{
    const float total =
        (spawn.baseUnits + m_layout.totalOpenCells * spawn.shipSizeScale) * m_enemySpawnMultiplier;
    for (size_t room = 0; room < m_map.rooms.size(); ++room)
        m_layout.budget[room] = total * (float(m_map.rooms[room].openCellCount) / m_layout.totalOpenCells);
    // The counts are indexed by list entry, so those of a previous list would be wrong for this
    // one.
    m_entryCounts.clear();
    ResetWorkingCandidates();
}

// Stops at the first name that finds no place; the returned count tells the caller where in the
// list to go on.
size_t EntityGenerator::PlaceNames(int32_t room, const std::vector<const_string_ref>& names)
{
    size_t placed = 0;
    while (placed < names.size() && PlaceInRoom(room, names[placed].str(), 0.0f, 0, -1))
        ++placed;
    return placed;
}

std::vector<int32_t> EntityGenerator::RoomsForMinimum(int32_t units, float cost)
{
    std::vector<int32_t> rooms;
    for (size_t room = 0; room < m_map.rooms.size(); ++room)
        if (m_map.rooms[room].forbid != 2)
            rooms.push_back(int32_t(room));
    // The stable sort below keeps this random order among rooms of equal rank.
    ShuffleForward(rooms, m_random);
    const auto rank = [&](int32_t room) {
        const bool roomy = m_layout.remainingCapacity[size_t(room)] >= units;
        const bool funded = m_layout.budget[size_t(room)] >= cost;
        // Rooms with both space and budget come first, then space alone, then budget alone. For 2
        // units costing 5, a room with 3 units of capacity left and a budget of 4 has rank 1.
        return roomy && funded ? 0 : roomy ? 1 : funded ? 2 : 3;
    };
    std::stable_sort(rooms.begin(), rooms.end(), [&](int32_t a, int32_t b) {
        const int rankA = rank(a);
        const int rankB = rank(b);
        if (rankA != rankB)
            return rankA < rankB;
        // Where both are lacking, the room with the most capacity left goes first.
        return rankA == 3 && m_layout.remainingCapacity[size_t(a)] > m_layout.remainingCapacity[size_t(b)];
    });
    return rooms;
}

void EntityGenerator::PlaceEnemies(const GeneratorDefinition::Spawn& spawn)
{
    ShareBudget(spawn);
    const SpawnList& list = spawn.list;
    const std::vector<SpawnList::Entry>& entries = list.GetEntries();
    std::vector<SpawnList::PreplacedCandidate> noCandidates;

    // The minimum counts are met before the random picks, so the picks work with what budget and
    // capacity remain.
    for (size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].min <= 0)
            continue;
        const int32_t counted = index < m_entryCounts.size() ? m_entryCounts[index] : 0;
        for (int32_t missing = entries[index].min - counted; missing > 0; --missing) {
            SpawnList::Selection resolved;
            SpawnList::AddByName(entries[index], resolved, nullptr);
            const std::vector<int32_t> rooms = RoomsForMinimum(resolved.units, resolved.cost);
            SpawnList::Selection pick;
            // The unlimited units and cost let a required entry through even when no room can pay
            // for it; a room's budget may go below zero as a result.
            if (!list.TryEntry(index, noCandidates, m_entryCounts, std::numeric_limits<int32_t>::max(), pick,
                               nullptr, std::numeric_limits<float>::infinity()))
                continue;
            size_t placed = 0;
            for (const int32_t room : rooms) {
                if (placed == pick.names.size())
                    break;
                if (m_map.rooms[size_t(room)].capacity == 0)
                    continue;
                // A group that does not fit in one room goes on in the next from its first
                // unplaced name.
                const std::vector<const_string_ref> rest(pick.names.begin() + std::ptrdiff_t(placed),
                                                         pick.names.end());
                placed += PlaceNames(room, rest);
                m_layout.budget[size_t(room)] -= pick.cost;
                m_layout.remainingCapacity[size_t(room)] -= pick.units;
            }
        }
    }

    // Unspent budget moves on to the next room by index, but a debt does not: 3 left over adds 3,
    // while -2 adds nothing. A forbidden room leaves carry unchanged, so the room after it still
    // receives the amount.
    float carry = 0.0f;
    for (size_t room = 0; room < m_map.rooms.size(); ++room) {
        m_layout.budget[room] += carry;
        std::vector<SpawnList::PreplacedCandidate> preplaced;
        for (size_t i = 0; i < m_spawns.size(); ++i) {
            SpawnEntity& record = m_spawns[i];
            const GameObjectDefinition* definition = record.descriptor.definition;
            if (record.room != int32_t(room) || record.disabled || record.generated || !definition ||
                record.descriptor.occupancyLayer != SpawnDescriptor::kActorLayer)
                continue;
            // Hand-placed enemies with a cost are switched off and offered to the pick, and come
            // back only if it chooses them. Those without a cost stay, and unless they fly their
            // tile is marked as taken.
            if (definition->spawnCost > 0.0f) {
                record.disabled = true;
                preplaced.push_back({definition->GetName(), int32_t(i)});
            } else if (!definition->isFlying) {
                m_occupancy.Set(record.descriptor.tile, int32_t(i), SpawnDescriptor::kActorLayer);
            }
        }
        // The test stands after the loop over the records, so costed enemies in a forbidden room
        // stay disabled.
        if (m_map.rooms[room].forbid == 2)
            continue;
        SpawnList::Selection pick;
        list.Pick(preplaced, m_entryCounts, m_layout.remainingCapacity[room], pick, nullptr,
                  m_layout.budget[room], m_random);
        for (const int32_t used : pick.preplaced) {
            const int32_t record = preplaced[size_t(used)].recordIndex;
            SpawnEntity& spawnRecord = m_spawns[size_t(record)];
            // The tile may have been taken since, for instance by a required enemy; the record
            // then stays disabled.
            if (!FitsAt(spawnRecord.descriptor, spawnRecord.descriptor.tile))
                continue;
            spawnRecord.disabled = false;
            m_occupancy.Set(spawnRecord.descriptor.tile, record, spawnRecord.descriptor.occupancyLayer);
        }
        PlaceNames(int32_t(room), pick.names);
        m_layout.budget[room] -= pick.cost;
        m_layout.remainingCapacity[room] -= pick.units;
        carry = std::max(m_layout.budget[room], 0.0f);
    }
}

// A second round with fresh budgets that replace what PlaceEnemies left. It has no minimum counts
// and offers no hand-placed records.
void EntityGenerator::PlaceBonusEnemies(const GeneratorDefinition::Spawn& spawn)
{
    ShareBudget(spawn);
    std::vector<SpawnList::PreplacedCandidate> noCandidates;
    float carry = 0.0f;
    for (size_t room = 0; room < m_map.rooms.size(); ++room) {
        m_layout.budget[room] += carry;
        if (m_map.rooms[room].forbid == 2)
            continue;
        // This is the room's full capacity, not what is left of it. A room with capacity 3 may
        // take up to kBonusUnitLimit units, while one with capacity 0 keeps its limit of 0.
        const int32_t capacity = m_layout.capacity[room];
        SpawnList::Selection pick;
        spawn.list.Pick(noCandidates, m_entryCounts, capacity >= 1 ? kBonusUnitLimit : capacity, pick,
                        nullptr, m_layout.budget[room], m_random);
        PlaceNames(int32_t(room), pick.names);
        m_layout.budget[room] -= pick.cost;
        carry = std::max(m_layout.budget[room], 0.0f);
    }
}

} // namespace vek
