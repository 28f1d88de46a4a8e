#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/world/paths/Graph.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vek {

// Measures of one edge over the world tiles of its ends.
namespace PathStep {

// |from row - to row|.
inline int32_t VerticalDistance(const GraphEdge& edge)
{
    return std::abs(edge.from->worldTile.y - edge.to->worldTile.y);
}

// (dx, dy) from the edge's source to its target, each clamped to -1..1.
inline iVector2 Direction(const GraphEdge& edge)
{
    const iVector2 d = edge.to->worldTile - edge.from->worldTile;
    return {std::clamp(d.x, -1, 1), std::clamp(d.y, -1, 1)};
}

} // namespace PathStep
} // namespace vek
