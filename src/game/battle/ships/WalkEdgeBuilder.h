#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/world/paths/Graph.h"

#include <cstdint>

namespace vek {

class TileMap;

// Links the classified nodes of the ships with typed edges over world tiles, so that a step may cross
// into a docked ship. Walks, drops, climbs, slope steps and ladders of every ship come first; flights
// come last of each node's list (AddFlightEdges after AddStandingEdges for all ships), where a search
// allowed to fly may stop reading.
class WalkEdgeBuilder
{
public:
    explicit WalkEdgeBuilder(IGraphMap& world) : m_world(world) {}

    void AddStandingEdges(TileMap& map);
    void AddFlightEdges(TileMap& map);

private:
    // The shared empty node where no ship covers the tile.
    GraphNode& At(iVector2 worldTile);
    void Link(GraphNode& from, GraphNode& to, GraphEdgeKind kind);
    // A drop from P past the air of the side column to the first node without air below it.
    void AddDrop(GraphNode& from, iVector2 sideTile);
    void AddLadders(TileMap& map, GraphNode& node);
    void AddStandingEdges(GraphNode& node);
    bool HasEdgeTo(const GraphNode& from, const GraphNode& to) const;

    IGraphMap& m_world;
    GraphNode m_none;
};

} // namespace vek
