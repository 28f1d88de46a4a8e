/*
 * Runs the tactics cursor frame by frame on small ships drawn as text: '#' is solid, 'H' a ladder
 * and '.' open. Each frame calls Update, then Activate with the mode, then HandleInput, and a
 * frame that leaves out Activate switches the cursor off. Depending on the mode, a step moves
 * freely by one tile, searches the walk tree or picks from tiles set by the owner, while an active
 * pointer can place the cursor through the camera. The fixture supplies world, ship, crew and walk
 * tree, which have to be set up in that order.
 */
#include "game/session/camera/TacticsCursor.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/session/camera/CursorMoveAxes.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/CaseNames.h"
#include "../../../support/GridTileMap.h"
#include "../../../support/TestGraph.h"
#include "../../world/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// Default mode of Frame and StepFrom: the candidates come from the world's walk tree, so a test
// using it for steps calls BuildWalkTree first.
constexpr uint32_t kWalkMode = TacticsCursor::kReachableTiles;

// The held move actions of one frame, and whether they were newly pressed or repeat this frame.
struct Keys
{
    // Signs of the held direction: negative is left or up, positive is right or down, 0 holds
    // neither key of that axis.
    int x = 0;
    int y = 0;
    // The defaults describe the first frame of a press. A key that is still held and repeats has
    // pressed false and repeat true.
    bool pressed = true;
    bool repeat = true;
};

UserInput MakeKeys(const Keys& keys)
{
    UserInput input;
    const uint32_t flags =
        kActionDown | (keys.pressed ? kActionPressed : 0u) | (keys.repeat ? kActionRepeat : 0u);
    // Actions of an axis at 0 are never touched, so they stay without flags.
    auto hold = [&](const char* action, bool held) {
        if (held)
            input.GetAction(action).flags = flags;
    };
    hold("move_left", keys.x < 0);
    hold("move_right", keys.x > 0);
    hold("move_up", keys.y < 0);
    hold("move_down", keys.y > 0);
    return input;
}

// The pointer of one frame, in screen units.
UserInput MakePointer(fpVector2 position, bool active, bool tap = false)
{
    UserInput input;
    input.pointer.position = position;
    // Tests also pass an inactive pointer as a frame without any input, for instance to let the
    // cursor jump to the crew member.
    input.pointer.active = active;
    input.pointer.tap = tap;
    return input;
}

class TacticsCursorTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        test::WorldFixture::SetUp();
        // Registered before the cursor exists, since pointer handling depends on this setting. It
        // is a global handler, so TearDown has to destroy it for the next test.
        SettingsHandler::Create().Register("TacticsCursor.MouseControl", "", Variant(true),
                                           SettingsHandler::kTemporary, SettingsHandler::kInternal);
        cursor = std::make_unique<TacticsCursor>(*world, &menu);
    }

    void TearDown() override
    {
        // The cursor was built on the world and the menu, so it goes before the settings and the
        // world do.
        cursor.reset();
        SettingsHandler::Destroy();
        test::WorldFixture::TearDown();
    }

    // A ship at the origin (its tiles are world tiles) with the test walk graph, no flights.
    TileMap& AddShip(const std::vector<std::string>& rows)
    {
        auto made = test::GridTileMap(rows);
        // Links are built from the drawn rows, so a rung or a pit in the text decides which steps
        // exist.
        test::TestGraphBuilder(*made->layers[0], made->GetGraph()).Build(false);
        world->AssignEntityId(*made);
        // The world takes ownership; the fixture keeps a plain pointer for the helpers below.
        ship = static_cast<TileMap*>(&world->AddEntity(std::move(made)));
        return *ship;
    }

    // A crew member standing on the node at the tile, selected.
    Actor& AddCrew(iVector2 tile)
    {
        auto made = test::MakeActor();
        // Tiles are 120 by 60 units, so tile (1, 0) has its centre at (180, 30).
        made->Body.SetPosition({(float(tile.x) + 0.5f) * 120.0f, (float(tile.y) + 0.5f) * 60.0f});
        // The ship has to be added first, or the actor ends up without a node.
        made->Node = ship ? ship->GetCellAt(tile) : nullptr;
        world->AssignEntityId(*made);
        Actor& actor = static_cast<Actor&>(world->AddEntity(std::move(made)));
        // The index is read before the push, so it refers to the actor being added: the latest
        // crew member is the selected one.
        world->SelectedTurnActor = int32_t(world->CrewIds.size());
        world->CrewIds.push_back(actor.Id);
        return actor;
    }

    // The walk tree of the selected actor, without a blocking mask.
    void BuildWalkTree(iVector2 from, int32_t heightLimit = 0)
    {
        // Call this after changing blocking flags or links, and again after moving the actor,
        // because the tree is built once from the tile given here.
        world->Paths = std::make_shared<PathFinder>(ship->GetGraph());
        world->WalkTree = world->Paths->Build(test::SearchQuery(from, from, 0, 30.0f, heightLimit));
    }

    // One frame of the owner: update, activate, then the input.
    void Frame(UserInput input, uint32_t mode = kWalkMode)
    {
        // Update comes first because it clears HasMoved, which tests read after the frame.
        // Activate has to come before HandleInput, which otherwise switches the cursor off.
        cursor->Update(1.0f / 60.0f);
        cursor->Activate(mode);
        cursor->HandleInput(input);
    }

    void FrameWithoutActivate()
    {
        UserInput input;
        cursor->HandleInput(input);
    }

    // Brings the cursor to the tile from a known state, makes one step with the keys under test
    // and returns where it ended. Deactivate makes the cursor forget its actor, so the next frame
    // jumps to the selected one, and the empty path removes tiles left by an earlier case.
    iVector2 StepFrom(iVector2 tile, Keys keys, uint32_t mode = kWalkMode)
    {
        cursor->Deactivate();
        cursor->SetPath({});
        Frame(MakePointer({}, false), TacticsCursor::kFreeSteps);
        // Free steps ignore the graph, so the start may be inside a wall or off the ship.
        PlaceWithFreeSteps(tile);
        Frame(MakeKeys(keys), mode);
        return cursor->GetTile();
    }

    // Moves the active cursor there one free step at a time.
    void PlaceWithFreeSteps(iVector2 tile)
    {
        // Goes column by column, then row by row. The loop ends only if each frame really moves
        // the cursor, so a cursor that stops stepping hangs the test instead of failing it.
        while (cursor->GetTile() != tile) {
            const iVector2 at = cursor->GetTile();
            const int dx = tile.x > at.x ? 1 : tile.x < at.x ? -1 : 0;
            // The row is compared once the columns match. The loop condition then guarantees that
            // the rows differ, so "not below" means above.
            const int dy = dx != 0 ? 0 : tile.y > at.y ? 1 : -1;
            Frame(MakeKeys({dx, dy}), TacticsCursor::kFreeSteps);
        }
    }

    // Handed to the cursor by address, so it is declared before the cursor and outlives it.
    MenuDefinition menu;
    TileMap* ship = nullptr;
    std::unique_ptr<TacticsCursor> cursor;
};

// Two floors joined by a ladder in column 2.
const std::vector<std::string> kLadder = {
    ".....", "..H..", "##H##", "..H..", "#####",
};

// A floor with a pit two rows deep in column 2.
const std::vector<std::string> kGap = {
    ".....",
    "##.##",
    "##.##",
    "#####",
};

// Row 0 is open and can be walked along, row 1 is solid.
const std::vector<std::string> kFloor = {
    ".....",
    "#####",
};

TEST_F(TacticsCursorTest, JumpsOntoTheSelectedCrewMemberOncePerChangeOfActor)
{
    AddShip(kFloor);
    AddCrew({1, 0});
    Frame(MakePointer({}, false), TacticsCursor::kFreeSteps);
    EXPECT_TRUE(cursor->IsActive());
    EXPECT_EQ(cursor->GetTile(), iVector2(1, 0));
    EXPECT_EQ(cursor->GetLastTile(), iVector2(1, 0));
    EXPECT_EQ(cursor->GetPosition(), fpVector2(180.0f, 30.0f)) << "the tile's centre";

    // Moves off the crew member to (2, 0), so that a wrong second jump would show as (1, 0).
    Frame(MakeKeys({1, 0}), TacticsCursor::kFreeSteps);
    FrameWithoutActivate();
    EXPECT_FALSE(cursor->IsActive());
    Frame(MakePointer({}, false), TacticsCursor::kFreeSteps);
    EXPECT_EQ(cursor->GetTile(), iVector2(2, 0)) << "the same actor: the cursor stays where it was";

    Actor& other = AddCrew({4, 0});
    other.Node = nullptr;
    // 490 / 120 is a little over 4 and 10 / 60 is below 1, which gives tile (4, 0). The cursor
    // takes the body's exact position here, not the tile centre at (540, 30).
    other.Body.SetPosition({490.0f, 10.0f});
    FrameWithoutActivate();
    Frame(MakePointer({}, false), TacticsCursor::kFreeSteps);
    EXPECT_EQ(cursor->GetTile(), iVector2(4, 0)) << "off its node: the tile under its body";
    EXPECT_EQ(cursor->GetPosition(), fpVector2(490.0f, 10.0f));

    cursor->Deactivate();
    // Back to the first crew member at (1, 0), while the cursor still sits at (4, 0).
    world->SelectedTurnActor = 0;
    Frame(MakePointer({}, false), TacticsCursor::kFreeSteps);
    EXPECT_EQ(cursor->GetTile(), iVector2(1, 0)) << "after Deactivate it jumps again";
}

