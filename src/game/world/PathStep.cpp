/*
 * Derives an edge's row distance and its step per axis from the tiles of its two nodes.
 */
#include "game/world/PathStep.h"

#include "game/world/Graph.h"

#include <algorithm>
#include <cstdlib>

namespace vek::PathStep {

int32_t VerticalDistance(const GraphEdge& edge)
{
    return std::abs(edge.from->worldTile.y - edge.to->worldTile.y);
}

iVector2 Direction(const GraphEdge& edge)
{
    const iVector2 d = edge.to->worldTile - edge.from->worldTile;
    // From (2, 5) to (6, 4) the difference (4, -1) becomes (1, -1).
    return {std::clamp(d.x, -1, 1), std::clamp(d.y, -1, 1)};
}

} // namespace vek::PathStep
