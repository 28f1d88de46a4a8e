#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/world/paths/Graph.h"

#include <cstdint>
#include <vector>

namespace vek {

// What a search asks for. Tiles are those the graph's GetNode takes (map-local for one Graph).
struct PathQuery
{
    iVector2 start;
    iVector2 goal;
    float costLimit = 0.0f;
    // Path-blocking bits (ParsePathBlockFlags): edges and nodes holding any of them are not used.
    int32_t blockingMask = 0;
    // The largest row difference allowed on a jump back up a drop.
    int32_t heightLimit = 0;
};

struct PathStepTarget
{
    GraphNode* node = nullptr;
    uint32_t word = 0;
};

// One path. Steps run from the goal back to the start; each names the edge taken.
struct TilePath
{
    PathQuery query;
    std::vector<PathNodeRef> steps;
    // The target node of each step, in the same order.
    std::vector<PathStepTarget> stepTargets;
    float totalCost = 0.0f;

    // No steps, no cost, the given query.
    void Reset(const PathQuery& newQuery);
    // No steps and no cost; the query stays.
    void Clear() { Reset(query); }
    // Adds the edge and its step cost; the new total.
    float AppendStep(const PathNodeRef& step);
    void UpdateCost();
};

} // namespace vek
