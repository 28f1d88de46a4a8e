/*
 * Checks how walking deals with doors, how the path preview is built and kept, and which objects
 * give cover. The door tests start a walk, run a set number of frames and compare the actor's
 * tile, its remaining steps and the door's state. The preview test follows one walk tree through
 * reuse, invalidation and a rebuild of the graphs. The cover test puts one object at a time beside
 * a tile and asks from there.
 */
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/entities/Door.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/CoverObject.h"
#include "MovementFixture.h"

#include <gtest/gtest.h>

#include <memory>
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

class MovementDoorsTest : public test::MovementFixture
{
protected:
    void SetUp() override
    {
        MovementFixture::SetUp();
        Ship(kCorridor);
    }
    Actor& Grounded(iVector2 tile, float walkDistance)
    {
        Actor& actor = Walker(tile, [](ActorDefinition& d) {
            d.pathBlockFlags |= kPathBlockAir;
            // At 4 tiles a second a step takes 0.25 s, which the timing of the door test relies
            // on.
            d.walkSpeed = 4.0f;
        });
        actor.WalkDistanceLeft = walkDistance;
        actor.ActionsLeft = 1;
        return actor;
    }
};

TEST_F(MovementDoorsTest, ThePlayersDoorOpensAtOnceWithAOneSecondPause)
{
    Door& door = DoorAt(5);
    // The door must block its tile at the start, or the walk would have nothing to open.
    ASSERT_NE(NodeAt({5, 2}).blockingFlags & kPathBlockDoorClosed, 0);
    Actor& ava = Grounded({2, 2}, 8.0f);
    WalkTo(ava, {8, 2});
    ASSERT_EQ(ava.WalkPath.steps.size(), 6u);
    Frames(ava, 15); // 0.5 s: two steps done, the third begun
    ASSERT_EQ(ava.Node->worldTile, iVector2(4, 2));
    EXPECT_TRUE(door.Activation.Active) << "opened as the step into it starts";
    // The one-second pause has just begun, so only a few frames can have been taken off it.
    EXPECT_GT(ava.WalkPauseTimer, 0.9f);
    const int32_t frames = FramesToArrive(ava);
    // Six steps of 0.25 s and the pause: 2.5 s in all.
    EXPECT_NEAR(float(15 + frames) * kFrame, 2.5f, 2.0f * kFrame);
}

TEST_F(MovementDoorsTest, AComputersDoorBetweenFogAndSightStopsTheSkip)
{
    // In sight up to column 5; the door in column 6 leads into the fog.
    TileMapLayer& layer = *world->Registry.TileMaps.Find(NodeAt({1, 1}).owner->Id)->layers[0];
    // Cells are stored row by row, so column x of row y is at x + y * width. Columns 0 to 5 are
    // marked in every row.
    for (int32_t y = 0; y < layer.height; ++y)
        for (int32_t x = 0; x <= 5; ++x)
            layer.cells[size_t(x + y * layer.width)] |= TileCell::kHoleOrNoFog;
    Door& door = DoorAt(6);
    SettingsHandler::Instance()->Set("Game.SkipMovement", true);
    session->SetGameState(GameState::Combat);
    // The block flags are replaced here and not added to, so a closed door does not keep the path
    // from leading through its tile.
    Actor& grunt = Walker(
        {2, 2}, [](ActorDefinition& d) { d.pathBlockFlags = kPathBlockAir; }, "pirate_grunt");
    WalkTo(grunt, {9, 2});
    ASSERT_EQ(grunt.WalkPath.steps.size(), 7u);
    UserInput input;
    input.GetAction("skip").flags = kActionPressed;
    ASSERT_TRUE(Movement().HandleSkipInput(input));
    // Skipping covers several steps in one frame: the grunt goes from column 2 to 5, which leaves
    // four of its seven steps.
    Frames(grunt, 1);
    EXPECT_FALSE(Movement().IsSkipping()) << "switched off at the door";
    EXPECT_EQ(grunt.Node->worldTile, iVector2(5, 2));
    EXPECT_EQ(grunt.WalkPath.steps.size(), 4u) << "the step into the door begun";
    EXPECT_FALSE(door.Activation.Active) << "it only shows the door opening";
    // Step targets run from the destination back: index 0 is column 9, 1 is 8 and 2 is 7, the
    // first tile past the door. That target carries the door's id.
    EXPECT_EQ(grunt.WalkPath.stepTargets[2].word, door.Id) << "closed once past it";
    FramesToArrive(grunt);
    EXPECT_EQ(grunt.Node->worldTile, iVector2(9, 2));
}

