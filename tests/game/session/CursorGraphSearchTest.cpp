/*
 * Runs SearchCursorGraph over small hand-linked graphs to pin its limit of fifty links, counted on
 * the starting node and again along a walk past a blocked tile. Links go one way; StepRight builds
 * a path tree from (0, 0), asks for a step to the right, and hands back the tile for the case to
 * compare.
 */
#include "game/session/CursorGraphSearch.h"
#include "game/definitions/PathBlockFlags.h"
#include "game/world/PathFinder.h"

#include "../../support/TestGraph.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace vek {
namespace {

// Nodes in two rows whose world tiles are their own tiles, with walk links added by the cases.
class CursorGraphSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph.Init(64, 2);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 64; ++x)
                graph.GetNode({x, y})->worldTile = {x, y};
    }

    GraphNode& Node(int32_t x, int32_t y) { return *graph.GetNode({x, y}); }

    static void Link(GraphNode& from, GraphNode& to)
    {
        from.edges.push_back({&from, &to, GraphEdgeKind::Walk, 0});
    }

    // Steps right from (0, 0) over the tree of everything the links reach.
    bool StepRight(bool skipBlocked, iVector2& result)
    {
        PathFinder finder(graph);
        const float unlimited = std::numeric_limits<float>::infinity();
        tree = finder.Build(test::SearchQuery({0, 0}, {0, 0}, 0, unlimited));
        const CursorGraphStep step{*tree, {0, 0}, {1.0f, 0.0f}, {0, 0}, false, skipBlocked};
        float best = std::numeric_limits<float>::max();
        // Starts at the origin so that a search that finds nothing shows as (0, 0), which the
        // cases expect on failure.
        result = {0, 0};
        return SearchCursorGraph(step, Node(0, 0), best, result);
    }

    Graph graph;
    std::shared_ptr<PathTree> tree;
};

TEST_F(CursorGraphSearchTest, GivesUpOnANodeWithMoreThanFiftyLinks)
{
    for (const int links : {1, 50, 51}) {
        // Begins again with a fresh grid: links left from the previous round would add up, and 1 +
        // 50 would already pass the limit.
        SetUp();
        for (int32_t x = 1; x <= links; ++x)
            Link(Node(0, 0), Node(x, 0));
        iVector2 result;
        const bool found = StepRight(false, result);
        EXPECT_EQ(found, links <= 50) << links;
        EXPECT_EQ(result, found ? iVector2(1, 0) : iVector2(0, 0)) << links;
    }
}

TEST_F(CursorGraphSearchTest, TheWalkPastALockedTileStopsOnceFiftyOneLinksAreQueued)
{
    // The link from (0, 0) to the locked tile counts too: 1 + 49 makes 50 and passes, 1 + 50 makes
    // 51 and gives up.
    for (const int onward : {49, 50}) {
        SetUp();
        Link(Node(0, 0), Node(1, 0));
        Node(1, 0).blockingFlags = kPathBlockDoorLocked;
        for (int32_t x = 2; x < 2 + onward; ++x)
            Link(Node(1, 0), Node(x, 1));
        iVector2 result;
        const bool found = StepRight(true, result);
        EXPECT_EQ(found, onward == 49) << onward;
        EXPECT_EQ(result, found ? iVector2(2, 1) : iVector2(0, 0)) << onward;
        EXPECT_EQ(StepRight(false, result), true) << "without skipping, the locked tile itself is taken";
        EXPECT_EQ(result, iVector2(1, 0));
    }
}

} // namespace
} // namespace vek
