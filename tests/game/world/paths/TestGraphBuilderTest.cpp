/*
 * Checks the graph that the test support code builds from rows of characters, which other path
 * tests rely on. One test compares the edges of chosen tiles, including their order, with a list
 * written by hand, and then the properties of single nodes. The other builds the same map at an
 * offset and checks local against world tiles.
 */
#include "../../../support/TestGraph.h"

#include "game/world/paths/Graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// Holds an edge by its kind and target tile instead of pointers, so expected edges can be written
// as literals.
struct Link
{
    GraphEdgeKind kind;
    iVector2 to;
    friend bool operator==(const Link&, const Link&) = default;
};

// Keeps the stored order of the edges, so comparing two lists also checks order. On the way it
// checks what a Link leaves out: that each edge starts at this node and carries the flags of its
// kind.
std::vector<Link> LinksOf(const GraphNode& node)
{
    std::vector<Link> links;
    for (const GraphEdge& edge : node.edges) {
        EXPECT_EQ(edge.from, &node);
        EXPECT_EQ(edge.flags, GraphEdgeFlag::OfKind(edge.kind, false));
        links.push_back({edge.kind, edge.to->localTile});
    }
    return links;
}

// A ladder from (2, 1) down to (2, 4), a ledge at (3, 1) over a drop of three rows, a floor slope at
// (5, 4) and a door at (1, 4).
const std::vector<std::string> kSample = {
    "#######", "#.....#", "#_H_..#", "#.H...#", "#D.../#", "#######",
};

TEST(TestGraphBuilder, BuildsTheWalkGraphOfACharacterMap)
{
    using K = GraphEdgeKind;
    struct Case
    {
        iVector2 tile;
        std::vector<Link> links;
    };
    // Stepping right off the ledge at (3, 1) falls down column 4 to (4, 4), hence the Drop there
    // and the JumpUp back. The floor tile (1, 2) has no edges.
    const Case cases[] = {
        {{2, 1},
         {{K::Walk, {1, 1}},
          {K::Walk, {3, 1}},
          {K::Ladder, {2, 4}},
          {K::Flying, {1, 1}},
          {K::Flying, {3, 1}},
          {K::Flying, {2, 2}}}},
        {{3, 1}, {{K::Walk, {2, 1}}, {K::Drop, {4, 4}}, {K::Flying, {2, 1}}, {K::Flying, {4, 1}}}},
        {{4, 4},
         {{K::Walk, {3, 4}},
          {K::JumpUp, {3, 1}},
          {K::JumpUp, {5, 3}},
          {K::Slope, {5, 3}},
          {K::Flying, {3, 4}},
          {K::Flying, {4, 3}}}},
        {{2, 4},
         {{K::Walk, {1, 4}},
          {K::Walk, {3, 4}},
          {K::Ladder, {2, 1}},
          {K::Flying, {1, 4}},
          {K::Flying, {3, 4}},
          {K::Flying, {2, 3}}}},
        {{4, 2}, {{K::Flying, {5, 2}}, {K::Flying, {4, 1}}, {K::Flying, {4, 3}}}},
        {{1, 2}, {}},
    };
    Graph graph;
    test::BuildGraphFromRows(kSample, graph);
    for (const Case& c : cases)
        EXPECT_EQ(LinksOf(*graph.GetNode(c.tile)), c.links) << c.tile.x << ", " << c.tile.y;

    const GraphNode& door = *graph.GetNode({1, 4});
    EXPECT_EQ(door.kindBits, 0x04);
    EXPECT_EQ(door.blockingFlags, 1);
    EXPECT_EQ(door.freeHeight, 1);
    // Open air and the middle of a ladder have no kind bits: the Ladder edge joins the two ends
    // directly.
    EXPECT_EQ(graph.GetNode({4, 2})->kindBits, 0);
    EXPECT_EQ(graph.GetNode({2, 2})->kindBits, 0);
}

TEST(TestGraphBuilder, PlacesTheMapInTheWorld)
{
    Graph graph;
    test::TestGraphBuilder(*test::GridLayer(kSample), graph).Build(false, iVector2(10, 20));
    const GraphNode& node = *graph.GetNode({3, 1});
    EXPECT_EQ(node.localTile, iVector2(3, 1));
    EXPECT_EQ(node.worldTile, iVector2(13, 21));
    // Without flying edges, only the Walk and the Drop of (3, 1) remain.
    EXPECT_EQ(node.edges.size(), 2u);
}

} // namespace
} // namespace vek
