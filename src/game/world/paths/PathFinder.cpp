#include "game/world/paths/PathFinder.h"

#include "game/world/paths/PathStep.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vek {
namespace {

// Shared by every finder, so that two finders over one graph never mistake each other's marks.
std::atomic<uint64_t> g_lastGeneration{0};

bool IsAirSearch(const PathQuery& query)
{
    return (query.blockingMask & GraphEdgeFlag::kAir) != 0;
}

// A row counts half a column. Along a row the root is skipped: it would give the same value.
float TileDistance(iVector2 a, iVector2 b)
{
    if (a.y == b.y)
        return float(std::abs(b.x - a.x));
    const float dx = float(b.x - a.x);
    const float dy = float(b.y - a.y) * 0.5f;
    return std::sqrt(dx * dx + dy * dy);
}

float StepCostOf(const GraphEdge& edge, bool air)
{
    if (edge.kind == GraphEdgeKind::Ladder)
        return float(std::clamp((PathStep::VerticalDistance(edge) - 1) / 5 + 1, 1, 3));
    return air ? 1.0f : TileDistance(edge.from->worldTile, edge.to->worldTile);
}

float Heuristic(const GraphNode& node, const GraphNode& goal, const PathQuery& query)
{
    return IsAirSearch(query) ? 0.0f : TileDistance(node.worldTile, goal.worldTile);
}

} // namespace

float PathFinder::StepCost(const GraphEdge& edge, const PathQuery& query)
{
    return StepCostOf(edge, IsAirSearch(query));
}

void PathFinder::BeginSearch()
{
    m_generation = g_lastGeneration.fetch_add(1, std::memory_order_relaxed) + 1;
    m_open.Clear();
}

void PathFinder::Open(GraphNode& node, PathNodeRef predecessor, float cost, float estimate)
{
    node.searchGeneration = m_generation;
    node.closed = false;
    node.predecessor = predecessor;
    node.cost = cost;
    node.estimate = estimate;
    m_open.Push({estimate, &node});
}

GraphNode* PathFinder::PopFirst()
{
    // A re-queued node always has a strictly lower key than its entries left behind, or the same one, so
    // skipping settled nodes pops in exactly the order of an ordered set.
    while (!m_open.IsEmpty()) {
        GraphNode* node = m_open.PopFirst();
        if (!node->closed)
            return node;
    }
    return nullptr;
}

template <typename Visit>
void PathFinder::ForEachUsableEdge(GraphNode& node, const PathQuery& query, Visit&& visit) const
{
    for (uint32_t i = 0; i < node.edges.size(); ++i) {
        const GraphEdge& edge = node.edges[i];
        if ((edge.flags & query.blockingMask) != 0) {
            // A blocked flight edge hides the rest of the list.
            if ((edge.flags & GraphEdgeFlag::kAir) != 0)
                return;
            continue;
        }
        if (edge.kind == GraphEdgeKind::JumpUp && PathStep::VerticalDistance(edge) > query.heightLimit)
            continue;
        const GraphNode& target = *edge.to;
        if ((target.searchGeneration == m_generation && target.closed) ||
            (target.blockingFlags & query.blockingMask) != 0)
            continue;
        visit(edge, PathNodeRef{&node, i});
    }
}

void PathFinder::FindPath(const PathQuery& query, TilePath& path)
{
    GraphNode* start = m_graph.GetNode(query.start);
    GraphNode* goal = m_graph.GetNode(query.goal);
    if (!start || !goal)
        return;
    path.Reset(query);
    const bool air = IsAirSearch(query);
    BeginSearch();
    Open(*start, PathNodeRef(), 0.0f, Heuristic(*start, *goal, query));
    while (GraphNode* node = PopFirst()) {
        if (node == goal) {
            for (GraphNode* at = goal; at != start; at = at->predecessor.node) {
                if (at->cost <= query.costLimit)
                    path.AppendStep(at->predecessor);
            }
            return;
        }
        node->closed = true;
        ForEachUsableEdge(*node, query, [&](const GraphEdge& edge, PathNodeRef via) {
            const float cost = node->cost + StepCostOf(edge, air);
            GraphNode& target = *edge.to;
            if (!IsOpen(target) || cost < target.cost)
                Open(target, via, cost, cost + Heuristic(target, *goal, query));
        });
    }
}

std::shared_ptr<PathTree> PathFinder::Build(const PathQuery& query)
{
    GraphNode* start = m_graph.GetNode(query.start);
    if (!start)
        return nullptr;
    std::vector<PathTreeEntry> entries;
    entries.reserve(m_lastTreeSize);
    const bool air = IsAirSearch(query);
    BeginSearch();
    Open(*start, PathNodeRef(), 0.0f, 0.0f);
    // Nodes settle in ascending cost, so the entries need no sorting.
    while (GraphNode* node = PopFirst()) {
        node->closed = true;
        entries.push_back({node, node->predecessor, node->cost});
        ForEachUsableEdge(*node, query, [&](const GraphEdge& edge, PathNodeRef via) {
            const float cost = node->cost + StepCostOf(edge, air);
            GraphNode& target = *edge.to;
            if (cost <= query.costLimit && (!IsOpen(target) || cost < target.cost))
                Open(target, via, cost, cost);
        });
    }
    m_lastTreeSize = entries.size();
    return std::make_shared<PathTree>(query, m_graph, std::move(entries));
}

} // namespace vek
