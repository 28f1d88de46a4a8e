/*
 * Checks how the fog of war is lifted on tile maps and put back. The fixtures build small ships
 * from text, place one crew member of the player's faction and a closed door, and then call
 * RevealFog, which spreads from the crew until walls or a closed door stop it. What a reveal did
 * is read back from the maps: a bit in the foreground cell, the blocking flag and the minimap's
 * dirty mark. A door's state reaches the reveal through the map, so UpdateObjectTiles has to
 * follow each change of the door and come before the next reveal.
 */
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/world/entities/Door.h"
#include "game/world/tilemap/TileCell.h"

#include "../../../support/CaseNames.h"
#include "WalkGraphFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// A corridor cut by a closed door at (4, 1), beside a second room behind a wall.
const std::vector<std::string> kCorridor = {
    "##########",
    "#...D...##",
    "##########",
};

// The two answers belong to two reveals in the same test, first with the door closed and then with
// it open. Nothing is fogged again in between, so a cell once revealed stays so.
struct FogCase
{
    iVector2 cell;
    bool revealedBehindClosedDoor;
    bool revealedOnceOpen;
    const char* name;
};

class FogOfWarTest : public test::WalkGraphFixture, public ::testing::WithParamInterface<FogCase>
{
protected:
    void SetUp() override
    {
        WalkGraphFixture::SetUp();
        ship = &AddShip(kCorridor);
        Tiles().RebuildGraphs();
        Actor& scout = SpawnActor("crew_gunner");
        // Cells are 120 by 60 px, so this is the middle of cell (1, 1), one pixel above its lower
        // edge. The box spans x from 150 to 210 and y from 69 to 119 and touches no other cell.
        scout.Body.SetPosition({180.0f, 119.0f});
        scout.Body.BoxOrigin = {-30.0f, -50.0f};
        scout.Body.BoxSize = {60.0f, 50.0f};
        world->PlayerFaction = scout.Faction.str();
        auto owned =
            std::make_unique<Door>(GameObjectDefinition::GetTable().Find("hatch"), Random::GetGlobal());
        owned->Body.SetPosition({4.5f * 120.0f, 1.5f * 60.0f});
        owned->Body.BoxOrigin = {-60.0f, -30.0f};
        owned->Body.BoxSize = {120.0f, 60.0f};
        world->AssignEntityId(*owned);
        // The pointer is taken from the entity the world returns, since the unique_ptr is empty
        // once moved from. The world owns the door from here on.
        door = static_cast<Door*>(&world->AddEntity(std::move(owned)));
    }
    bool Revealed(iVector2 cell) const
    {
        return (ship->GetForegroundLayer()->GetCellWord(cell) & TileCell::kHoleOrNoFog) != 0;
    }
    // This flag lies in the map's cell and not in the foreground word that Revealed reads, so a
    // reveal has to change both.
    bool Fogged(iVector2 cell) const
    {
        return (ship->GetCell(cell)->blockingFlags & kPathBlockFogOfWar) != 0;
    }
    void Open()
    {
        // Setting the flag alone would leave the door's bit in the map, and the next reveal would
        // stop there as before.
        door->Activation.Active = true;
        Tiles().UpdateObjectTiles(*door);
    }

    TileMap* ship = nullptr;
    Door* door = nullptr;
};

TEST_P(FogOfWarTest, TheRevealSpreadsFromTheCrewThroughOpenDoorsOnly)
{
    const FogCase& c = GetParam();
    Tiles().RevealFog();
    EXPECT_EQ(Revealed(c.cell), c.revealedBehindClosedDoor);
    Open();
    Tiles().RevealFog();
    EXPECT_EQ(Revealed(c.cell), c.revealedOnceOpen);
}

const FogCase kCells[] = {
    {{1, 1}, true, true, "the crew member's cell"}, {{3, 1}, true, true, "up to the door"},
    {{4, 1}, false, true, "the door's cell"},       {{7, 1}, false, true, "the far end"},
    {{2, 0}, false, false, "a wall stops it"},      {{8, 1}, false, false, "a wall inside the hull stops it"},
};

// The cases carry their own text as names in place of running numbers, so a failure tells which
// cell it was.
INSTANTIATE_TEST_SUITE_P(Cells, FogOfWarTest, ::testing::ValuesIn(kCells),
                         test::CaseNames([](const FogCase& c) { return c.name; }));

// The base takes a parameter, but these tests are written with TEST_F and have none. That works as
// long as SetUp and the helpers never call GetParam.
class FogOfWarPathTest : public FogOfWarTest
{
protected:
    // Room 1 over the cells (5, 1) to (7, 1), behind the door; it has fog of war.
    void AddFoggedRoom()
    {
        RoomInfo room;
        room.x = 5;
        room.y = 1;
        room.width = 3;
        room.height = 1;
        ship->rooms.push_back(room);
        // The map is 10 cells wide, so cell (x, 1) has the index x + 10. The room index is put in
        // with OR, which gives 1 only because these cells hold room 0 until then.
        for (int32_t x = 5; x < 8; ++x)
            ship->layers[0]->cells[size_t(x + 10)] |= 1u << TileCell::kRoomIndexShift;
    }
};

TEST_F(FogOfWarPathTest, RevealedPlacesLoseTheirFogAndAClosingDoorStopsTheNextReveal)
{
    EXPECT_TRUE(Fogged({2, 1}));
    Tiles().RevealFog();
    EXPECT_FALSE(Fogged({2, 1}));
    EXPECT_TRUE(Fogged({6, 1}));
    Open();
    Tiles().RevealFog();
    EXPECT_FALSE(Fogged({6, 1}));

    // Closing sets the door bit again, so the cell stops a later reveal.
    door->Activation.Active = false;
    Tiles().UpdateObjectTiles(*door);
    // The reveal is not run again here; what is checked is the bit that makes a cell stop it.
    EXPECT_NE(ship->GetForegroundLayer()->GetCellWord({4, 1}) & TileCell::kInactiveObject, 0u);
}

