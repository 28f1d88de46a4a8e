#pragma once

#include "game/world/paths/Graph.h"
#include "game/world/paths/PathOpenSet.h"
#include "game/world/paths/PathTree.h"
#include "game/world/paths/TilePath.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

// A* between two tiles and Dijkstra up to a cost limit over one graph (not owned). The search state lives
// in the graph's nodes, so no two searches over one graph may overlap; one finder per thread. A search
// takes a fresh generation number instead of clearing every node.
class PathFinder
{
public:
    explicit PathFinder(IGraphMap& graph) : m_graph(graph) {}
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    // Leaves path untouched when the start or the goal has no node; no steps when the goal is not reached.
    // Of a path beyond the cost limit only the steps ending within it are kept.
    void FindPath(const PathQuery& query, TilePath& path);
    // Null when the start has no node.
    std::shared_ptr<PathTree> Build(const PathQuery& query);

    static float StepCost(const GraphEdge& edge, const PathQuery& query);

private:
    void BeginSearch();
    // Whether the node is reached by this search and not yet settled.
    bool IsOpen(const GraphNode& node) const { return node.searchGeneration == m_generation && !node.closed; }
    void Open(GraphNode& node, PathNodeRef predecessor, float cost, float estimate);
    // The next unsettled node in (estimate, address) order, or null.
    GraphNode* PopFirst();
    template <typename Visit>
    void ForEachUsableEdge(GraphNode& node, const PathQuery& query, Visit&& visit) const;

    IGraphMap& m_graph;
    PathOpenSet m_open;
    uint64_t m_generation = 0;
    size_t m_lastTreeSize = 0;
};

} // namespace vek
