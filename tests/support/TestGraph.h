#pragma once

#include "TileGrid.h"

#include "game/world/paths/Graph.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMapLayer.h"
#include "game/world/paths/TilePath.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vek::test {

// Builds the walk graph over a character map (TileGrid.h) the way the battle's tile-map code would, for
// tests and benchmarks:
// - a standing node (kind 0x04) on every open cell above a solid cell, above a ladder's top, or on a
//   ladder cell beside such a floor place; doors ('D') block with "door_closed";
// - walk edges between standing side neighbours; ladder edges (32) between the standing nodes a ladder
//   joins in one column; drops (64) from a ledge down to the first standing node below, each with a jump
//   back (kind 4); slope steps between the nodes below and above a floor slope;
// - with flights, flight edges (128) from every open cell to its open side, upper and lower neighbours,
//   after all others;
// - the cell's room index and the number of open cells above.
class TestGraphBuilder
{
public:
    TestGraphBuilder(const TileMapLayer& layer, Graph& graph) : m_layer(layer), m_graph(graph) {}

    void Build(bool withFlights = true, iVector2 worldOffset = iVector2())
    {
        m_graph.Init(m_layer.width, m_layer.height);
        for (int32_t y = 0; y < m_layer.height; ++y) {
            for (int32_t x = 0; x < m_layer.width; ++x) {
                GraphNode& node = *m_graph.GetNode(iVector2(x, y));
                const uint32_t word = m_layer.GetCellWord(iVector2(x, y));
                node.localTile = iVector2(x, y);
                node.worldTile = node.localTile + worldOffset;
                node.roomIndex = int32_t(TileCell::RoomIndexOf(word));
                node.kindBits = IsStanding(x, y) ? kFloorNode : 0;
                node.blockingFlags = (word & TileCell::kInactiveObject) != 0 ? kDoorClosed : 0;
                for (int32_t up = y - 1; up >= 0 && IsOpen(x, up); --up)
                    ++node.freeHeight;
            }
        }
        ForEachStanding([&](int32_t x, int32_t y) { AddWalks(x, y); });
        ForEachStanding([&](int32_t x, int32_t y) { AddLadders(x, y); });
        ForEachStanding([&](int32_t x, int32_t y) { AddDrops(x, y); });
        ForEachStanding([&](int32_t x, int32_t y) { AddSlopeSteps(x, y); });
        if (withFlights)
            AddFlights();
    }

private:
    static constexpr int32_t kFloorNode = 0x04;
    static constexpr int32_t kDoorClosed = 1;

    uint32_t Word(int32_t x, int32_t y) const
    {
        return m_layer.Contains(iVector2(x, y)) ? m_layer.GetCellWord(iVector2(x, y)) : 0;
    }
    bool IsSolid(int32_t x, int32_t y) const { return (Word(x, y) & TileCell::kSolid) != 0; }
    bool IsLadder(int32_t x, int32_t y) const { return (Word(x, y) & TileCell::kLadder) != 0; }
    bool IsOpen(int32_t x, int32_t y) const { return m_layer.Contains(iVector2(x, y)) && !IsSolid(x, y); }
    bool IsFloorPlace(int32_t x, int32_t y) const
    {
        return IsOpen(x, y) && (IsSolid(x, y + 1) || (IsLadder(x, y + 1) && !IsLadder(x, y)));
    }
    bool IsStanding(int32_t x, int32_t y) const
    {
        return IsFloorPlace(x, y) ||
               (IsOpen(x, y) && IsLadder(x, y) && (IsFloorPlace(x - 1, y) || IsFloorPlace(x + 1, y)));
    }

    template <typename Visit> void ForEachStanding(Visit&& visit)
    {
        for (int32_t y = 0; y < m_layer.height; ++y)
            for (int32_t x = 0; x < m_layer.width; ++x)
                if (IsStanding(x, y))
                    visit(x, y);
    }

    void Link(int32_t x, int32_t y, int32_t toX, int32_t toY, GraphEdgeKind kind)
    {
        GraphNode* from = m_graph.GetNode(iVector2(x, y));
        GraphNode* to = m_graph.GetNode(iVector2(toX, toY));
        from->edges.push_back({from, to, kind, GraphEdgeFlag::OfKind(kind, false)});
    }

    void AddWalks(int32_t x, int32_t y)
    {
        for (int32_t side : {-1, 1})
            if (IsStanding(x + side, y))
                Link(x, y, x + side, y, GraphEdgeKind::Walk);
    }

    // Up, then down, to the next standing node through ladder cells.
    void AddLadders(int32_t x, int32_t y)
    {
        for (int32_t dir : {-1, 1}) {
            for (int32_t at = y + dir; m_layer.Contains(iVector2(x, at)); at += dir) {
                if (IsStanding(x, at)) {
                    Link(x, y, x, at, GraphEdgeKind::Ladder);
                    break;
                }
                if (!IsLadder(x, at))
                    break;
            }
        }
    }

    void AddDrops(int32_t x, int32_t y)
    {
        for (int32_t side : {-1, 1}) {
            const int32_t column = x + side;
            if (!IsOpen(column, y) || IsStanding(column, y) || IsLadder(column, y))
                continue;
            for (int32_t at = y + 1; IsOpen(column, at); ++at) {
                if (IsStanding(column, at)) {
                    Link(x, y, column, at, GraphEdgeKind::Drop);
                    Link(column, at, x, y, GraphEdgeKind::JumpUp);
                    break;
                }
            }
        }
    }

    // A rising floor slope on the right (or a falling one on the left) leads to the node above it.
    void AddSlopeSteps(int32_t x, int32_t y)
    {
        constexpr uint32_t kFloorUp = TileCell::kSlope | TileCell::kFloorSlope | TileCell::kSlopeRising;
        constexpr uint32_t kFloorDown = TileCell::kSlope | TileCell::kFloorSlope;
        for (int32_t side : {-1, 1}) {
            const uint32_t slope = Word(x + side, y) & TileCell::kSlopeMask;
            if (slope == (side > 0 ? kFloorUp : kFloorDown) && IsStanding(x + side, y - 1)) {
                Link(x, y, x + side, y - 1, GraphEdgeKind::Slope);
                Link(x + side, y - 1, x, y, GraphEdgeKind::Slope);
            }
        }
    }

    void AddFlights()
    {
        const iVector2 sides[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (int32_t y = 0; y < m_layer.height; ++y)
            for (int32_t x = 0; x < m_layer.width; ++x)
                if (IsOpen(x, y))
                    for (iVector2 side : sides)
                        if (IsOpen(x + side.x, y + side.y))
                            Link(x, y, x + side.x, y + side.y, GraphEdgeKind::Flying);
    }

    const TileMapLayer& m_layer;
    Graph& m_graph;
};

// The graph of a character map.
inline void BuildGraphFromRows(const std::vector<std::string>& rows, Graph& graph, bool withFlights = true)
{
    TestGraphBuilder(*GridLayer(rows), graph).Build(withFlights);
}

inline PathQuery SearchQuery(iVector2 start, iVector2 goal, int32_t mask = 0,
                             float costLimit = std::numeric_limits<float>::infinity(),
                             int32_t heightLimit = 0)
{
    PathQuery query;
    query.start = start;
    query.goal = goal;
    query.costLimit = costLimit;
    query.blockingMask = mask;
    query.heightLimit = heightLimit;
    return query;
}

} // namespace vek::test
