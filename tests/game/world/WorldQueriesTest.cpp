/*
 * Checks the questions a world answers about its contents: whether a tile is clear, which ship
 * covers a place, which encounter and objectives are current, and which crew stand where, along
 * with the sounds it queues. The cases run on the shared world fixture, put ships, actors,
 * sequences or an encounter into its world, then compare the answers. Tile and encounter checks
 * are driven by tables, one row per case. Several tests change one thing between two identical
 * queries, so the order of statements inside them matters.
 */
#include "engine/foundation/math/Random.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/world/entities/Ladder.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include "../../support/CaseNames.h"
#include "../../support/GridTileMap.h"
#include "../../support/WalkTiles.h"
#include "WorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

// 'o' holes block; '/' is a floor slope (its test looks up), '^' a ceiling slope (it looks down).
const std::vector<std::string> kShip = {
    "o....",
    "./.^.",
    "...o.",
    ".....",
};

// One query and its expected answer: `clear` is what IsTileClear must return for `tile`, and
// `name` labels the case in the test output.
struct TileCase
{
    iVector2 tile;
    bool checkNeighbours;
    bool clear;
    const char* name;
};

class WorldTileClearTest : public test::WorldFixture, public ::testing::WithParamInterface<TileCase>
{
protected:
    void SetUp() override
    {
        // This override hides the base SetUp, so the base has to be called explicitly, and before
        // `world` is used below.
        test::WorldFixture::SetUp();
        auto ship = test::GridTileMap(kShip);
        // The id is assigned while the local pointer still owns the ship; the move on the next
        // line leaves that pointer null.
        world->AssignEntityId(*ship);
        world->AddEntity(std::move(ship));
    }
};

TEST_P(WorldTileClearTest, TestsTheSteppedTileAndItsNeighbours)
{
    EXPECT_EQ(world->IsTileClear(GetParam().tile, GetParam().checkNeighbours), GetParam().clear);
}

// Tiles are {column, row} of kShip. {4, 3} is clear with neighbours although {3, 2}, diagonal to
// it, is a hole, so diagonals do not count. The floor slope {1, 1} is judged at {1, 0}, whose left
// neighbour {0, 0} is a hole; the ceiling slope {3, 1} is judged at the hole {3, 2}. {-1, 0} is
// asked without neighbours, since the hole {0, 0} lies to its right.
const TileCase kTiles[] = {
    {{4, 3}, true, true, "open with open neighbours"},
    {{2, 2}, false, true, "open alone"},
    {{2, 2}, true, false, "hole to the right"},
    {{0, 1}, true, false, "hole above"},
    {{3, 2}, false, false, "a hole"},
    {{1, 1}, false, true, "floor slope tests the open tile above"},
    {{1, 1}, true, false, "floor slope: the tile above has a hole to its left"},
    {{3, 1}, false, false, "ceiling slope tests the hole below"},
    {{100, 100}, true, true, "outside every ship"},
    {{-1, 0}, false, true, "just outside the ship"},
};

INSTANTIATE_TEST_SUITE_P(Tiles, WorldTileClearTest, ::testing::ValuesIn(kTiles),
                         test::CaseNames([](const TileCase& c) { return c.name; }));

using WorldTileMapTest = test::WorldFixture;

TEST_F(WorldTileMapTest, ShipLookupSkipsOutsideCellsAndShipsBeingRemoved)
{
    auto made = test::GridTileMap({"..", ".."});
    // Cell 1 is column 1 of row 0, which becomes world tile {11, 0} once the ship stands at {10,
    // 0}.
    made->layers[0]->cells[1] |= TileCell::kOutsideHull | TileCell::kHoleOrNoFog;
    made->Body.SetPosition(made->TileToWorld({10, 0}));
    world->AssignEntityId(*made);
    TileMap& ship = static_cast<TileMap&>(world->AddEntity(std::move(made)));

    EXPECT_EQ(world->FindTileMapAtTile({10, 0}), &ship);
    // With tiles of 120 x 60, x 1205 falls in column 10 and y 61 in row 1, so this hits the ship's
    // lower left cell.
    EXPECT_EQ(world->FindTileMapAtPosition({10 * 120.0f + 5.0f, 61.0f}), &ship);
    EXPECT_EQ(world->FindTileMapAtTile({11, 0}), nullptr);
    // With no ship found at the tile, the caller's fallback, here 77, comes back unchanged.
    EXPECT_EQ(world->GetTileFlagsAt({11, 0}, 77), 77u);
    EXPECT_TRUE(world->IsTileClear({11, 0}, false));
    EXPECT_EQ(world->FindTileMapAtTile({12, 0}), nullptr);

    // The ladder is never added to the world; these queries take it by its position alone.
    Ladder ladder(Random::GetGlobal());
    ladder.Body.SetPosition(ladder.TileToWorld({10, 1}));
    EXPECT_EQ(world->GetTileMapIdAtEntity(ladder), ship.Id);
    // The offset is the ship's current position less its place on the grid: 1500 - 10 * 120 = 300
    // across, and 20 down.
    ship.currentPosition = {1500.0f, 20.0f};
    EXPECT_EQ(world->GetTileMapDrawOffset(ladder), fpVector2(300.0f, 20.0f));
    world->RemoveEntity(ship, false);
    EXPECT_EQ(world->FindTileMapAtTile({10, 0}), nullptr);
    EXPECT_EQ(world->GetTileMapIdAtEntity(ladder), 0u);
    EXPECT_EQ(world->GetTileMapDrawOffset(ladder), fpVector2());
}

