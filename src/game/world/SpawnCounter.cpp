/*
 * Keeps two indexes of spawned actors, one by definition name and one by parent id, and measures
 * their sizes against the spawn limits. AddActor fills both; RemoveActor takes the parent id
 * stored in the first to find the actor's entry in the second. An actor's definition must be the
 * same at both calls, since its name is the key. Saving and loading carry both indexes in the same
 * order, and the debug methods only read them.
 */
#include "game/world/SpawnCounter.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/world/entities/Actor.h"
#include "game/world/EntityRegistry.h"
#include "game/world/World.h"

#include <algorithm>
#include <string>

namespace vek {
namespace {

constexpr uint32_t kSpawnCounterVersion = 0;
constexpr float kLineHeight = 26.0f;
constexpr uint32_t kDebugTextColour = 0xFFFFFFFF;
constexpr int kAlignLeft = 0;

// Actors without a definition share the default name as their key, so adding and removing them
// still meet at the same entry.
const_string_ref DefinitionNameOf(const Actor& actor)
{
    return actor.ActorDef ? actor.ActorDef->GetName() : const_string_ref();
}

// Uses find, so asking about a missing key adds no entry and counts as 0. It serves both indexes,
// whose inner containers each hold one element per actor.
template <class Map> size_t CountAt(const Map& map, const typename Map::key_type& key)
{
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second.size();
}

} // namespace

void SpawnCounter::AddActor(const Actor& actor, uint32_t parentId)
{
    const const_string_ref name = DefinitionNameOf(actor);
    // Stored even for parent 0, so that the actor counts against the definition's overall limit;
    // only the index by parent leaves 0 out.
    SpawnedByDefinition[name][actor.Id] = parentId;
    if (parentId != 0)
        SpawnedByParent[parentId][name].insert(actor.Id);
}

void SpawnCounter::RemoveActor(const Actor& actor)
{
    const const_string_ref name = DefinitionNameOf(actor);
    const auto table = SpawnedByDefinition.find(name);
    if (table != SpawnedByDefinition.end()) {
        const auto entry = table->second.find(actor.Id);
        if (entry != table->second.end()) {
            // The stored parent spares the caller from knowing it at removal. Its block may
            // already be gone if the parent left first, hence the lookups with find. Emptied
            // tables and sets stay in the maps and count as 0.
            const uint32_t parentId = entry->second;
            if (parentId != 0) {
                const auto parent = SpawnedByParent.find(parentId);
                if (parent != SpawnedByParent.end()) {
                    const auto ids = parent->second.find(name);
                    if (ids != parent->second.end())
                        ids->second.erase(actor.Id);
                }
            }
            table->second.erase(entry);
        }
    }
    // Drops the block of what this actor spawned. Its children keep their entries by definition,
    // so they still count against the overall limit.
    SpawnedByParent.erase(actor.Id);
}

int32_t SpawnCounter::GetRemaining(std::string_view definitionName, uint32_t parentId,
                                   const DefinitionTable<ActorDefinition>& actors) const
{
    const auto definition = actors.Find(definitionName);
    if (!definition)
        return 0;
    const const_string_ref name(definitionName);
    // Signed 64-bit arithmetic lets the result go below 0 when more actors live than the limit
    // allows, instead of wrapping round.
    int64_t remaining = int64_t(definition->maxSpawnCount) - int64_t(CountAt(SpawnedByDefinition, name));
    if (parentId != 0) {
        const auto parent = SpawnedByParent.find(parentId);
        const size_t spawned = parent == SpawnedByParent.end() ? 0 : CountAt(parent->second, name);
        // The tighter limit wins: with 3 of 5 alive overall and 1 of 2 from this parent, the
        // remainders are 2 and 1, so 1 is left.
        remaining = std::min(remaining, int64_t(definition->maxSpawnCountPerParent) - int64_t(spawned));
    }
    // A remainder of -1 is returned as 0, and the upper bound keeps the narrowing to 32 bits in
    // range.
    return remaining < 1 ? 0 : int32_t(std::min<int64_t>(remaining, INT32_MAX));
}

int32_t SpawnCounter::GetRemaining(std::string_view definitionName, uint32_t parentId) const
{
    return GetRemaining(definitionName, parentId, ActorDefinition::GetTable());
}

void SpawnCounter::Clear()
{
    SpawnedByDefinition.clear();
    SpawnedByParent.clear();
}

// Builds the lines apart from drawing them, each marked with the view it belongs to. Their order
// is that of the unordered maps and so is not fixed.
std::vector<SpawnCounter::DebugLine> SpawnCounter::GetDebugLines(const World& world) const
{
    std::vector<DebugLine> lines;
    // Shared by all screen lines through the lambda below, which moves it down after each one: y
    // is 500, then 526, then 552.
    fpVector2 screenLine(500.0f, 500.0f);
    const auto onScreen = [&](std::string text) {
        lines.push_back({std::move(text), screenLine, false});
        screenLine.y += kLineHeight;
    };
    const auto countLine = [](const_string_ref name, size_t count) {
        return std::string(name.view()) + ": " + std::to_string(count);
    };
    for (const auto& [name, table] : SpawnedByDefinition)
        onScreen(countLine(name, table.size()));
    for (const auto& [parentId, definitions] : SpawnedByParent) {
        const Actor* parent = world.Registry.FindActor(parentId);
        std::string heading =
            (parent ? std::string(DefinitionNameOf(*parent).view()) : std::string("unknown")) + "#" +
            std::to_string(parentId);
        // Without an actor there is no position to draw at, so a heading such as "unknown#12" and
        // its counts continue the screen column.
        if (!parent) {
            onScreen(std::move(heading));
            for (const auto& [name, ids] : definitions)
                onScreen(countLine(name, ids.size()));
            continue;
        }
        // A copy, moved down before each count, so the first count stands 26 below the heading.
        fpVector2 at = parent->Body.GetPosition();
        lines.push_back({std::move(heading), at, true});
        for (const auto& [name, ids] : definitions) {
            at.y += kLineHeight;
            lines.push_back({countLine(name, ids.size()), at, true});
        }
    }
    return lines;
}

void SpawnCounter::DrawDebug(const World& world, DebugDraw& screen, DebugDraw& worldView) const
{
    for (const DebugLine& line : GetDebugLines(world))
        (line.inWorldView ? worldView : screen)
            .AddMessage(line.text, fpRect(line.at.x, line.at.y, 400.0f, kLineHeight), kAlignLeft,
                        kDebugTextColour, 0.0f);
}

void SpawnCounter::Save(OutputArchive& out) const
{
    out.WriteVarint(kSpawnCounterVersion);
    // Both maps are written because the second cannot be rebuilt from the first: a removed
    // parent's block is gone while its children still name that parent.
    out.WriteMap(
        SpawnedByDefinition, [](OutputArchive& o, const_string_ref name) { o.WriteCString(name); },
        [](OutputArchive& o, const ParentById& table) {
            o.WriteMap(
                table, [](OutputArchive& w, uint32_t id) { w.WriteRaw(id); },
                [](OutputArchive& w, uint32_t parentId) { w.WriteRaw(parentId); });
        });
    out.WriteMap(
        SpawnedByParent, [](OutputArchive& o, uint32_t parentId) { o.WriteRaw(parentId); },
        [](OutputArchive& o, const IdsByDefinition& definitions) {
            o.WriteMap(
                definitions, [](OutputArchive& w, const_string_ref name) { w.WriteCString(name); },
                [](OutputArchive& w, const IdSet& ids) { w.WriteUInt32Set(ids); });
        });
}

void SpawnCounter::Load(InputArchive& in)
{
    in.ReadVersion(kSpawnCounterVersion);
    // Reads in Save's order, definitions before parents, with ids as raw 32-bit values and names
    // as strings.
    in.ReadMap(
        SpawnedByDefinition, [](InputArchive& i) { return i.ReadInternedString(); },
        [](InputArchive& i) {
            ParentById table;
            i.ReadMap(
                table, [](InputArchive& r) { return r.ReadUInt32(); },
                [](InputArchive& r) { return r.ReadUInt32(); });
            return table;
        });
    in.ReadMap(
        SpawnedByParent, [](InputArchive& i) { return i.ReadUInt32(); },
        [](InputArchive& i) {
            IdsByDefinition definitions;
            i.ReadMap(
                definitions, [](InputArchive& r) { return r.ReadInternedString(); },
                [](InputArchive& r) {
                    IdSet ids;
                    r.ReadUInt32Set(ids);
                    return ids;
                });
            return definitions;
        });
}

} // namespace vek
