/*
 * Reads spawn entries from XML and chooses among them within a unit limit, a cost budget and an
 * optional quota. Pick runs rounds of TryEntry, which gathers one entry's actors in a selection of
 * its own and merges it only when the whole of it fits. Quota units are taken while gathering, so
 * a rejected attempt has to hand them back. The counts and the quota belong to the caller and
 * carry over between calls, while Pick lowers its own copies of the limit and the budget.
 */
#include "game/world/generator/SpawnList.h"

#include "engine/foundation/math/Random.h"
#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/GroupDefinition.h"
#include "game/world/generator/ForwardShuffle.h"
#include "game/world/generator/SpawnQuota.h"

#include <functional>
#include <map>

namespace vek {
namespace {

// Adds one actor of that name when its definition exists and the quota grants a unit.
void AddActor(const_string_ref name, SpawnList::Selection& result, SpawnQuota* quota)
{
    const auto actor = ActorDefinition::GetTable().Find(name);
    // The definition is checked before the quota, so an unknown name uses up no unit.
    if (!actor || (quota && !quota->Take(name)))
        return;
    result.names.push_back(name);
    result.cost += actor->spawnCost;
    result.units += 1;
}

} // namespace

void SpawnList::Selection::Append(const Selection& other)
{
    names.insert(names.end(), other.names.begin(), other.names.end());
    preplaced.insert(preplaced.end(), other.preplaced.begin(), other.preplaced.end());
    cost += other.cost;
    units += other.units;
}

void SpawnList::Parse(const pugi::xml_node& element)
{
    for (const pugi::xml_node child : element.children("Entry")) {
        Entry& entry = m_entries.emplace_back();
        entry.name = ReadAttributeName(child, "Name", entry.name);
        entry.preplaced = ReadAttributeBool(child, "Preplaced", entry.preplaced);
        entry.priority = ReadAttributeInt(child, "Priority", entry.priority);
        entry.min = ReadAttributeInt(child, "Min", entry.min);
        entry.max = ReadAttributeInt(child, "Max", entry.max);
    }
}

void SpawnList::AddByName(const Entry& entry, Selection& result, SpawnQuota* quota)
{
    // A group takes precedence over an actor of the same name. Members that are refused are
    // skipped, so a group may be added in part.
    if (const auto group = GroupDefinition::GetTable().Find(entry.name)) {
        for (const const_string_ref member : group->entries)
            AddActor(member, result, quota);
        return;
    }
    AddActor(entry.name, result, quota);
}

bool SpawnList::TryEntry(size_t index, const std::vector<PreplacedCandidate>& candidates,
                         std::vector<int32_t>& counts, int32_t unitLimit, Selection& result,
                         SpawnQuota* quota, float budget) const
{
    const Entry& entry = m_entries.at(index);
    if (counts.size() <= index)
        counts.resize(index + 1, 0);
    if (entry.max > 0 && counts[index] >= entry.max)
        return false;

    Selection added;
    if (entry.preplaced) {
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (!candidates[i].available || candidates[i].name != entry.name)
                continue;
            const auto actor = ActorDefinition::GetTable().Find(entry.name);
            if (actor && (!quota || quota->Take(entry.name))) {
                added.preplaced.push_back(int32_t(i));
                added.cost = actor->spawnCost;
                added.units = 1;
            }
            // Stops at the first free candidate of the name even when it was refused, since the
            // others share its definition and quota.
            break;
        }
    } else {
        AddByName(entry, added, quota);
    }

    // What was gathered is taken whole or not at all: a group that yields three units fails
    // against a limit of 2.
    if (added.units == 0 || unitLimit < added.units || !(budget >= added.cost)) {
        // Units of a failed attempt stay free for the entries tried after it.
        if (quota) {
            for (const const_string_ref name : added.names)
                quota->Return(name);
            // A preplaced actor is not listed in names, so its unit goes back separately.
            if (!added.preplaced.empty())
                quota->Return(entry.name);
        }
        return false;
    }
    ++counts[index];
    result.Append(added);
    return true;
}

void SpawnList::Pick(std::vector<PreplacedCandidate>& candidates, std::vector<int32_t>& counts,
                     int32_t unitLimit, Selection& result, SpawnQuota* quota, float budget,
                     Random& random) const
{
    std::map<int32_t, std::vector<size_t>, std::greater<int32_t>> groups;
    for (size_t i = 0; i < m_entries.size(); ++i)
        groups[m_entries[i].priority].push_back(i);

    // Each success uses at least one unit of the limit, so the rounds end: a limit of 3 allows
    // three picks at most.
    bool picked = true;
    while (picked) {
        picked = false;
        for (auto& [priority, indices] : groups) {
            ShuffleForward(indices, random);
            for (const size_t index : indices) {
                Selection scratch;
                if (!TryEntry(index, candidates, counts, unitLimit, scratch, quota, budget))
                    continue;
                // TryEntry only reads the candidates; without this mark the next round could
                // choose the same actor again.
                for (const int32_t used : scratch.preplaced)
                    candidates[size_t(used)].available = false;
                result.Append(scratch);
                unitLimit -= scratch.units;
                budget -= scratch.cost;
                picked = true;
                break;
            }
            // Starts over at the highest priority, so a lower one gets its turn only in a round
            // where everything above it failed.
            if (picked)
                break;
        }
    }
}

} // namespace vek