TEST_F(WorldTileMapTest, MovingActorIsTestedAtItsNode)
{
    auto made = test::GridTileMap({"...", "..o"});
    world->AssignEntityId(*made);
    world->AddEntity(std::move(made));
    // Declared before the actor, which keeps a plain pointer to it, so the node is destroyed after
    // the actor.
    GraphNode node;
    node.worldTile = {2, 1};
    auto actor = test::MakeActor();
    actor->Body.SetPosition(actor->TileToWorld({0, 0}));
    actor->Node = &node;
    // The node lies on the hole, but the actor is neither paused in a walk nor has tiles to walk,
    // so its body's open tile {0, 0} is tested.
    EXPECT_TRUE(world->IsEntityTileClear(*actor, false));
    actor->WalkPaused = true;
    EXPECT_FALSE(world->IsEntityTileClear(*actor, false));
    actor->WalkPaused = false;
    // The walk tile {1, 1} is open itself, so the false below can only come from the node at {2,
    // 1}.
    test::SetWalkTiles(*actor, {{1, 1}});
    EXPECT_FALSE(world->IsEntityTileClear(*actor, false));
}

using WorldSoundTest = test::WorldFixture;

TEST_F(WorldSoundTest, QueuesOnlyAudibleNamedCues)
{
    // None of these four may be queued: the first lacks a cue name, the others have a volume of
    // zero or less.
    world->PlaySound("", 1.0f, 1.0f);
    world->PlaySound("beep", 0.0f, 1.0f);
    world->PlaySound("beep", -0.5f, 1.0f);
    world->PlaySoundAt("beep", {1.0f, 2.0f}, 0.0f, 1.0f);
    EXPECT_THAT(session->soundRequests, IsEmpty());

    world->PlaySound("beep", 0.5f, 2.0f);
    world->PlaySoundAt("boop", {1.0f, 2.0f}, 0.25f, 1.0f);
    Ladder ladder(Random::GetGlobal());
    ladder.Body.SetPosition({100.0f, 200.0f});
    // The sound comes from the centre of the box: x = 100 - 10 + 20 / 2 = 100, y = 200 - 40 + 40 /
    // 2 = 180.
    ladder.Body.BoxOrigin = {-10.0f, -40.0f};
    ladder.Body.BoxSize = {20.0f, 40.0f};
    world->PlaySoundAtEntity("thud", ladder, 1.0f, 1.0f);
    ASSERT_THAT(session->soundRequests, SizeIs(3));
    const SoundRequest& global = session->soundRequests[0];
    EXPECT_EQ(global.cue, const_string_ref("beep"));
    EXPECT_TRUE(global.global);
    EXPECT_EQ(global.volume, 0.5f);
    EXPECT_EQ(global.pitch, 2.0f);
    EXPECT_FALSE(session->soundRequests[1].global);
    EXPECT_EQ(session->soundRequests[1].y, 2.0f);
    EXPECT_EQ(session->soundRequests[2].x, 100.0f);
    EXPECT_EQ(session->soundRequests[2].y, 180.0f);
}

struct EncounterCase
{
    const char* current; // "" for none
    const char* name;
    bool emptyMatches;
    bool matches;
    // Replaces the current encounter's location when given.
    const char* location = nullptr;
};

class WorldEncounterTest : public test::WorldFixture, public ::testing::WithParamInterface<EncounterCase>
{
};

TEST_P(WorldEncounterTest, MatchesByNameOrLocation)
{
    const EncounterCase& c = GetParam();
    if (*c.current) {
        // A copy is made so that changing the location leaves the shared table's definition
        // untouched for the other cases.
        auto encounter =
            std::make_shared<EncounterDefinition>(*EncounterDefinition::GetTable().Find(c.current));
        if (c.location)
            encounter->sharedLocationName = const_string_ref(c.location);
        world->CurrentEncounter = std::move(encounter);
    }
    EXPECT_EQ(world->MatchesCurrentEncounter(c.name, c.emptyMatches), c.matches);
}