TEST_F(TacticsCursorTest, AFrameWithoutActivateDeactivates)
{
    AddShip(kFloor);
    AddCrew({1, 0});
    // One frame does both: it jumps to the crew member at (1, 0) and then steps right to (2, 0).
    Frame(MakeKeys({1, 0}), TacticsCursor::kFreeSteps);
    ASSERT_TRUE(cursor->IsActive());
    UserInput input = MakeKeys({1, 0});
    // The same key is still held, so without the deactivation this call would move on to (3, 0).
    cursor->HandleInput(input);
    EXPECT_FALSE(cursor->IsActive());
    EXPECT_EQ(cursor->GetTile(), iVector2(2, 0)) << "an inactive cursor does not step";
}

TEST_F(TacticsCursorTest, DiagonalKeysStepHorizontally)
{
    AddShip(kFloor);
    AddCrew({2, 0});
    struct Case
    {
        Keys keys;
        iVector2 tile;
    };
    // With both axes held, the horizontal one wins and the vertical one is dropped. The last row
    // shows that down works alone, even into the solid floor, since free steps ignore walls.
    const Case cases[] = {
        {{1, 1}, {3, 0}},
        {{-1, -1}, {1, 0}},
        {{0, 1}, {2, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepFrom({2, 0}, c.keys, TacticsCursor::kFreeSteps), c.tile) << c.keys.x << "," << c.keys.y;
    // The directional search steps right along the floor as well.
    BuildWalkTree({2, 0});
    // The walk tree offers (3, 0) for the horizontal part of the same diagonal input.
    EXPECT_EQ(StepFrom({2, 0}, {1, 1}), iVector2(3, 0));
}

TEST_F(TacticsCursorTest, FreeStepsMoveOneTilePerRepeatOfTheHeldKey)
{
    AddShip(kFloor);
    AddCrew({4, 0});
    Frame(MakePointer({}, false), TacticsCursor::kFreeSteps);
    // The engine's repeats of a key held at 0.033 s a frame: the press, then frames 12, 14 and 16.
    const std::vector<int> repeats = {0, 12, 14, 16};
    int steps = 0;
    for (int frame = 0; frame < 18; ++frame) {
        const bool repeat = std::find(repeats.begin(), repeats.end(), frame) != repeats.end();
        // The key is down in all 18 frames, but the cursor moves just in those with the repeat
        // flag: column 3 at frame 0, 2 at frame 12, 1 at frame 14 and 0 at frame 16.
        Frame(MakeKeys({-1, 0, frame == 0, repeat}), TacticsCursor::kFreeSteps);
        steps += repeat ? 1 : 0;
        EXPECT_EQ(cursor->GetTile(), iVector2(4 - steps, 0)) << "frame " << frame;
    }
}

TEST_F(TacticsCursorTest, AStepHandsTheCameraBackAndSwitchesToKeys)
{
    AddShip(kFloor);
    AddCrew({1, 0});
    // A panned view with a zoom to restore, as left by moving the camera by hand. The step has to
    // end the panning and request that zoom again.
    world->View.Panned = true;
    world->View.ZoomRestore = 1.5f;
    // An active pointer switches to mouse mode first, so that the change back to keys can be seen.
    Frame(MakePointer({10.0f, 10.0f}, true));
    ASSERT_TRUE(cursor->IsMouseMode());
    Frame(MakeKeys({1, 0}), TacticsCursor::kFreeSteps);
    EXPECT_FALSE(world->View.Panned);
    EXPECT_EQ(world->Camera.requestedZoom, 1.5f);
    EXPECT_FALSE(cursor->IsMouseMode());
    EXPECT_TRUE(cursor->HasMoved());
    // HasMoved lasts for one frame: the next Update clears it even when no input follows.
    cursor->Update(1.0f / 60.0f);
    EXPECT_FALSE(cursor->HasMoved());
}

class TacticsCursorMouseTest : public TacticsCursorTest
{
protected:
    void SetUp() override
    {
        TacticsCursorTest::SetUp();
        AddShip(kFloor);
        AddCrew({1, 0});
        // Zoom 2 around (600, 300): the screen point (500, 400) is the world point (650, 350).
        world->Camera.viewport = {0.0f, 0.0f, 800.0f, 600.0f};
        // From the viewport centre (400, 300), the test point is 100 units right and 100 down.
        // Zoom 2 halves that to 50 each, giving 600 + 50 and 300 + 50.
        world->Camera.position = {600.0f, 300.0f};
        world->Camera.zoom = 2.0f;
        // The transform is derived from the fields above, so it is rebuilt after the last of them
        // is set.
        world->Camera.UpdateTransform();
        // With tap to confirm on, a pointer that merely moves would not place the cursor. The
        // cases that need it switch it on themselves.
        menu.TapToConfirmMove = false;
    }

    static constexpr fpVector2 kScreenPoint{500.0f, 400.0f};
};

TEST_F(TacticsCursorMouseTest, FollowsThePointerThroughTheCameraWhenAllowed)
{
    struct Case
    {
        const char* name;
        bool mouseControl;
        bool tapToConfirm;
        uint32_t mode;
        bool tap;
        bool follows;
    };
    const Case cases[] = {
        {"moving mouse", true, false, kWalkMode, false, true},
        {"tap", true, false, kWalkMode, true, true},
        {"mouse control off", false, false, kWalkMode, false, false},
        {"pointer ignored", true, false, kWalkMode | TacticsCursor::kIgnorePointer, false, false},
        {"tap to confirm, a move alone", true, true, kWalkMode, false, false},
        {"tap to confirm, a tap", true, true, kWalkMode, true, true},
    };
    for (const Case& c : cases) {
        SettingsHandler::Instance()->Set("TacticsCursor.MouseControl", Variant(c.mouseControl));
        menu.TapToConfirmMove = c.tapToConfirm;
        cursor->Deactivate();
        // Jumps back to the crew member at (1, 0), so a case that ignores the pointer has a known
        // tile to stay on and nothing carries over from the previous case.
        Frame(MakePointer({}, false));
        Frame(MakePointer(kScreenPoint, true, c.tap), c.mode);
        // 650 / 120 is about 5.4 and 350 / 60 about 5.8, so the point lies in tile (5, 5). This is
        // off the ship, as the pointer is not bound to reachable tiles.
        EXPECT_EQ(cursor->GetTile(), c.follows ? iVector2(5, 5) : iVector2(1, 0)) << c.name;
        if (c.follows) {
            // The cursor keeps the exact world point and does not snap to the tile centre, which
            // would be (660, 330).
            EXPECT_EQ(cursor->GetPosition(), fpVector2(650.0f, 350.0f)) << c.name;
            EXPECT_EQ(cursor->WasClicked(), c.tap) << c.name;
            EXPECT_EQ(cursor->GetLastTile(), iVector2(1, 0)) << c.name << ": only steps place the last tile";
        }
    }
}

TEST_F(TacticsCursorMouseTest, AfterAKeyStepOnlyNewPointerActivityFollows)
{
    Frame(MakeKeys({1, 0}), TacticsCursor::kFreeSteps);
    // The pointer has a position but is not active, as when the mouse lies untouched while keys
    // are used.
    Frame(MakePointer(kScreenPoint, false));
    EXPECT_EQ(cursor->GetTile(), iVector2(2, 0)) << "a still pointer leaves the keys' tile";
    Frame(MakePointer(kScreenPoint, true));
    EXPECT_EQ(cursor->GetTile(), iVector2(5, 5));
}

// Directional steps in the reachable mode, on small ships.
struct StepCase
{
    const char* name;
    const std::vector<std::string>* rows;
    // Where the selected crew member stands and the walk tree starts. The cursor's own start is a
    // separate field, because a step may begin elsewhere or off the tree.
    iVector2 actor;
    // Height limit of the walk tree's query. The pit is two rows deep, so its cases pass 2; the
    // others pass 0.
    int32_t heightLimit;
    iVector2 from;
    Keys keys;
    iVector2 to;
};

class TacticsCursorStepTest : public TacticsCursorTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(TacticsCursorStepTest, PicksTheBestReachableTileInTheDirection)
{
    const StepCase& c = GetParam();
    AddShip(*c.rows);
    AddCrew(c.actor);
    // The tree starts at the actor, not at the cursor, so it has to be built before the cursor is
    // moved away.
    BuildWalkTree(c.actor, c.heightLimit);
    EXPECT_EQ(StepFrom(c.from, c.keys), c.to);
}

// On the ladder, one press goes from floor to floor: from (2, 3) up to (2, 1), past the rung at
// (2, 2). The two cases from (1, 3) differ only in the press: a new one may leave the links and
// reach (1, 1) straight above, a repeat may not and stays. In the last case the cursor is off the
// tree at (3, 3), so the step counts from the actor at (1, 0) and ends at (2, 0).
const StepCase kSteps[] = {
    {"up a ladder from its foot", &kLadder, {1, 3}, 0, {2, 3}, {0, -1}, {2, 1}},
    {"up the ladder's last rung", &kLadder, {1, 3}, 0, {2, 1}, {0, -1}, {2, 0}},
    {"up under the upper floor: the tile straight above", &kLadder, {1, 3}, 0, {1, 3}, {0, -1}, {1, 1}},
    {"a repeat without a link that way stays", &kLadder, {1, 3}, 0, {1, 3}, {0, -1, false, true}, {1, 3}},
    {"down the ladder", &kLadder, {1, 3}, 0, {2, 1}, {0, 1}, {2, 3}},
    // The links out of the cursor's node win over nearer reachable tiles.
    {"right at the gap drops into it", &kGap, {0, 0}, 2, {1, 0}, {1, 0}, {2, 2}},
    {"right in the gap climbs out on the far side", &kGap, {0, 0}, 2, {2, 2}, {1, 0}, {3, 0}},
    {"off the tree the step starts from the actor", &kFloor, {1, 0}, 0, {3, 3}, {1, 0}, {2, 0}},
};

INSTANTIATE_TEST_SUITE_P(Ships, TacticsCursorStepTest, ::testing::ValuesIn(kSteps),
                         test::CaseNames([](const StepCase& c) { return c.name; }));

TEST_F(TacticsCursorTest, AWalkUnderWayKeepsTheStepWhereTheCursorIs)
{
    AddShip(kFloor);
    Actor& actor = AddCrew({0, 0});
    BuildWalkTree({0, 0});
    auto walk = boost::intrusive_ptr<ActionWalk>(new ActionWalk(nullptr));
    // Set by hand to mark the walk as running, without giving it a path or any motion.
    walk->UnderWay = true;
    actor.CurrentAction = walk;
    // From the wall under the floor, off the tree: only (4, 0) lies ahead of the cursor.
    EXPECT_EQ(StepFrom({3, 1}, {1, 0}), iVector2(4, 0));
    walk->UnderWay = false;
    // Without a running walk, a cursor off the tree steps from the actor at (0, 0), which gives
    // (1, 0).
    EXPECT_EQ(StepFrom({3, 1}, {1, 0}), iVector2(1, 0))
        << "a walk with neither path nor motion does not count";
}

TEST_F(TacticsCursorTest, ALockedTileIsPassedOverOnlyWithMode8)
{
    AddShip(kFloor);
    AddCrew({0, 0});
    // The tree is built without a blocking mask, so the locked tile stays in it and remains a
    // candidate. Whether it is passed over is then up to the mode alone.
    ship->GetCellAt({2, 0})->blockingFlags |= kPathBlockDoorLocked;
    BuildWalkTree({0, 0});
    struct Case
    {
        const char* name;
        uint32_t mode;
        std::vector<iVector2> path;
        iVector2 to;
    };
    // Without the reachable flag, the candidates are the tiles given to SetPath.
    const uint32_t ownerTiles = 0;
    const Case cases[] = {
        {"along the graph", kWalkMode, {}, {2, 0}},
        {"along the graph, mode 8", kWalkMode | TacticsCursor::kSkipBlockedTiles, {}, {3, 0}},
        {"owner's tiles", ownerTiles, {{2, 0}, {3, 0}}, {2, 0}},
        {"owner's tiles, mode 8", ownerTiles | TacticsCursor::kSkipBlockedTiles, {{2, 0}, {3, 0}}, {3, 0}},
    };
    for (const Case& c : cases) {
        cursor->Deactivate();
        Frame(MakePointer({}, false), TacticsCursor::kFreeSteps);
        PlaceWithFreeSteps({1, 0});
        // Set for every case, also when empty, so the tiles of the previous case do not stay on
        // offer.
        cursor->SetPath(c.path);
        Frame(MakeKeys({1, 0}), c.mode);
        EXPECT_EQ(cursor->GetTile(), c.to) << c.name;
    }
}

TEST_F(TacticsCursorTest, OwnerTilesAloneAreTheCandidatesWithoutTheReachableMode)
{
    AddShip(kFloor);
    AddCrew({0, 0});
    BuildWalkTree({0, 0});
    cursor->Deactivate();
    Frame(MakePointer({}, false), TacticsCursor::kFreeSteps);
    // The cursor is at (0, 0) now, and the single offered tile is four columns away, past three
    // reachable ones.
    cursor->SetPath({{4, 0}});
    Frame(MakeKeys({1, 0}), 0);
    EXPECT_EQ(cursor->GetTile(), iVector2(4, 0)) << "(1, 0) is reachable but not offered";
}

TEST_F(TacticsCursorTest, FindsTheStandNodeAndTheTargetColumnAboveIt)
{
    AddShip({
        ".....",
        ".....",
        ".....",
        ".....",
        ".....",
        ".....",
        "#####",
        "#####",
    });
    struct Case
    {
        iVector2 tile;
        bool found;
        iVector2 node;
    };
    // The search looks down at most four rows: from row 1 it reaches the node in row 5, from row 0
    // it does not. A tile in the top layer of the floor finds the node directly above it.
    const Case cases[] = {
        {{1, 5}, true, {1, 5}}, // on the floor
        {{1, 6}, true, {1, 5}}, // in the floor: the node above
        {{1, 1}, true, {1, 5}}, // four rows up: the floor below
        {{1, 0}, false, {}},    // five rows up
        {{9, 5}, false, {}},    // no ship
    };
    for (const Case& c : cases) {
        const GraphNode* node = cursor->FindStandNode(c.tile, kPathBlockDoorClosed);
        ASSERT_EQ(node != nullptr, c.found) << c.tile.x << "," << c.tile.y;
        if (node) {
            EXPECT_EQ(node->worldTile, c.node) << c.tile.x << "," << c.tile.y;
        }
    }

    AddCrew({1, 5});
    Frame(MakePointer({}, false), TacticsCursor::kFreeSteps);
    // One column wide and six rows high, from row 1 to row 6. These are the rows from which the
    // cases above still find the node at (1, 5), including the floor tile under it.
    EXPECT_EQ(cursor->GetTargetTile(), iRect(1, 1, 1, 6));
    PlaceWithFreeSteps({1, 0});
    EXPECT_EQ(cursor->GetTargetTile(), iRect(1, 0, 1, 1)) << "no stand node: the tile alone";
}

TEST(CursorMoveAxes, ReadTheFourMoveActionsAndStoreTheLastMove)
{
    // Right and up are held and repeat but are not newly pressed, so the held axes read (1, -1)
    // while the pressed axes read zero.
    UserInput input = MakeKeys({1, -1, false, true});
    EXPECT_EQ(ReadHeldMoveAxes(input), iVector2(1, -1));
    EXPECT_EQ(ReadPressedMoveAxes(input), iVector2(0, 0));
    // Takes the held move out of the input and keeps it. A later reader of the same input finds no
    // move left, so one key press is not used twice.
    StoreLastCursorMove(input);
    EXPECT_EQ(GetLastCursorMove(), iVector2(1, -1));
    EXPECT_EQ(ReadHeldMoveAxes(input), iVector2(0, 0)) << "storing consumes the actions";
    EXPECT_EQ(ReadMoveAxes(input), iVector2(0, 0));
    // The stored move belongs to no object and outlasts the input, so it is cleared to keep it
    // from reaching later tests.
    ClearLastCursorMove();
    EXPECT_EQ(GetLastCursorMove(), iVector2(0, 0));
}

} // namespace
} // namespace vek
