#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/world/paths/Graph.h"
#include "game/world/paths/TilePath.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vek {

struct PathTreeEntry
{
    GraphNode* node = nullptr;
    // Empty for the start.
    PathNodeRef predecessor;
    float cost = 0.0f;
};

// Everything one search reached from its start, kept apart from the nodes' search state so that it
// outlives later searches. Keyed by node, so it works over a graph that joins several maps. Read it before
// the graph is rebuilt.
class PathTree
{
public:
    // entriesByCost: ascending cost, as a search settles them.
    PathTree(const PathQuery& query, IGraphMap& graph, std::vector<PathTreeEntry> entriesByCost);

    const PathQuery& GetQuery() const { return m_query; }

    // The path from the start to the target, steps from the target back; false when the target has no
    // node or was not reached.
    bool ExtractPath(iVector2 targetTile, TilePath& path) const;
    bool GetPathToNode(const GraphNode* node, PathTreeEntry& out) const;
    bool GetPathToPosition(iVector2 tile, PathTreeEntry& out) const;
    bool IsReachable(iVector2 tile) const;

    // In cost order.
    void CollectReachableTiles(std::vector<iVector2>& worldTiles) const;
    void CollectReachableNodes(std::vector<PathTreeEntry>& list) const;
    void AddReachableTo(std::unordered_map<const GraphNode*, PathTreeEntry>& map) const;

private:
    const PathTreeEntry* Find(const GraphNode* node) const;
    const PathTreeEntry* FindTile(iVector2 tile) const;

    PathQuery m_query;
    IGraphMap* m_graph;
    std::vector<PathTreeEntry> m_entries;
    // Open addressing over m_entries: entry index + 1, 0 for a free slot; a power of two long.
    std::vector<uint32_t> m_slots;
};

} // namespace vek
