#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vek {

class Actor;
class ActorDefinition;
class DebugDraw;
class InputArchive;
class OutputArchive;
class World;
template <class T> class DefinitionTable;

// The live actors spawned per actor definition and per spawning entity, against the definitions' spawn
// limits. Cleared when an encounter ends.
class SpawnCounter
{
public:
    // Live actor id to the id of the entity that spawned it, 0 for none.
    using ParentById = std::unordered_map<uint32_t, uint32_t>;
    using IdSet = std::unordered_set<uint32_t>;
    using IdsByDefinition = std::unordered_map<const_string_ref, IdSet>;

    void AddActor(const Actor& actor, uint32_t parentId);
    // For every actor that leaves the world; also forgets what the actor itself spawned.
    void RemoveActor(const Actor& actor);
    // How many more actors of the definition may be spawned, never below 0; 0 for an unknown name.
    int32_t GetRemaining(std::string_view definitionName, uint32_t parentId,
                         const DefinitionTable<ActorDefinition>& actors) const;
    int32_t GetRemaining(std::string_view definitionName, uint32_t parentId) const;
    void Clear();

    struct DebugLine
    {
        std::string text;
        fpVector2 at;
        bool inWorldView = false;
    };
    // One line per definition on the screen view from (500, 500) down; per parent a block at the parent
    // actor in the world view, or on with the screen lines for a parent that is not an actor of the world.
    std::vector<DebugLine> GetDebugLines(const World& world) const;
    void DrawDebug(const World& world, DebugDraw& screen, DebugDraw& worldView) const;

    // Version 0. Load throws InputArchive::CorruptData and may leave the counter partly read.
    void Save(OutputArchive& out) const;
    void Load(InputArchive& in);

    std::unordered_map<const_string_ref, ParentById> SpawnedByDefinition;
    std::unordered_map<uint32_t, IdsByDefinition> SpawnedByParent;
};

} // namespace vek
