/*
 * Runs searches over small graphs drawn as rows of text and checks routes, costs and reachable
 * tiles. BuildGraphFromRows turns the rows into a Graph and a PathFinder works on it: FindPath
 * fills a TilePath directly, while Build returns a search tree that can be asked for a path, a
 * single tile or all reachable tiles. Several tests run both ways and expect them to agree. Steps
 * are listed goal first and leave out the start tile.
 */
#include "../../../support/TestGraph.h"

#include "game/world/paths/Graph.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/paths/PathStep.h"
#include "game/world/paths/TilePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vek {
namespace {

// Every finite cost is below infinity, so this limit never cuts a path.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();
constexpr int32_t kDoorClosed = 1;
// These two equal the flags that GraphEdgeFlag::OfKind gives Drop and Flying edges, so setting
// them in a blocking mask shuts those edges.
constexpr int32_t kFall = 64;
constexpr int32_t kAir = 128;

// The tiles the steps lead to, goal first.
std::vector<iVector2> StepTargets(const TilePath& path)
{
    std::vector<iVector2> tiles;
    for (const PathStepTarget& target : path.stepTargets)
        tiles.push_back(target.node->localTile);
    return tiles;
}

// Two routes of cost 5 from (3, 1) down to (3, 4): by the left ladder or by the right one.
const std::vector<std::string> kTwoLadders = {
    "#######", "#.....#", "#H___H#", "#H...H#", "#.....#", "#######",
};
// Four walks at 1 each and one ladder over three rows, also 1, make the cost of 5. The jump from
// (1, 4) to (1, 1) is that single ladder step.
const std::vector<iVector2> kLeftRoute = {{3, 4}, {2, 4}, {1, 4}, {1, 1}, {2, 1}};
const std::vector<iVector2> kRightRoute = {{3, 4}, {4, 4}, {5, 4}, {5, 1}, {4, 1}};

// A ledge at (1, 1) with a drop of two rows to the floor (1..3, 3).
const std::vector<std::string> kLedge = {
    "#####", "#...#", "#_..#", "#...#", "#####",
};

const std::vector<std::string> kCorridor = {
    "########",
    "#......#",
    "########",
};

TEST(PathStep, MeasuresInWorldTiles)
{
    GraphNode from;
    GraphNode to;
    from.worldTile = iVector2(4, 9);
    to.worldTile = iVector2(7, 4);
    const GraphEdge edge{&from, &to, GraphEdgeKind::Drop, 0};
    EXPECT_EQ(PathStep::VerticalDistance(edge), 5);
    // Only the signs count: x goes from 4 to 7, giving 1, and y from 9 to 4, giving -1.
    EXPECT_EQ(PathStep::Direction(edge), iVector2(1, -1));
    // The edge holds pointers to the nodes, so the next call sees the new position without a new
    // edge.
    to.worldTile = iVector2(4, 10);
    EXPECT_EQ(PathStep::Direction(edge), iVector2(0, 1));
}

TEST(PathFinder, StepCost)
{
    struct Case
    {
        const char* label;
        GraphEdgeKind kind;
        iVector2 delta;
        int32_t mask;
        float expected;
    };
    // A column counts 1 and a row one half, so a drop over one column and four rows costs sqrt(1 *
    // 1 + 2 * 2). With the air bit in the mask the same drop costs a flat 1.
    const float rootOfFive = std::sqrt(5.0f);
    // Ladders go by bands of rows, whichever way they lead: up to 5 cost 1, from 6 to 10 cost 2,
    // and the cost is 3 at both 11 and 30.
    const Case cases[] = {
        {"ladder over 0 rows", GraphEdgeKind::Ladder, {0, 0}, 0, 1.0f},
        {"ladder over 5 rows", GraphEdgeKind::Ladder, {0, 5}, 0, 1.0f},
        {"ladder over 6 rows", GraphEdgeKind::Ladder, {0, -6}, 0, 2.0f},
        {"ladder over 10 rows", GraphEdgeKind::Ladder, {0, 10}, 0, 2.0f},
        {"ladder over 11 rows", GraphEdgeKind::Ladder, {0, 11}, 0, 3.0f},
        {"ladder over 30 rows", GraphEdgeKind::Ladder, {0, -30}, 0, 3.0f},
        {"ladder ignores air", GraphEdgeKind::Ladder, {0, 6}, kAir, 2.0f},
        {"walk", GraphEdgeKind::Walk, {-1, 0}, 0, 1.0f},
        {"a row counts half", GraphEdgeKind::Flying, {0, 1}, 0, 0.5f},
        {"drop", GraphEdgeKind::Drop, {1, 4}, 0, rootOfFive},
        {"drop with air", GraphEdgeKind::Drop, {1, 4}, kAir, 1.0f},
        {"walk with air", GraphEdgeKind::Walk, {1, 0}, kAir | kDoorClosed, 1.0f},
    };
    for (const Case& c : cases) {
        GraphNode from;
        GraphNode to;
        from.worldTile = iVector2(10, 40);
        // The start is away from the origin, so a cost taken from positions instead of their
        // difference would show.
        to.worldTile = from.worldTile + c.delta;
        PathQuery query;
        query.blockingMask = c.mask;
        EXPECT_FLOAT_EQ(PathFinder::StepCost(GraphEdge{&from, &to, c.kind, 0}, query), c.expected) << c.label;
    }
}

TEST(PathFinder, EqualRoutesGoToTheLowerAddressAndBlockedNodesAreAvoided)
{
    std::vector<std::string> rows = kTwoLadders;
    // Puts the door on (2, 4), a tile that only the left route crosses.
    rows[4][2] = 'D';
    struct Case
    {
        const char* label;
        int32_t mask;
        std::vector<iVector2> route;
    };
    // Cost cannot decide between the routes, as both come to 5. Nodes are stored row by row, so
    // within a row the left tile has the lower address, and the tie goes to the left until the
    // door shuts it.
    const Case cases[] = {
        {"open door: the left route", 0, kLeftRoute},
        {"closed door blocks the left route", kDoorClosed, kRightRoute},
    };
    Graph graph;
    test::BuildGraphFromRows(rows, graph, false);
    // One finder serves both masks, so nothing from the first search may leak into the second.
    PathFinder finder(graph);
    for (const Case& c : cases) {
        const PathQuery query = test::SearchQuery({3, 1}, {3, 4}, c.mask);
        TilePath path;
        finder.FindPath(query, path);
        EXPECT_EQ(StepTargets(path), c.route) << c.label;
        EXPECT_FLOAT_EQ(path.totalCost, 5.0f) << c.label;
        TilePath fromTree;
        ASSERT_TRUE(finder.Build(query)->ExtractPath({3, 4}, fromTree)) << c.label;
        EXPECT_EQ(StepTargets(fromTree), c.route) << c.label;
    }
    EXPECT_FALSE(finder.Build(test::SearchQuery({3, 1}, {}, kDoorClosed))->IsReachable({2, 4}));
}

TEST(PathFinder, BlockedFlightEdgeHidesTheRestOfItsNode)
{
    struct Case
    {
        const char* label;
        bool flightFirst;
        int32_t mask;
        size_t reached;
    };
    // The corridor has six open tiles. A blocked flight edge ends the scan of its node's edges, so
    // when it comes first the walks behind it are not seen and only the start tile is left. When
    // it comes last, the walks have already been taken.
    const Case cases[] = {
        {"flights last", false, kAir, 6},
        {"flight first, air blocked", true, kAir, 1},
        {"flight first, air allowed", true, 0, 6},
        {"flight first, other bit blocked", true, kDoorClosed, 6},
    };
    for (const Case& c : cases) {
        Graph graph;
        test::BuildGraphFromRows(kCorridor, graph);
        std::vector<GraphEdge>& edges = graph.GetNode({1, 1})->edges;
        // Brings the last edge to the front and keeps the order of the others; only the start node
        // is changed.
        if (c.flightFirst)
            std::rotate(edges.begin(), edges.end() - 1, edges.end());
        // The cases depend on the builder listing walks before flights, so that order is checked
        // before the search.
        ASSERT_EQ(edges.front().kind, c.flightFirst ? GraphEdgeKind::Flying : GraphEdgeKind::Walk);
        PathFinder finder(graph);
        std::vector<iVector2> tiles;
        finder.Build(test::SearchQuery({1, 1}, {}, c.mask))->CollectReachableTiles(tiles);
        const auto walkable = std::count_if(tiles.begin(), tiles.end(), [](iVector2 t) { return t.y == 1; });
        EXPECT_EQ(size_t(walkable), c.reached) << c.label;
    }
}

TEST(PathFinder, DropsJumpsAndTheHeightLimit)
{
    struct Case
    {
        const char* label;
        iVector2 start;
        iVector2 goal;
        int32_t mask;
        int32_t heightLimit;
        float cost;
    };
    // One column and two rows: sqrt(1 * 1 + 1 * 1). The jump back up costs the same.
    const float drop = std::sqrt(2.0f);
    // The two-row drop passes with a height limit of 0, while the jump over the same two rows
    // needs a limit of 2 and fails with 1. An expected cost of 0 stands for "no path".
    const Case cases[] = {
        {"drop and walk", {1, 1}, {3, 3}, 0, 0, drop + 1.0f},
        {"every step costs 1 with air", {1, 1}, {3, 3}, kAir, 0, 2.0f},
        {"falls blocked", {1, 1}, {3, 3}, kFall, 0, 0.0f},
        {"jump within the limit", {3, 3}, {1, 1}, 0, 2, 1.0f + drop},
        {"jump above the limit", {3, 3}, {1, 1}, 0, 1, 0.0f},
    };
    Graph graph;
    test::BuildGraphFromRows(kLedge, graph, false);
    PathFinder finder(graph);
    for (const Case& c : cases) {
        TilePath path;
        const PathQuery query = test::SearchQuery(c.start, c.goal, c.mask, kNoLimit, c.heightLimit);
        finder.FindPath(query, path);
        EXPECT_FLOAT_EQ(path.totalCost, c.cost) << c.label;
        EXPECT_EQ(path.steps.empty(), c.cost == 0.0f) << c.label;
        // The tree has to agree with FindPath about whether the goal can be reached under the same
        // mask and height limit.
        EXPECT_EQ(finder.Build(query)->IsReachable(c.goal), c.cost != 0.0f) << c.label;
    }
}

// Along the corridor each step costs 1: the steps from (1, 1) toward (6, 1) that end within the limit stay,
// the one ending at exactly the limit too.
TEST(PathFinder, CostLimitKeepsTheStepsWithinIt)
{
    struct Case
    {
        const char* label;
        float limit;
        std::vector<iVector2> steps;
    };
    // The steps end at costs 1, 2, 3, 4 and 5. A limit of 2.5 keeps the first two, since the third
    // ends at 3. The result is a shortened path toward the goal, not a failed search.
    const Case cases[] = {
        {"between two step ends", 2.5f, {{3, 1}, {2, 1}}},
        {"at a step's end", 2.0f, {{3, 1}, {2, 1}}},
        {"no limit", kNoLimit, {{6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}}},
    };
    Graph graph;
    test::BuildGraphFromRows(kCorridor, graph, false);
    PathFinder finder(graph);
    for (const Case& c : cases) {
        TilePath path;
        finder.FindPath(test::SearchQuery({1, 1}, {6, 1}, 0, c.limit), path);
        EXPECT_EQ(StepTargets(path), c.steps) << c.label;
        EXPECT_FLOAT_EQ(path.totalCost, float(c.steps.size())) << c.label;
        // Adds up the steps that are left, so the total must already match the shortened path and
        // not the full route.
        path.UpdateCost();
        EXPECT_FLOAT_EQ(path.totalCost, float(c.steps.size())) << c.label;
    }
}

TEST(PathFinder, TrivialAndMissingEnds)
{
    Graph graph;
    test::BuildGraphFromRows(kCorridor, graph, false);
    PathFinder finder(graph);
    TilePath path;
    finder.FindPath(test::SearchQuery({2, 1}, {2, 1}), path);
    EXPECT_TRUE(path.steps.empty());
    // Although no step is needed, the query is still stored in the path.
    EXPECT_EQ(path.query.goal, iVector2(2, 1));

    finder.FindPath(test::SearchQuery({1, 1}, {4, 1}), path);
    // The copy shows that a start or goal outside the grid leaves the earlier result untouched.
    // The corridor is 8 wide, so x = 8 is the first column outside.
    const TilePath before = path;
    for (const PathQuery& query : {test::SearchQuery({-1, 1}, {4, 1}), test::SearchQuery({1, 1}, {8, 1})}) {
        finder.FindPath(query, path);
        EXPECT_EQ(StepTargets(path), StepTargets(before));
        EXPECT_EQ(path.query.goal, before.query.goal);
        EXPECT_EQ(path.totalCost, before.totalCost);
    }
    // The grid has rows 0 to 2, so the start lies outside and Build returns null; callers have to
    // test the result before using it.
    EXPECT_EQ(finder.Build(test::SearchQuery({1, 3}, {})), nullptr);

    // Walls have nodes without edges: the goal is never reached.
    finder.FindPath(test::SearchQuery({1, 1}, {0, 1}), path);
    // Unlike a goal outside the grid, a wall tile has a node, so the search runs: the old steps
    // are cleared and the new query is stored.
    EXPECT_TRUE(path.steps.empty());
    EXPECT_EQ(path.query.goal, iVector2(0, 1));
}

} // namespace
} // namespace vek
