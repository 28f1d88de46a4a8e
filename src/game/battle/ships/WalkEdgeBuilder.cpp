/*
 * Turns classified nodes into a graph by pushing typed edges into each source node's own list.
 * Neighbours are looked up by world tile, so the node found may belong to another ship, while
 * ladders are followed through the cells of one ship alone. The standing pass writes walks, slope
 * steps, drops with their jumps back, and ladders; the flight pass then joins open nodes to their
 * neighbours. Old edges are not cleared here, so a second standing pass over the same nodes would
 * double them.
 */
#include "game/battle/ships/WalkEdgeBuilder.h"

#include "game/battle/ships/NodeKind.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>

namespace vek {
namespace {

// A landing lies at most this many tiles below the ledge.
constexpr int32_t kMaxDrop = 1000;
constexpr int32_t kFlightDirections = 8;
// Round the node from the left by way of up, as y grows downwards; flights enter a node's list in
// this order.
constexpr iVector2 kFlightOrder[kFlightDirections] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                                      {1, 0},  {1, 1},   {0, 1},  {-1, 1}};

bool Has(const GraphNode& node, int32_t kind)
{
    return (node.kindBits & kind) != 0;
}

// Asked for both ends of a flight, with the direction reversed for the target.
bool AllowsFlight(const GraphNode& node, iVector2 direction)
{
    if (!NodeKind::IsOpen(node.kindBits))
        return false;
    // This slope rises to the right: (1, -1) and (-1, 1) pass, while (1, 0), (0, 1) and (1, 1)
    // would run into it.
    if (Has(node, NodeKind::kSlopeUp))
        return direction.x < 0 || direction.y < 0;
    if (Has(node, NodeKind::kSlopeDown))
        return direction.x > 0 || direction.y < 0;
    return true;
}

bool LetsDiagonalPass(const GraphNode& node)
{
    return node.kindBits != 0 && !Has(node, NodeKind::kBlocksDiagonal);
}

} // namespace

// The reference spares callers a null check, but the empty node is shared, so nothing may be
// linked from it.
GraphNode& WalkEdgeBuilder::At(iVector2 worldTile)
{
    GraphNode* node = m_world.GetNode(worldTile);
    return node ? *node : m_none;
}

// One way only. The edge keeps the addresses of both nodes, so they must not move while it exists.
void WalkEdgeBuilder::Link(GraphNode& from, GraphNode& to, GraphEdgeKind kind)
{
    from.edges.push_back({&from, &to, kind, GraphEdgeFlag::OfKind(kind, from.owner != to.owner)});
}

bool WalkEdgeBuilder::HasEdgeTo(const GraphNode& from, const GraphNode& to) const
{
    return std::any_of(from.edges.begin(), from.edges.end(),
                       [&](const GraphEdge& edge) { return edge.to == &to; });
}

// With air at depths 0 to 2 and none at 3, the node at depth 3 is the landing. A gap in the column
// that no ship covers ends the fall without an edge.
void WalkEdgeBuilder::AddDrop(GraphNode& from, iVector2 sideTile)
{
    for (int32_t depth = 0; depth <= kMaxDrop; ++depth) {
        GraphNode* landing = m_world.GetNode(sideTile + iVector2(0, depth));
        if (!landing)
            return;
        if (!Has(*landing, NodeKind::kAnyAir)) {
            if (depth > 0) {
                Link(from, *landing, GraphEdgeKind::Drop);
                // Goes into the landing's list, perhaps on another ship; its height is not limited
                // here.
                Link(*landing, from, GraphEdgeKind::JumpUp);
            }
            return;
        }
    }
}

// Looks up and then down the node's column for the nearest landing, and links it only if it has a
// ladder too. The other end adds its own way back when its turn comes.
void WalkEdgeBuilder::AddLadders(TileMap& map, GraphNode& node)
{
    const Graph& graph = map.GetGraph();
    for (int32_t y = node.localTile.y - 1; y >= 0; --y) {
        GraphNode& above = *map.GetCell(iVector2(node.localTile.x, y));
        if (NodeKind::IsStanding(above.kindBits)) {
            if (above.ladder)
                Link(node, above, GraphEdgeKind::Ladder);
            break;
        }
        if (!NodeKind::IsOpen(above.kindBits))
            break;
    }
    for (int32_t y = node.localTile.y + 1; y < graph.GetHeight(); ++y) {
        GraphNode& below = *map.GetCell(iVector2(node.localTile.x, y));
        // Downwards only a floor is a landing; an open cell without one is passed.
        if (Has(below, NodeKind::kFloor)) {
            if (below.ladder)
                Link(node, below, GraphEdgeKind::Ladder);
            break;
        }
        if (!NodeKind::IsOpen(below.kindBits))
            break;
    }
}

