/*
 * Checks how the path finder moves through blocked, revealed and quest-locked nodes, on small maps
 * built for each case. FindPath returns whether a goal can be reached and fills a path that runs
 * from the goal back to the node after the start. On the way it refreshes blocked flags by the
 * rule that RecomputeBlocked applies to a single node, so a search can change the map. RevealFrom
 * floods outwards from a node instead of seeking a goal. Node flags are set after LoadMap, since
 * they belong to the loaded nodes.
 */
#include "game/space/navigation/SpacePathFinder.h"

#include "NavigationFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

using test::EdgeList;
using test::GraphNodeSpec;
using test::NodesOf;

class SpacePathFinderTest : public test::NavigationTest
{
protected:
    SpacePathFinder finder{world};
};

// Node states the search reads; every other node is unblocked, unrevealed and unlocked.
struct Flags
{
    // The braces in the table below follow this order: {{1, 4}, {2, 4}, {}} blocks 1 and 4,
    // reveals 2 and 4 and quest-locks nothing.
    std::set<int32_t> blocked;
    std::set<int32_t> revealed;
    std::set<int32_t> questLocked;
};

TEST_F(SpacePathFinderTest, RoutesFollowTheBlockedAndQuestLockedRules)
{
    // From a blocked node the search enters only neighbours that are revealed and unblocked; from
    // an open node it may enter a blocked one, whose flag is worked out anew. Between routes of
    // equal length the order of the node list decides, not that of the edges: with 3 listed before
    // 2, the diamond from 1 to 4 gives {4, 3}.
    const struct
    {
        const char* label;
        std::vector<GraphNodeSpec> nodes;
        EdgeList edges;
        Flags flags;
        int32_t start;
        int32_t goal;
        bool found;
        std::vector<int32_t> path; // goal first
    } cases[] = {
        {"a shortcut wins over the long way",
         NodesOf({1, 2, 3, 4}),
         {{1, 2}, {2, 3}, {3, 4}, {1, 4}},
         {},
         1,
         4,
         true,
         {4}},
        {"the start itself", NodesOf({1, 2}), {{1, 2}}, {}, 1, 1, true, {}},
        {"a quest-locked goal is never reached",
         NodesOf({1, 2, 3}),
         {{1, 2}, {2, 3}},
         {{}, {}, {3}},
         1,
         3,
         false,
         {}},
        {"a quest-locked node is gone round",
         NodesOf({1, 2, 3, 4, 5}),
         {{1, 2}, {2, 4}, {1, 3}, {3, 5}, {5, 4}},
         {{}, {}, {2}},
         1,
         4,
         true,
         {4, 5, 3}},
        {"a blocked start enters a revealed unblocked neighbour",
         NodesOf({1, 2, 3, 4, 5}),
         {{1, 2}, {1, 3}, {1, 4}, {2, 5}},
         {{1, 4}, {2, 4}, {}},
         1,
         2,
         true,
         {2}},
        {"and goes on from it as usual",
         NodesOf({1, 2, 3, 4, 5}),
         {{1, 2}, {1, 3}, {1, 4}, {2, 5}},
         {{1, 4}, {2, 4}, {}},
         1,
         5,
         true,
         {5, 2}},
        {"a blocked start does not enter an unrevealed neighbour",
         NodesOf({1, 2, 3, 4, 5}),
         {{1, 2}, {1, 3}, {1, 4}, {2, 5}},
         {{1, 4}, {2, 4}, {}},
         1,
         3,
         false,
         {}},
        {"a blocked start does not enter a blocked neighbour, even one that would clear",
         NodesOf({1, 2, 3, 4, 5}),
         {{1, 2}, {1, 3}, {1, 4}, {2, 5}},
         {{1, 4}, {2, 4}, {}},
         1,
         4,
         false,
         {}},
        {"a stale blocked flag clears when entered from an open node",
         NodesOf({1, 2, 3}),
         {{1, 2}, {2, 3}},
         {{2}, {}, {}},
         1,
         3,
         true,
         {3, 2}},
        {"a diamond goes through the middle node listed first",
         NodesOf({1, 3, 2, 4}),
         {{1, 2}, {1, 3}, {2, 4}, {3, 4}},
         {},
         1,
         4,
         true,
         {4, 3}},
        {"whatever the edges' order",
         NodesOf({1, 2, 3, 4}),
         {{1, 3}, {1, 2}, {3, 4}, {2, 4}},
         {},
         1,
         4,
         true,
         {4, 2}},
        {"an edge to an unknown id leads nowhere", NodesOf({1, 2}), {{1, 99}, {99, 2}}, {}, 1, 2, false, {}},
        {"and the other edges still count", NodesOf({1, 2}), {{1, 99}, {1, 2}}, {}, 1, 2, true, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LoadMap(c.nodes, c.edges);
        for (const int32_t id : c.flags.blocked)
            Node(id).blocked = true;
        for (const int32_t id : c.flags.revealed)
            Node(id).revealed = true;
        for (const int32_t id : c.flags.questLocked)
            Node(id).questLocked = true;
        // The path starts out holding a node, so a row that expects an empty path also proves that
        // FindPath discards old content, even when it fails.
        std::vector<const SpaceMapNode*> path{&Node(c.start)};
        EXPECT_EQ(finder.FindPath(Node(c.start), &Node(c.goal), path), c.found);
        EXPECT_EQ(Ids(path), c.path);
        if (c.found) {
            // The search leaves the number of steps in the goal's cost: 3 for the path {4, 5, 3},
            // and 0 when the goal is the start.
            EXPECT_EQ(Node(c.goal).cost, float(c.path.size()));
        }
    }
}

TEST_F(SpacePathFinderTest, AnUnwonBoardingNodeIsEnteredButNotCrossed)
{
    LoadMap({{1, {}, {}}, {2, {}, "pirate_raid"}, {3, {}, {}}}, {{1, 2}, {2, 3}});
    // Entering node 2 does not clear this flag, because its boarding location is not completed
    // yet.
    Node(2).blocked = true;
    std::vector<const SpaceMapNode*> path;

    EXPECT_TRUE(finder.FindPath(Node(1), &Node(2), path));
    EXPECT_TRUE(Node(2).blocked);
    EXPECT_FALSE(finder.FindPath(Node(1), &Node(3), path));

    // Once the ship has seen the far side, the blocked node leads there.
    Node(3).revealed = true;
    EXPECT_TRUE(finder.FindPath(Node(1), &Node(3), path));
    EXPECT_EQ(Ids(path), (std::vector<int32_t>{3, 2}));

    // Hiding node 3 again rules out the previous way across, so only the completed location can
    // open the route now. The record is kept under the location's name, pirate_space, while the
    // node names the encounter pirate_raid.
    Node(3).revealed = false;
    persistent->Encounters["pirate_space"].Completed = true;
    EXPECT_TRUE(finder.FindPath(Node(1), &Node(3), path));
    EXPECT_FALSE(Node(2).blocked);
}

TEST_F(SpacePathFinderTest, RecomputeBlockedReadsTheLocationRecord)
{
    LoadMap({{1, {}, "pirate_raid"}, {2, {}, "rusty_bar"}, {3, {}, {}}}, {});
    // Where the flag should be recomputed, it starts at the opposite of the expected value. The
    // closed-gate rows start at the opposite of what the location record would give, so ignoring
    // the gate would fail them.
    const struct
    {
        const char* label;
        int32_t id;
        bool gateLocked;
        bool before;
        bool completed;
        bool after;
    } cases[] = {
        {"a boarding node, its location open", 1, false, false, false, true},
        {"a boarding node, its location won", 1, false, true, true, false},
        {"a closed gate keeps its value", 1, true, false, false, false},
        {"a closed gate keeps its value", 1, true, true, true, true},
        {"a bar is never blocked", 2, false, true, false, false},
        {"a node without an encounter is never blocked", 3, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The rows share one record, so each writes it, false included; otherwise a completed
        // location would carry over into the next row.
        persistent->Encounters["pirate_space"].Completed = c.completed;
        SpaceMapNode& node = Node(c.id);
        node.gateLocked = c.gateLocked;
        node.blocked = c.before;
        finder.RecomputeBlocked(node);
        EXPECT_EQ(node.blocked, c.after);
    }
}

TEST_F(SpacePathFinderTest, RevealFromFloodsWhatCanBeReached)
{
    // 4 is quest-locked, so 5 behind it stays dark; 6 is on an edge to nowhere.
    LoadMap(NodesOf({1, 2, 3, 4, 5, 6}), {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {6, 77}});
    // None of these nodes has an encounter, so the blocked flags are stale and must not stop the
    // flood. That includes the flag of the start, which FindPath would obey and the flood clears.
    for (SpaceMapNode& node : session.spaceMap.GetNodes())
        node.blocked = true;
    Node(4).questLocked = true;
    finder.RevealFrom(Node(1));
    EXPECT_EQ(RevealedIds(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(Node(1).blocked);
}

} // namespace
} // namespace vek