TEST_F(MovementDoorsTest, ThePreviewMarksOccupiedRunAndDeadEndTilesAndListsTheDoor)
{
    Door& door = DoorAt(6);
    // The idle walker stands between the hull and the start, so its tile is both occupied and a
    // dead end.
    GiveBox(Grounded({1, 2}, 0.0f));
    Actor& ava = Grounded({2, 2}, 4.0f);
    Movement().RebuildPathPreview(ava);
    ASSERT_TRUE(world->WalkTree);
    EXPECT_FALSE(Movement().ArePathsDirty());
    const auto markers = [&](int32_t x) {
        const PathPreviewEntry* entry = Movement().FindPreviewEntry({x, 2});
        // An unmarked tile gives 0, so a tile with no entry gives -1 to tell the two apart.
        return entry ? entry->markers : -1;
    };
    EXPECT_EQ(markers(1), PreviewMarker::kOccupied | PreviewMarker::kDeadEnd) << "stood on, no way on";
    EXPECT_EQ(markers(2), 0) << "the start";
    EXPECT_EQ(markers(4), 0);
    // From column 2 a movement of 4 reaches column 6, so column 7 and those beyond it need the
    // run.
    EXPECT_EQ(markers(7) & PreviewMarker::kRun, PreviewMarker::kRun);
    EXPECT_EQ(markers(10) & PreviewMarker::kRun, PreviewMarker::kRun);
    ASSERT_EQ(markers(6) & PreviewMarker::kInteractive, PreviewMarker::kInteractive);
    const PathPreviewEntry& entry = *Movement().FindPreviewEntry({6, 2});
    ASSERT_EQ(entry.objects.size(), 1u);
    EXPECT_EQ(entry.objects[0].objectId, door.Id);
    // Column 5 is three steps from the start, and column 7 would be five by way of the door.
    EXPECT_EQ(entry.objects[0].tile, iVector2(5, 2)) << "the cheaper side";
    EXPECT_TRUE(world->PreviewDoorTiles.empty()) << "the preview reaches the door's own tile";

    // The same query again keeps the tree.
    const PathTree* tree = world->WalkTree.get();
    // Nothing has changed since the first build, so the walk tree must stay the same object.
    Movement().RebuildPathPreview(ava);
    EXPECT_EQ(world->WalkTree.get(), tree);
    Movement().InvalidatePaths();
    Movement().RebuildPathPreview(ava);
    EXPECT_NE(world->WalkTree.get(), tree);

    // Rebuilt graphs (a ship docks or leaves) drop what pointed into the old ones.
    simulator->GetTileMapSimulator().RebuildGraphs();
    EXPECT_EQ(world->WalkTree, nullptr);
    EXPECT_EQ(Movement().FindPreviewEntry({6, 2}), nullptr);
    // Dropping the preview does not rebuild it; entries exist again only after this call.
    Movement().RebuildPathPreview(ava);
    EXPECT_NE(Movement().FindPreviewEntry({6, 2}), nullptr) << "the next preview is built anew";
}

TEST_F(MovementDoorsTest, CoverDependsOnTheKindAndTheSide)
{
    struct Case
    {
        const char* name;
        int32_t type;
        float facing;
        int32_t side; // +1 on the right of the tile, -1 on the left
        int32_t height;
        int32_t bits;
    };
    // Bit 1 means cover on the right, bit 2 on the left. Plain cover ignores its facing: on the
    // left, facing right, it gives 2. Single cover counts only when facing and side have the same
    // sign, so -1 on the right gives 0 and -1 on the left gives 2. Pop-up cover gives 1 at height
    // 2 and nothing at height 1.
    const Case cases[] = {
        {"cover on the right", kSpecialTypeCover, 1.0f, 1, 2, 1},
        {"cover on the left", kSpecialTypeCover, 1.0f, -1, 2, 2},
        {"single cover facing the tile's way", kSpecialTypeCoverSingle, 1.0f, 1, 2, 1},
        {"single cover facing away", kSpecialTypeCoverSingle, -1.0f, 1, 2, 0},
        {"single cover on the left facing left", kSpecialTypeCoverSingle, -1.0f, -1, 2, 2},
        {"pop-up cover for a tall body", kSpecialTypeCoverPopup, 1.0f, 1, 2, 1},
        {"pop-up cover for a short one", kSpecialTypeCoverPopup, 1.0f, 1, 1, 0},
        {"a crate that is not cover", kSpecialTypeLoot, 1.0f, 1, 2, 0},
    };
    const int32_t x = 2;
    for (const Case& c : cases) {
        GameObject& cover = test::AddCover(*world, {x + c.side, 2}, c.type, c.facing);
        // Both ids start at 0, which is also what a case without cover expects to read afterwards.
        uint32_t right = 0;
        uint32_t left = 0;
        EXPECT_EQ(Movement().QueryCover({x, 2}, right, left, c.height), c.bits) << c.name;
        EXPECT_EQ(c.side > 0 ? right : left, c.bits != 0 ? cover.Id : 0u) << c.name;
        // Removed after each case, or the next query would find this object as well as its own.
        Entities().RemoveEntityById(cover.Id, true, true);
    }
}

} // namespace
} // namespace vek
