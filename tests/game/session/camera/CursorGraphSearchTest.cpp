/*
 * Checks the cursor step that follows the links of the walk graph instead of scanning a tile list.
 * Each case links nodes by hand, builds a path tree from the start node and asks for the best tile
 * in a direction. The cases cover the limit of fifty links, walking on past a locked tile, and the
 * preference for tiles that lead onward. A failed search must leave the result at the start tile.
 */
#include "game/session/camera/CursorGraphSearch.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/world/paths/PathFinder.h"

#include "../../../support/TestGraph.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace vek {
namespace {

// Nodes in four rows whose world tiles are their own tiles, with walk links added by the cases.
class CursorGraphSearchTest : public ::testing::Test
{
protected:
    // The loops over link counts call this again between rounds. They rely on Init dropping the
    // links and flags of the previous round, since leftovers would add to the next count.
    void SetUp() override
    {
        graph.Init(64, 4);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 64; ++x)
                graph.GetNode({x, y})->worldTile = {x, y};
    }

    GraphNode& Node(int32_t x, int32_t y) { return *graph.GetNode({x, y}); }

    // Adds a one-way link. Nothing leads back unless a case links it, which keeps the number of
    // links at each node exact.
    static void Link(GraphNode& from, GraphNode& to, GraphEdgeKind kind = GraphEdgeKind::Walk)
    {
        from.edges.push_back({&from, &to, kind, 0});
    }

    // Steps from the start over the tree of everything the links reach; the actor stands at the start.
    bool Step(iVector2 start, fpVector2 direction, bool skipBlocked, iVector2& result)
    {
        PathFinder finder(graph);
        const float unlimited = std::numeric_limits<float>::infinity();
        // The tree is kept in the fixture because the step below refers to it while the search
        // runs. The query carries no blocking mask, so locked tiles are still part of the tree.
        tree = finder.Build(test::SearchQuery(start, start, 0, unlimited));
        const CursorGraphStep step{*tree, start, direction, start, false, skipBlocked};
        float best = std::numeric_limits<float>::max();
        // Preset so that a search that finds nothing visibly leaves the start tile in place.
        result = start;
        return SearchCursorGraph(step, *graph.GetNode(start), best, result);
    }

    bool StepRight(bool skipBlocked, iVector2& result)
    {
        return Step({0, 0}, {1.0f, 0.0f}, skipBlocked, result);
    }

    Graph graph;
    std::shared_ptr<PathTree> tree;
};

TEST_F(CursorGraphSearchTest, GivesUpOnANodeWithMoreThanFiftyLinks)
{
    for (const int links : {1, 50, 51}) {
        SetUp();
        // All targets lie in one row to the right, so (1, 0) stays the nearest however many there
        // are. The row of 64 nodes has room for 51.
        for (int32_t x = 1; x <= links; ++x)
            Link(Node(0, 0), Node(x, 0));
        iVector2 result;
        const bool found = StepRight(false, result);
        // One link too many fails the whole step; it does not fall back to the first fifty.
        EXPECT_EQ(found, links <= 50) << links;
        EXPECT_EQ(result, found ? iVector2(1, 0) : iVector2(0, 0)) << links;
    }
}

TEST_F(CursorGraphSearchTest, TheWalkPastALockedTileStopsOnceFiftyOneLinksAreQueued)
{
    // The link to the locked tile counts too: 49 onward links make 50 in all, and 50 make 51.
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

TEST_F(CursorGraphSearchTest, PastALockedTileAFreshTileWinsOverOneThatTurnsBack)
{
    // Up a ladder onto a locked rung, past which one link turns back down and one goes on up.
    Link(Node(0, 2), Node(0, 1), GraphEdgeKind::Ladder);
    Node(0, 1).blockingFlags = kPathBlockDoorLocked;
    // The link back down leads to a tile one row from the start, the link up to one two rows away.
    // The worse one is also linked first, so neither distance nor link order can produce the
    // expected tile.
    Link(Node(0, 1), Node(0, 3));
    Link(Node(0, 1), Node(0, 0));
    iVector2 result;
    ASSERT_TRUE(Step({0, 2}, {0.0f, -1.0f}, true, result));
    EXPECT_EQ(result, iVector2(0, 0)) << "the tile below scores better but only turns back";
}

} // namespace
} // namespace vek