// An empty name matches only with emptyMatches set, and then with no encounter or in rusty_bar,
// but not in pirate_raid. The flag does not help a name that differs.
const EncounterCase kEncounters[] = {
    {"pirate_raid", "pirate_raid", false, true},
    {"pirate_raid", "pirate_space", false, true, "pirate_space"},
    {"pirate_raid", "rusty_bar", true, false},
    {"pirate_raid", "", true, false},
    {"", "", true, true},
    {"", "", false, false},
    {"", "pirate_raid", true, false},
    {"rusty_bar", "", true, true},
    {"rusty_bar", "", false, false},
    {"rusty_bar", "rusty_bar", false, true},
};

INSTANTIATE_TEST_SUITE_P(Encounters, WorldEncounterTest, ::testing::ValuesIn(kEncounters),
                         test::CaseNames([](const EncounterCase& c) {
                             // The suffix keeps names unique, as GoogleTest requires: two pairs of
                             // rows differ only in emptyMatches and the result.
                             return std::string(c.current) + "_" + c.name + (c.emptyMatches ? "_empty" : "");
                         }));

using WorldStateQueryTest = test::WorldFixture;

TEST_F(WorldStateQueryTest, ConversationIsTheFirstUnfinishedSequence)
{
    EXPECT_FALSE(world->IsConversationPlaying());
    auto done = std::make_shared<Sequence>("conversation");
    done->Done = true;
    // The unfinished "wait" stands before the second conversation and hides it until it is done.
    world->Sequences = {done, std::make_shared<Sequence>("wait"), std::make_shared<Sequence>("conversation")};
    EXPECT_FALSE(world->IsConversationPlaying());
    world->Sequences[1]->Done = true;
    EXPECT_TRUE(world->IsConversationPlaying());
}

TEST_F(WorldStateQueryTest, CountsListedCrewOnTheTilesOnce)
{
    GraphNode nodes[3];
    std::vector<uint32_t> ids;
    for (int i = 0; i < 3; ++i) {
        nodes[i].worldTile = {i, 5};
        auto actor = test::MakeActor();
        actor->Node = &nodes[i];
        world->AssignEntityId(*actor);
        ids.push_back(world->AddEntity(std::move(actor)).Id);
    }
    world->Registry.FindActor(ids[2])->Node = nullptr;
    // Only ids[0] counts at first: its repeat is ignored, ids[2] has lost its node and 999 names
    // no actor. ids[1] stands on {1, 5} but is not listed until later.
    world->CrewIds = {ids[0], ids[0], ids[2], 999};
    const iVector2 tiles[] = {{0, 5}, {0, 5}, {1, 5}, {2, 5}, {3, 5}};
    EXPECT_EQ(world->CountUnitsOnTiles(tiles), 1);
    world->CrewIds.push_back(ids[1]);
    EXPECT_EQ(world->CountUnitsOnTiles(tiles), 2);
}

TEST_F(WorldStateQueryTest, CurrentObjectivesAreTheMissionsThenThoseOfQuestsHere)
{
    world->MissionObjectives.resize(2);
    auto& quests = persistent->Quests;
    auto raid = quests.Find("gold_rush");
    ASSERT_NE(raid, nullptr);
    raid->Objectives.resize(1);
    // Completing salvage_run makes gold_rush available, yet its objective joins the list only once
    // pirate_raid is the current encounter.
    quests.CompleteWithPrerequisites("salvage_run");
    ASSERT_TRUE(quests.IsAvailableByName("gold_rush"));

    EXPECT_THAT(world->CollectCurrentObjectives(), SizeIs(2));
    world->CurrentEncounter = EncounterDefinition::GetTable().Find("pirate_raid");
    const auto& current = world->GetCurrentObjectives();
    ASSERT_THAT(current, SizeIs(3));
    // Comparing addresses shows that the list points at the objectives held by the world and the
    // quest, not at copies.
    EXPECT_EQ(current[0], &world->MissionObjectives[0]);
    EXPECT_EQ(current[2], &raid->Objectives[0]);
}

TEST_F(WorldStateQueryTest, StartsAsAFreshBattle)
{
    EXPECT_EQ(world->PlayerFaction, "drifters");
    EXPECT_EQ(world->View.ZoomRestore, 1.0f);
    EXPECT_EQ(&world->Cursor.GetWorld(), world.get());
    world->ResetControlTimer();
    EXPECT_EQ(world->View.ControlTimer, 1.0f);
    EXPECT_EQ(world->AlarmStep, -1);
    EXPECT_EQ(world->AlarmTimer, -1);
}

} // namespace
} // namespace vek