TEST_F(FogOfWarPathTest, TheMinimapPaintsTheShipAgainOnlyWhenItsFogChanges)
{
    EXPECT_TRUE(ship->minimapDirty) << "a new ship has no image yet";
    // The test clears the mark by hand after each check, so that the next one can only see what
    // the following call did.
    ship->minimapDirty = false;
    Tiles().RevealFog();
    EXPECT_TRUE(ship->minimapDirty);
    ship->minimapDirty = false;
    Tiles().RevealFog();
    EXPECT_FALSE(ship->minimapDirty) << "nothing new came out of the fog";
    Open();
    Tiles().RevealFog();
    EXPECT_TRUE(ship->minimapDirty) << "the door let the reveal through";

    // ResetFog gives fog back only to rooms that have it. Without this room the reset would change
    // nothing and leave the mark clear.
    AddFoggedRoom();
    ship->minimapDirty = false;
    Tiles().ResetFog();
    EXPECT_TRUE(ship->minimapDirty) << "the room took its fog back";
}

TEST_F(FogOfWarPathTest, QueuedActorsAreShownToTheirEnemiesOnceWhateverTheRevealFinds)
{
    world->RevealQueue = {7, 9};
    Tiles().RevealFog();
    EXPECT_TRUE(world->RevealQueue.empty());
    // Nothing new comes out of the fog this time; the queue still empties.
    world->RevealQueue = {11};
    Tiles().RevealFog();
    EXPECT_TRUE(world->RevealQueue.empty());
}

TEST_F(FogOfWarPathTest, ResettingPutsRoomsWithFogBackButNotRoomZero)
{
    AddFoggedRoom();
    Open();
    Tiles().RevealFog();
    Tiles().ResetFog();
    EXPECT_FALSE(Revealed({6, 1}));
    EXPECT_TRUE(Fogged({6, 1}));
    // Cell (2, 1) belongs to room 0, which keeps what was revealed even though the crew's reveal
    // is not run again after the reset.
    EXPECT_TRUE(Revealed({2, 1}));
    EXPECT_FALSE(Fogged({2, 1}));
}

// The crew's ship with an open doorway on its right at world column 5, where the boarded ship's first
// column lies outside its hull; the boarded ship's docking door at world column 6 leads into its room.
class FogAcrossShipsTest : public test::WalkGraphFixture
{
protected:
    void SetUp() override
    {
        WalkGraphFixture::SetUp();
        AddShip({"######", "#....D", "######"}, {}, {{{5, 1}, TileCell::kInactiveObject, 0}});
        // The offset puts this ship's column c at world column 5 + c. Its column 0, outside the
        // hull, falls on the crew's doorway, and its door at column 1 is world column 6.
        boarded = &AddShip({".#####", ".D...#", ".#####"}, {5, 0});
        Tiles().RebuildGraphs();
        Actor& crew = SpawnActor("crew_gunner");
        crew.Body.SetPosition({180.0f, 119.0f});
        crew.Body.BoxOrigin = {-30.0f, -50.0f};
        crew.Body.BoxSize = {60.0f, 50.0f};
        world->PlayerFaction = crew.Faction.str();
        auto owned =
            std::make_unique<Door>(GameObjectDefinition::GetTable().Find("hatch"), Random::GetGlobal());
        owned->Body.SetPosition({6.5f * 120.0f, 1.5f * 60.0f});
        owned->Body.BoxOrigin = {-60.0f, -30.0f};
        owned->Body.BoxSize = {120.0f, 60.0f};
        world->AssignEntityId(*owned);
        door = static_cast<Door*>(&world->AddEntity(std::move(owned)));
    }
    // Takes the boarded ship's own column, in the row of its door: 1 is the door's cell, 2 to 4
    // the room.
    bool Revealed(int32_t column) const
    {
        return (boarded->GetForegroundLayer()->GetCellWord({column, 1}) & TileCell::kHoleOrNoFog) != 0;
    }

    TileMap* boarded = nullptr;
    Door* door = nullptr;
};

TEST_F(FogAcrossShipsTest, OpeningTheBoardedShipsDoorFromTheRevealedShipRevealsTheRoomBehindIt)
{
    Tiles().RevealFog();
    EXPECT_FALSE(Revealed(1)) << "the closed door stops the reveal";
    door->Activation.Active = true;
    Tiles().UpdateObjectTiles(*door);
    // By now the crew's ship is already revealed up to the door, so this call has to spread on
    // from cells that are clear and not only from ones it clears itself.
    Tiles().RevealFog();
    for (const int32_t column : {1, 2, 4})
        EXPECT_TRUE(Revealed(column)) << column;
}

TEST_F(FogAcrossShipsTest, ADoorOpeningOntoNothingButTheOutsideRevealsNothing)
{
    // The crew's ship gone from beside the door: the outside is no revealed neighbour.
    world->Registry.TileMaps.ForEach([&](TileMap& map) {
        if (&map != boarded)
            map.RemovalState = 1;
    });
    door->Activation.Active = true;
    Tiles().UpdateObjectTiles(*door);
    Tiles().RevealFog();
    EXPECT_FALSE(Revealed(1));
    EXPECT_FALSE(Revealed(2));
}

} // namespace
} // namespace vek