void WalkEdgeBuilder::AddStandingEdges(GraphNode& node)
{
    const iVector2 tile = node.worldTile;
    GraphNode& right = At(tile + iVector2(1, 0));
    GraphNode& downRight = At(tile + iVector2(1, 1));
    GraphNode& upRight = At(tile + iVector2(1, -1));
    GraphNode& left = At(tile + iVector2(-1, 0));
    GraphNode& downLeft = At(tile + iVector2(-1, 1));
    GraphNode& upLeft = At(tile + iVector2(-1, -1));
    GraphNode& up = At(tile + iVector2(0, -1));
    GraphNode& down = At(tile + iVector2(0, 1));
    constexpr int32_t kFloorOrUp = NodeKind::kFloor | NodeKind::kSlopeUp;
    constexpr int32_t kFloorOrDown = NodeKind::kFloor | NodeKind::kSlopeDown;

    if (NodeKind::IsStanding(right.kindBits))
        Link(node, right, GraphEdgeKind::Walk);
    // A slope leading down takes the step; otherwise air at the side makes a ledge. No drop is
    // added where an upward slope carries on into a floor or slope at the upper right, as that is
    // the way on.
    if (Has(downRight, NodeKind::kSlopeDown))
        Link(node, downRight, GraphEdgeKind::Slope);
    else if (Has(right, NodeKind::kAnyAir) && (!Has(node, NodeKind::kSlopeUp) || !Has(upRight, kFloorOrUp)))
        AddDrop(node, tile + iVector2(1, 0));
    if (NodeKind::IsStanding(left.kindBits))
        Link(node, left, GraphEdgeKind::Walk);
    if (Has(downLeft, NodeKind::kSlopeUp))
        Link(node, downLeft, GraphEdgeKind::Slope);
    else if (Has(left, NodeKind::kAnyAir) && (!Has(node, NodeKind::kSlopeDown) || !Has(upLeft, kFloorOrDown)))
        AddDrop(node, tile + iVector2(-1, 0));
    if (Has(node, NodeKind::kSlopeUp)) {
        if (NodeKind::IsStanding(upRight.kindBits))
            Link(node, upRight, GraphEdgeKind::Slope);
        else if (Has(right, NodeKind::kSlopeDown))
            Link(node, right, GraphEdgeKind::Slope);
    } else if (Has(node, NodeKind::kSlopeDown)) {
        if (NodeKind::IsStanding(upLeft.kindBits))
            Link(node, upLeft, GraphEdgeKind::Slope);
        else if (Has(left, NodeKind::kSlopeUp))
            Link(node, left, GraphEdgeKind::Slope);
    }
    if (Has(node, NodeKind::kFloor) && Has(up, NodeKind::kFloor))
        Link(node, up, GraphEdgeKind::Walk);
    if (Has(node, NodeKind::kFloor) && Has(down, NodeKind::kFloor))
        Link(node, down, GraphEdgeKind::Walk);
}

void WalkEdgeBuilder::AddStandingEdges(TileMap& map)
{
    for (GraphNode& node : map.GetGraph().GetNodes()) {
        if (!NodeKind::IsStanding(node.kindBits))
            continue;
        AddStandingEdges(node);
        if (node.ladder)
            AddLadders(map, node);
    }
}

void WalkEdgeBuilder::AddFlightEdges(TileMap& map)
{
    for (GraphNode& node : map.GetGraph().GetNodes()) {
        if (!NodeKind::IsOpen(node.kindBits))
            continue;
        node.edges.reserve(node.edges.size() + kFlightDirections);
        for (iVector2 direction : kFlightOrder) {
            GraphNode& target = At(node.worldTile + direction);
            // An existing edge of whatever kind suppresses the flight, which is why the standing
            // edges must be there first.
            if (!AllowsFlight(node, direction) || !AllowsFlight(target, -direction) ||
                HasEdgeTo(node, target))
                continue;
            // A diagonal needs both corner tiles: from (4, 7) to (5, 6) these are (5, 7) and (4,
            // 6). The way back tests the same two.
            if (direction.x != 0 && direction.y != 0 &&
                (!LetsDiagonalPass(At(node.worldTile + iVector2(direction.x, 0))) ||
                 !LetsDiagonalPass(At(node.worldTile + iVector2(0, direction.y)))))
                continue;
            Link(node, target, GraphEdgeKind::Flying);
        }
    }
}

} // namespace vek
