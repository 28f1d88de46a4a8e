/*
 * Checks a grid of path nodes: lookup by tile, clearing of search state, flag bits per edge kind
 * and the downward query for a standing node. MakeColumnGraph supplies a grid of bare nodes, and
 * the tests add kind bits and edges by hand, so a query can find only what its test has set.
 */
#include "game/world/paths/Graph.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

constexpr int32_t kStanding = 0x04;

// A 2 x 4 graph whose nodes know their tiles, as the builder leaves them.
void MakeColumnGraph(Graph& graph)
{
    graph.Init(2, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 2; ++x)
            graph.GetNode(iVector2(x, y))->localTile = iVector2(x, y);
}

// Adds one direction only, stored with the node it leaves; a ladder usable both ways takes two
// calls.
void AddLadder(GraphNode& from, GraphNode& to)
{
    from.edges.push_back(
        {&from, &to, GraphEdgeKind::Ladder, GraphEdgeFlag::OfKind(GraphEdgeKind::Ladder, false)});
}

TEST(Graph, NodesAreRowMajorAndNullOutsideTheGrid)
{
    Graph graph;
    MakeColumnGraph(graph);
    // Two nodes per row, so (1, 2) is at 2 * 2 + 1 = 5.
    EXPECT_EQ(graph.GetNode(iVector2(1, 2)), &graph.GetNodes()[5]);
    for (iVector2 outside : {iVector2(2, 0), iVector2(0, -1), iVector2(-1, 0), iVector2(0, 4)})
        EXPECT_EQ(graph.GetNode(outside), nullptr);
    Graph empty;
    empty.Init(0, 7);
    EXPECT_EQ(empty.GetNode(iVector2(0, 0)), nullptr);
    // A width of 0 makes the whole grid empty, and the height reads 0 in spite of the 7 passed in.
    EXPECT_EQ(empty.GetHeight(), 0);
}

TEST(Graph, ResetSearchClearsOnlyTheSearchState)
{
    Graph graph;
    MakeColumnGraph(graph);
    GraphNode& node = *graph.GetNode(iVector2(0, 1));
    AddLadder(node, *graph.GetNode(iVector2(0, 2)));
    node.kindBits = kStanding;
    // The reference is a node plus an index into its edges, so the ladder must be added first for
    // Resolve to find it at 0.
    node.predecessor = PathNodeRef{&node, 0};
    node.closed = true;
    node.cost = 3.0f;
    node.estimate = 9.0f;
    EXPECT_EQ(node.predecessor.Resolve().kind, GraphEdgeKind::Ladder);
    graph.ResetSearch();
    EXPECT_TRUE(node.predecessor.IsEmpty());
    EXPECT_FALSE(node.closed);
    EXPECT_EQ(node.cost, 0.0f);
    EXPECT_EQ(node.estimate, 0.0f);
    EXPECT_EQ(node.kindBits, kStanding);
    EXPECT_EQ(node.edges.size(), 1u);
}

TEST(Graph, EdgeFlagsFollowTheKind)
{
    EXPECT_EQ(GraphEdgeFlag::OfKind(GraphEdgeKind::Ladder, false), 32);
    EXPECT_EQ(GraphEdgeFlag::OfKind(GraphEdgeKind::Drop, false), 64);
    EXPECT_EQ(GraphEdgeFlag::OfKind(GraphEdgeKind::Flying, true), 128 | 4);
    EXPECT_EQ(GraphEdgeFlag::OfKind(GraphEdgeKind::Walk, false), 0);
    EXPECT_EQ(GraphEdgeFlag::OfKind(GraphEdgeKind::JumpUp, true), 4);
}

TEST(Graph, StandingNodeQuery)
{
    Graph graph;
    MakeColumnGraph(graph);
    GraphNode& top = *graph.GetNode(iVector2(0, 1));
    GraphNode& bottom = *graph.GetNode(iVector2(0, 3));
    top.kindBits = kStanding;
    // This is a different bit from kStanding, yet the query accepts the node.
    bottom.kindBits = 0x10;
    AddLadder(top, bottom);
    AddLadder(bottom, top);
    struct Case
    {
        const char* label;
        iVector2 tile;
        int32_t flags;
        int32_t rowLimit;
        const GraphNode* expected;
    };
    // Rows grow downward from the given tile. With flags 0, top is passed over because its ladder
    // leads down, while bottom, whose ladder leads up, is taken. A row limit of -1 sets no bound.
    const Case cases[] = {
        {"ladders allowed", iVector2(0, 0), 1, -1, &top},
        {"ladder down passed over", iVector2(0, 0), 0, -1, &bottom},
        {"row limit stops short", iVector2(0, 0), 1, 0, nullptr},
        {"row limit 0 looks at the tile only", iVector2(0, 3), 0, 0, &bottom},
        {"nothing below", iVector2(1, 0), 1, -1, nullptr},
        {"outside", iVector2(0, 4), 1, -1, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(graph.FindStandingNode(c.tile, c.flags, c.rowLimit), c.expected) << c.label;
}

} // namespace
} // namespace vek
