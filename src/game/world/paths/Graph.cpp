/*
 * Stores path nodes as a row-major grid and finds them by tile. Init sets the size, GetNode holds
 * the bounds check, and FindStandingNode uses it to walk down one column.
 */
#include "game/world/paths/Graph.h"

#include <cstddef>

namespace vek {
namespace {

// Rows grow downwards, so a target with a larger y lies below. Edges without a target are skipped.
bool HasLadderDown(const GraphNode& node)
{
    for (const GraphEdge& edge : node.edges) {
        if (edge.kind == GraphEdgeKind::Ladder && edge.to && edge.to->localTile.y > node.localTile.y)
            return true;
    }
    return false;
}

} // namespace

const GraphEdge& PathNodeRef::Resolve() const
{
    return node->edges[index];
}

// If either size is zero or negative both become 0, and GetNode then returns null for every tile.
// Node pointers taken earlier become invalid.
void Graph::Init(int32_t width, int32_t height)
{
    m_width = width > 0 && height > 0 ? width : 0;
    m_height = width > 0 && height > 0 ? height : 0;
    m_nodes = std::vector<GraphNode>(size_t(m_width) * size_t(m_height));
}

GraphNode* Graph::GetNode(iVector2 tile)
{
    return const_cast<GraphNode*>(static_cast<const Graph&>(*this).GetNode(tile));
}

const GraphNode* Graph::GetNode(iVector2 tile) const
{
    if (tile.x < 0 || tile.y < 0 || tile.x >= m_width || tile.y >= m_height)
        return nullptr;
    // With a width of 10, tile (3, 2) is element 23.
    return &m_nodes[size_t(tile.x) + size_t(tile.y) * size_t(m_width)];
}

void Graph::ResetSearch()
{
    for (GraphNode& node : m_nodes) {
        node.predecessor = PathNodeRef();
        node.closed = false;
        node.cost = 0.0f;
        node.estimate = 0.0f;
    }
}

GraphNode* Graph::FindStandingNode(iVector2 tile, int32_t flags, int32_t rowLimit)
{
    if (!GetNode(tile))
        return nullptr;
    // A rowLimit of 0 tests just the given tile, 2 tests three rows.
    for (int32_t i = 0; (rowLimit < 0 || i <= rowLimit) && tile.y + i < m_height; ++i) {
        GraphNode* node = GetNode(iVector2(tile.x, tile.y + i));
        if ((node->kindBits & kGraphNodeStandingMask) == 0)
            continue;
        if ((flags & 1) != 0 || !HasLadderDown(*node))
            return node;
    }
    return nullptr;
}

} // namespace vek
