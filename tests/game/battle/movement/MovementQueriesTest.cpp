/*
 * Puts questions to the movement rules about a small corridor: what a path costs, which tiles can
 * be reached, what is left of a walk after a stop and where a position snaps to. The ship is built
 * first and its nodes' blocking bits are then edited directly, which stands for enemies and fog
 * without spawning anything for them. Frames are run just where a step has to be under way.
 */
#include "game/definitions/objects/PathBlockFlags.h"

#include "MovementFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vek {
namespace {

// Row 2 is the floor actors stand on and row 1 is the air above it. The open columns run from 1 to
// 10.
const std::vector<std::string> kCorridor = {
    "############", "#..........#", "#..........#", "############", "############",
};

class MovementQueriesTest : public test::MovementFixture
{
protected:
    // Kept to the floor: no flights over the others.
    Actor& Grounded(iVector2 tile)
    {
        // Added to the bits the definition already has, so its other blocks stay in force.
        return Walker(tile, [](ActorDefinition& d) { d.pathBlockFlags |= kPathBlockAir; });
    }
    // Clears the fog off the corridor's floor from x = 1 up to but excluding x = end.
    void ClearFog(int32_t end)
    {
        for (int32_t x = 1; x < end; ++x)
            NodeAt({x, 2}).blockingFlags &= ~kPathBlockFogOfWar;
    }
};

TEST_F(MovementQueriesTest, PathCostCountsTheStepsAndPassesEnemies)
{
    Ship(kCorridor);
    Actor& ava = Grounded({2, 2});
    // The bit alone marks the tile as held by an enemy; no actor stands there.
    NodeAt({3, 2}).blockingFlags |= kPathBlockEnemy;
    struct Case
    {
        const char* name;
        iVector2 from;
        iVector2 to;
        int32_t cost;
    };
    const Case cases[] = {
        {"a straight walk of three tiles past an enemy", {2, 2}, {5, 2}, 3},
        {"the same tile", {4, 2}, {4, 2}, 0},
        {"into the wall", {2, 2}, {2, 3}, -1},
        {"off the ship", {2, 2}, {40, 2}, -1},
    };
    // A cost of 0 means already there and -1 means no path, so a caller has to tell the two apart.
    for (const Case& c : cases)
        EXPECT_EQ(Movement().PathCost(ava, c.from, c.to), c.cost) << c.name;
    TilePath path;
    // The third argument holds the block bits to ignore. With 0 the enemy in column 3 closes the
    // corridor, since the walker cannot fly over.
    Movement().FindPathTo(ava, {5, 2}, 0, path);
    EXPECT_TRUE(path.steps.empty()) << "the walk itself is blocked by the enemy";
    Movement().FindPathTo(ava, {5, 2}, kPathBlockEnemy, path);
    EXPECT_EQ(path.steps.size(), 3u) << "unless the bit is cleared";
}

TEST_F(MovementQueriesTest, ReachableTilesAreNeitherStoodOnNorInTheFog)
{
    Ship(kCorridor);
    // Columns 1 to 7 are cleared; 8 to 10 keep their fog and must be missing from the results.
    ClearFog(8);
    Actor& ava = Grounded({2, 2});
    // The sample actors have no collision box of their own; the occupancy query finds bodies.
    GiveBox(Walker({4, 2}));
    std::vector<iVector2> tiles;
    // Column 2 costs 0 and falls below the minimum of 1, and column 4 is occupied. The tiles
    // behind it still count, so an occupied tile can be passed but not chosen.
    Movement().FindReachableTilesInCostRange(ava, {2, 2}, tiles, 1.0f, 20.0f);
    // Sorted so that the test does not depend on the order of the search; x is enough because the
    // expected tiles share a row.
    std::sort(tiles.begin(), tiles.end(), [](iVector2 a, iVector2 b) { return a.x < b.x; });
    EXPECT_EQ(tiles, std::vector<iVector2>({{1, 2}, {3, 2}, {5, 2}, {6, 2}, {7, 2}}));
    tiles.clear();
    // Both ends of the range are included: column 5 costs 3 and column 6 costs 4.
    Movement().FindReachableTilesInCostRange(ava, {2, 2}, tiles, 3.0f, 4.0f);
    std::sort(tiles.begin(), tiles.end(), [](iVector2 a, iVector2 b) { return a.x < b.x; });
    EXPECT_EQ(tiles, std::vector<iVector2>({{5, 2}, {6, 2}})) << "by cost";
}

TEST_F(MovementQueriesTest, AStopKeepsTheStepUnderWayButDropsThePlan)
{
    Ship(kCorridor);
    Actor& ava = Walker({2, 2});
    WalkTo(ava, {6, 2});
    // Two frames start the first of four steps without finishing it.
    Frames(ava, 2);
    Movement().StopActor(ava);
    EXPECT_FALSE(ava.HasWalkSteps());
    EXPECT_FALSE(ava.CurrentStep.IsEmpty());
    TilePath path;
    PathQuery query;
    // With start and goal on the same tile there is nothing to plan, so a step in the answer can
    // come just from the one in progress.
    query.start = query.goal = ava.Node->worldTile;
    Movement().SearchPath(ava, query, path);
    ASSERT_EQ(path.steps.size(), 1u) << "to finish the step part-way through";
    EXPECT_TRUE(path.steps[0].node == ava.CurrentStep.node && path.steps[0].index == ava.CurrentStep.index);
}

TEST_F(MovementQueriesTest, SnappingLooksDownPastAirAndFailsOffTheShips)
{
    Ship(kCorridor);
    Actor& ava = Walker({2, 2});
    EXPECT_TRUE(Movement().SnapToGraph(ava, {5 * 120.0f + 60.0f, 1 * 60.0f + 30.0f}));
    EXPECT_EQ(ava.Node->worldTile, iVector2(5, 2));
    // Column 90 is far outside the twelve columns of the ship. A failed snap must not clear or
    // move the actor's node.
    EXPECT_FALSE(Movement().SnapToGraph(ava, {90 * 120.0f, 30.0f}));
    EXPECT_EQ(ava.Node->worldTile, iVector2(5, 2)) << "left where it was";
}

} // namespace
} // namespace vek
