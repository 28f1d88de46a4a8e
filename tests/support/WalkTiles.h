#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"

#include <deque>
#include <vector>

namespace vek::test {

// Gives the actor a walk over the tiles (destination first, as a walk path keeps them) for tests that need
// only where a walk goes. Each step is a node of its own on the tile, with one edge to itself, kept for the
// test program's life; the movement rules drop such steps as soon as the actor walks.
inline void SetWalkTiles(Actor& actor, const std::vector<iVector2>& tiles)
{
    static std::deque<GraphNode> nodes;
    actor.WalkPath.Clear();
    for (const iVector2 tile : tiles) {
        GraphNode& node = nodes.emplace_back();
        node.worldTile = tile;
        node.localTile = tile;
        node.edges.push_back({&node, &node, GraphEdgeKind::Walk, 0});
        actor.WalkPath.steps.push_back({&node, 0});
        actor.WalkPath.stepTargets.push_back({&node, 0});
    }
}

} // namespace vek::test
