#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <string>

namespace vek {

// One node of a territory's graph: the values of its ".ge" file, and the run-time flags that the map rules,
// the path finder and the visual map keep in it. Map units throughout.
struct SpaceMapNode
{
    // Edges, exits and saves name nodes by it.
    int32_t id = 0;
    fpVector2 position;
    // The id in decimal when the file names none.
    std::string name;
    // An EncounterDefinition name, or empty; quest replacements rewrite it.
    std::string encounter;
    // A gate opens at this reputation.
    int32_t requiredReputation = 0;
    // The previous node on the best path found; valid until the map loads again.
    SpaceMapNode* predecessor = nullptr;
    // Edges from the search's start.
    float cost = 0.0f;
    bool visited = false;
    // The encounter is a boarding mission.
    bool boarding = false;
    // May be entered but not passed through; recomputed lazily.
    bool blocked = true;
    bool questLocked = false;
    // Reachable and selectable.
    bool revealed = false;
    bool pointerShown = false;
    // A reputation gate still closed.
    bool gateLocked = false;
    // The rectangle of the node's character, for taps; zero until it is drawn.
    fpRect bounds;
    // The encounter as the file gives it, restored before quest replacements apply.
    std::string fileEncounter;
};

// An undirected edge between two node ids, in the order of the file. Either id may name no node.
struct SpaceMapEdge
{
    int32_t first = 0;
    int32_t second = 0;

    bool operator==(const SpaceMapEdge&) const = default;
};

} // namespace vek
