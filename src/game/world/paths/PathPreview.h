#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/world/paths/Graph.h"

#include <cstdint>
#include <vector>

namespace vek {

// What the walk preview shows of one node that the selected actor can reach.
namespace PreviewMarker {
constexpr int32_t kInteractive = 0x01;
// Another actor stands there, or it is the tile of an object to activate.
constexpr int32_t kOccupied = 0x02;
// Beyond the walking range: reached by running.
constexpr int32_t kRun = 0x08;
// Occupied with no way on.
constexpr int32_t kDeadEnd = 0x10;
constexpr int32_t kNextToTarget = 0x20;
} // namespace PreviewMarker

struct PreviewObject
{
    uint32_t objectId = 0;
    // Where the actor activates it from.
    iVector2 tile;
};

struct PathPreviewEntry
{
    GraphNode* node = nullptr;
    // Empty for the start.
    PathNodeRef step;
    float cost = 0.0f;
    // Bit 0 cover on the right, bit 1 on the left.
    int32_t coverBits = 0;
    uint32_t leftCoverId = 0;
    uint32_t rightCoverId = 0;
    int32_t markers = 0;
    std::vector<PreviewObject> objects;
};

} // namespace vek
