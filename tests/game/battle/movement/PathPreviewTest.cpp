#include "game/definitions/objects/PathBlockFlags.h"
#include "game/world/World.h"
#include "game/world/entities/Door.h"

#include "MovementFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

const std::vector<std::string> kCorridor = {
    "############",
    "#..........#",
    "#..........#",
    "############",
};

// Two decks joined by a ladder from the upper deck through its floor, with a ledge on its middle rung.
const std::vector<std::string> kShaftWithLedge = {
    "#######", "#..H..#", "###H###", "##.H###", "###H###", "#..H..#", "#######",
};
const test::LadderAt kShaft{{3, 6}, 5};

class PathPreviewTest : public test::MovementFixture
{
protected:
    Actor& Crew(iVector2 tile, float walkDistance, int32_t extraBlock = 0)
    {
        Actor& actor = Walker(tile, [&](ActorDefinition& d) {
            d.pathBlockFlags |= kPathBlockAir | extraBlock;
            d.walkSpeed = 4.0f;
        });
        actor.WalkDistanceLeft = walkDistance;
        actor.ActionsLeft = 1;
        return actor;
    }
    int32_t Markers(iVector2 tile) const
    {
        const PathPreviewEntry* entry = Movement().FindPreviewEntry(tile);
        return entry ? entry->markers : -1;
    }
    // The activation tile listed for the object at the tile's entry; (-1, -1) when it is not listed.
    iVector2 ListedTile(iVector2 tile, uint32_t objectId) const
    {
        const PathPreviewEntry* entry = Movement().FindPreviewEntry(tile);
        if (entry)
            for (const PreviewObject& object : entry->objects)
                if (object.objectId == objectId)
                    return object.tile;
        return {-1, -1};
    }
};

TEST_F(PathPreviewTest, TilesBesideAnotherFactionAreMarkedButNotBesideAFriend)
{
    Ship(kCorridor);
    GiveBox(Walker({5, 2}, {}, "pirate_grunt"));
    GiveBox(Walker({8, 2}));
    Actor& ava = Crew({2, 2}, 8.0f);
    Movement().RebuildPathPreview(ava);
    const struct
    {
        int32_t x;
        int32_t markers;
    } expected[] = {
        {3, 0},
        {4, PreviewMarker::kNextToTarget},
        {5, PreviewMarker::kOccupied},
        {6, PreviewMarker::kNextToTarget},
        {7, 0},
        {8, PreviewMarker::kOccupied},
        {9, 0},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Markers({e.x, 2}), e.markers) << e.x;
}

TEST_F(PathPreviewTest, ADoorTheTreeDoesNotReachIsListedAtItsTileBeforeItAndRemembered)
{
    Ship(kCorridor);
    Door& door = DoorAt(6);
    Actor& ava = Crew({2, 2}, 4.0f, kPathBlockDoorClosed);
    Movement().RebuildPathPreview(ava);
    EXPECT_EQ(Markers({6, 2}), -1) << "closed doors stop this actor";
    EXPECT_EQ(Markers({5, 2}) & PreviewMarker::kInteractive, PreviewMarker::kInteractive);
    EXPECT_EQ(ListedTile({5, 2}, door.Id), iVector2(5, 2));
    EXPECT_EQ(world->PreviewDoorTiles, std::vector<iVector2>(1, iVector2(6, 2)));
}

TEST_F(PathPreviewTest, ADoorOnlyReachedByRunningHoldsItsTile)
{
    Ship(kCorridor);
    Door& door = DoorAt(6);
    Actor& ava = Crew({2, 2}, 2.0f);
    Movement().RebuildPathPreview(ava);
    EXPECT_EQ(Markers({6, 2}), PreviewMarker::kOccupied | PreviewMarker::kRun);
    for (const int32_t x : {5, 6, 7})
        EXPECT_EQ(ListedTile({x, 2}, door.Id), iVector2(-1, -1)) << x;
    EXPECT_TRUE(world->PreviewDoorTiles.empty());
}

// A hatch on the ledge's rung is used from the side the actor comes from, never from a tile it reaches
// through the hatch. Its tiles are the ladder's top and that rung. Coming from below, the actor reaches the
// rung through the hatch: no tile is acceptable, although the rung costs no more than the hatch's own
// tile, which a plain door would accept.
TEST_F(PathPreviewTest, AHatchIsUsedFromTheSideTheActorComesFrom)
{
    const struct
    {
        const char* name;
        iVector2 start;
        iVector2 used;
    } cases[] = {
        {"from above", {5, 1}, {3, 1}},
        {"from the ledge", {2, 3}, {3, 3}},
        {"from below", {5, 5}, {-1, -1}},
    };
    Ship(kShaftWithLedge, {}, {kShaft});
    Door& hatch = DoorAt(3, "hatch", 3);
    for (const auto& c : cases) {
        Actor& ava = Crew(c.start, 8.0f);
        Movement().InvalidatePaths();
        Movement().RebuildPathPreview(ava);
        for (const iVector2 tile : {iVector2(3, 1), iVector2(3, 3), iVector2(3, 5)}) {
            ASSERT_NE(Markers(tile), -1) << c.name << " reaches row " << tile.y;
            EXPECT_EQ(ListedTile(tile, hatch.Id), c.used) << c.name << " at row " << tile.y;
        }
        const bool none = c.used == iVector2(-1, -1);
        EXPECT_EQ((Markers({3, 3}) & PreviewMarker::kOccupied) != 0, none)
            << c.name << ": with no tile to use it from, the hatch holds its own";
        Entities().RemoveEntityById(ava.Id, true, true);
    }
}

} // namespace
} // namespace vek
