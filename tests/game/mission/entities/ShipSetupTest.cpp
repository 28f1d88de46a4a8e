/*
 * Spawns ships from named patches or an encounter's generator and checks what stands ready when
 * the call returns: the ship's place, markers, ladder, door, rooms and navigation graph. Two tile
 * frames run through the tests. Layers and `GetCell` take the map's own tiles, while crew
 * positions, entities and `GetCellAt` use world tiles; adding the map's tile position leads from
 * the first to the second. A tile is 120 by 60 pixels.
 */
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/ships/NodeKind.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/world/entities/Door.h"
#include "game/world/entities/Ladder.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/BattleFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

class ShipSetupTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        // Connected before the first ship is spawned, so that `built` gathers the id of each map
        // that reports itself built. The handle is a member and so lasts as long as the test.
        m_built = world->TileMapBuilt.Connect([this](TileMap& map) { built.push_back(map.Id); });
    }

    // A docking time of 0 lays the ship at its docked place at once, a longer one starts it at the
    // away place. A patch that does not exist ends in an exception and not in a null pointer.
    TileMap* Spawn(const char* patchset, const char* patch, bool playerShip, float dockingTime)
    {
        const GeneratorDefinition generator("ship", patchset, patch, "hull_player", true);
        return Entities().SpawnShip(generator, MissionSpawnRequests(), playerShip, dockingTime);
    }

    std::vector<uint32_t> built;

private:
    Event<TileMap&>::ConnectionHandle m_built;
};

// The player's ship docks from the left with its exit tile at world tile (0, 0), any other ship at its
// right with its exit tile at (1, 0); the away place lies 8000 pixels out, and at least 1000 beyond the view.
TEST_F(ShipSetupTest, AShipDocksAtItsSideWithItsExitAtTheDockingEdge)
{
    // How the places come about: the player's cutter must bring its exit tile (11, 5) to (0, 0),
    // so it docks at -11 * 120 = -1320 and -5 * 60 = -300, and 8000 further left is -9320. As
    // another ship its exit goes to (1, 0), so it docks at -10 * 120 = -1200 and starts at 6800.
    struct Case
    {
        const char* name;
        const char* patchset;
        const char* patch;
        bool playerShip;
        fpRect view;
        iVector2 exit;
        fpVector2 docked;
        float awayX;
    };
    // The cutter's exit marker stands on tile (11, 5), the sample ship's on (15, 4); widths 13 and 19 tiles.
    const std::vector<Case> cases = {
        {"cutter as the player's",
         "player_ships",
         "cutter",
         true,
         {},
         {11, 5},
         {-1320.0f, -300.0f},
         -9320.0f},
        {"cutter far from a view on the left",
         "player_ships",
         "cutter",
         true,
         {-9000.0f, 0.0f, 1920.0f, 1080.0f},
         {11, 5},
         {-1320.0f, -300.0f},
         -9000.0f - 1000.0f - 13 * 120.0f},
        {"cutter as another ship",
         "player_ships",
         "cutter",
         false,
         {},
         {11, 5},
         {-1200.0f, -300.0f},
         6800.0f},
        {"sample ship as another",
         "ships/sample_ship",
         "whole_ship",
         false,
         {},
         {15, 4},
         {-1680.0f, -240.0f},
         6320.0f},
        {"sample ship beyond a wide view",
         "ships/sample_ship",
         "whole_ship",
         false,
         {0.0f, 0.0f, 9000.0f, 1080.0f},
         {15, 4},
         {-1680.0f, -240.0f},
         10000.0f},
        {"sample ship as the player's",
         "ships/sample_ship",
         "whole_ship",
         true,
         {},
         {15, 4},
         {-1800.0f, -240.0f},
         -9800.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view counts only where 8000 pixels are too few. With its left edge at -9000, the
        // cutter's right edge must reach no further than -10000, which puts its origin a ship's
        // width beyond, at -11560. On the other side the ship's left edge faces the view, so a
        // view ending at 9000 gives 10000 with no width added.
        world->ViewRect = c.view;
        TileMap* map = Spawn(c.patchset, c.patch, c.playerShip, 0.0f);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->exitTile, c.exit) << "map tiles";
        EXPECT_EQ(map->dockedPosition, c.docked);
        EXPECT_EQ(map->Body.GetPosition(), c.docked) << "the ship lies at its docked place";
        EXPECT_EQ(map->startPosition.x, c.awayX);
        // The player's ship starts level with its docked place; another ship may start up to 200
        // pixels above or below it, so the check allows a range.
        EXPECT_NEAR(map->startPosition.y, c.docked.y, c.playerShip ? 0.0f : 200.0f);
        EXPECT_EQ(map->GetTilePosition() + map->exitTile, c.playerShip ? iVector2(0, 0) : iVector2(1, 0));
        EXPECT_EQ(map->dockSide, c.playerShip ? iVector2(0, 0) : iVector2(1, 0));
        EXPECT_EQ(map->dockingState, DockingState::Docked);
        EXPECT_EQ(map->currentPosition, c.docked);
        EXPECT_EQ(world->PlayerShipId == map->Id, c.playerShip);
        // The ship must be gone before the next row spawns its own. The player's id is put back to
        // 0 by hand, so a row for another ship starts without one.
        Entities().RemoveEntity(*map, true);
        Entities().FlushPendingRemovals();
        world->PlayerShipId = 0;
    }
}

TEST_F(ShipSetupTest, ADockingTimeStartsTheShipAwayAndNoFogMaskFollowsTheGenerator)
{
    TileMap& player = *Spawn("player_ships", "cutter", true, 2.5f);
    EXPECT_EQ(player.dockingState, DockingState::DockingIn);
    // No frame has run, so the time left still equals the whole duration.
    EXPECT_EQ(player.dockingTimeLeft, 2.5f);
    EXPECT_EQ(player.dockingDuration, 2.5f);
    EXPECT_EQ(player.currentPosition, player.startPosition);
    EXPECT_EQ(player.noFogExclusionMask, 0x06030000u & ~TileCell::kInactiveObject) << "the generator's flag";
    EXPECT_EQ(player.hull, HullDefinition::Find("hull_player"));
}

// The cutter: two decks, a ladder of four tiles in column 10 from the upper deck's standing row through its
// floor, three crew positions and a player start.
TEST_F(ShipSetupTest, TheCutterComesAboardWithItsLadderMarkersAndNodes)
{
    TileMap& map = *Spawn("player_ships", "cutter", true, 0.0f);
    EXPECT_EQ(built, std::vector<uint32_t>{map.Id});
    // The exit tile (11, 5) lies at world (0, 0), so the origin is its negative. Added to a map
    // tile it gives the world tile: the crew position at (3, 2) is expected at (-8, -3).
    const iVector2 origin = map.GetTilePosition();
    EXPECT_EQ(origin, iVector2(-11, -5));
    EXPECT_EQ(map.playerStart, fpVector2(240.0f - 1320.0f, 330.0f - 300.0f)) << "world pixels";

    ASSERT_EQ(world->Registry.Ladders.Size(), 1u);
    const Ladder* ladder = nullptr;
    world->Registry.Ladders.ForEach([&](const Ladder& each) { ladder = &each; });
    EXPECT_EQ(ladder->GetTileRect(), iRect(origin.x + 10, origin.y + 2, 1, 4));
    EXPECT_EQ(ladder->ParentMapId, int32_t(map.Id));
    EXPECT_EQ(ladder->SourceId, int32_t(map.Id));
    const TileMapLayer& layer = *map.GetForegroundLayer();
    // These are the map's own rows, the four that the ladder's world rectangle covers. Spawning
    // the entity clears the tile index but must leave the ladder bit in the cell.
    for (int32_t y = 2; y <= 5; ++y) {
        const uint32_t word = layer.GetCellWord(iVector2(10, y));
        EXPECT_NE(word & TileCell::kLadder, 0u) << y;
        EXPECT_EQ(word & TileCell::kTileIndexMask, 0u)
            << "its tile index went with the ladder entity, row " << y;
    }

    ASSERT_EQ(map.crewPositions.size(), 3u);
    EXPECT_EQ(map.crewPositions[0].tile, origin + iVector2(3, 2));
    EXPECT_EQ(map.crewPositions[0].priority, 2);
    EXPECT_EQ(map.crewPositions[1].priority, 1);
    EXPECT_EQ(map.crewPositions[2].crewName, "bosun");

    EXPECT_EQ(map.GetGraph().GetWidth(), layer.width);
    EXPECT_EQ(map.GetGraph().GetHeight(), layer.height);
    // One cell seen in both frames: map tile (4, 5) is world tile (-7, 0).
    const GraphNode* node = map.GetCellAt(origin + iVector2(4, 5));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->owner, &map);
    EXPECT_EQ(node->localTile, iVector2(4, 5));
    EXPECT_EQ(node->worldTile, origin + iVector2(4, 5));
    EXPECT_EQ(world->Registry.Size(), 3u)
        << "the ship, its ladder and its console; the markers are the ship's";
}

// The cutter's ladder joins its decks: its top is a place to stand on the upper deck, which one walks across,
// and one climb leads from there to the lower deck's place at its foot and back.
TEST_F(ShipSetupTest, TheCuttersLadderJoinsItsTwoDecks)
{
    TileMap& map = *Spawn("player_ships", "cutter", true, 0.0f);
    const auto at = [&](int32_t x, int32_t y) -> const GraphNode& { return *map.GetCell(iVector2(x, y)); };
    // An edge has a direction and is matched by the address of its target node, so a way there and
    // back needs two rows in the table below.
    const auto hasEdge = [&](iVector2 from, iVector2 to, GraphEdgeKind kind) {
        for (const GraphEdge& edge : at(from.x, from.y).edges)
            if (edge.to == &at(to.x, to.y) && edge.kind == kind)
                return true;
        return false;
    };
    EXPECT_EQ(at(10, 2).kindBits, NodeKind::kFloor) << "the top stands over the shaft";
    EXPECT_TRUE(at(10, 2).ladder);
    EXPECT_TRUE(at(10, 5).ladder);
    struct Case
    {
        iVector2 from;
        iVector2 to;
        GraphEdgeKind kind;
    };
    // The climb is a single edge over three rows, from (10, 2) to (10, 5), with another one back.
    // The walk edges on both sides of column 10 show that the shaft does not cut the upper deck in
    // two.
    const Case cases[] = {
        {{9, 2}, {10, 2}, GraphEdgeKind::Walk},    {{10, 2}, {11, 2}, GraphEdgeKind::Walk},
        {{11, 2}, {10, 2}, GraphEdgeKind::Walk},   {{10, 2}, {10, 5}, GraphEdgeKind::Ladder},
        {{10, 5}, {10, 2}, GraphEdgeKind::Ladder}, {{9, 5}, {10, 5}, GraphEdgeKind::Walk},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(hasEdge(c.from, c.to, c.kind))
            << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
}

// A player taps the console where its prompt stands, over its place, and the camera stands at any fraction
// of a pixel: the points round its place must all name it, so the place may not be a tile's side edge.
TEST_F(ShipSetupTest, TapsRoundTheCuttersConsoleNameTheConsole)
{
    TileMap& map = *Spawn("player_ships", "cutter", true, 0.0f);
    const GameObject* console = nullptr;
    world->Registry.GameObjects.ForEach([&](const GameObject& object) {
        if (object.Definition && object.Definition->GetName().view() == "map_console")
            console = &object;
    });
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->GetTilePosition(), map.GetTilePosition() + iVector2(9, 5));
    const fpVector2 place = console->Body.GetPosition();
    // The offsets of 0.1 are there to catch a place on a column border, where they would fall into
    // two different columns. Upwards the taps stay within 55 pixels, less than one row of 60.
    for (const float dx : {-30.0f, -0.1f, 0.0f, 0.1f, 30.0f})
        for (const float dy : {-1.0f, -30.0f, -55.0f}) {
            const fpVector2 tap = place + fpVector2(dx, dy);
            // The cutter lies at negative world columns, where a plain cast would round towards
            // zero: an x of -180 gives -1.5, which must become column -2 and not -1.
            const iVector2 tapped(int32_t(std::floor(tap.x / 120.0f)), int32_t(std::floor(tap.y / 60.0f)));
            EXPECT_EQ(simulator->GetActorSimulator().FindBestInteractable(tapped, 0, 7), console)
                << "a tap " << dx << ", " << dy << " from its place";
        }
}

// The sample ship holds a door between its two rooms; it takes its place aboard.
TEST_F(ShipSetupTest, TheSampleShipSpawnsItsDoorAboard)
{
    TileMap& map = *Spawn("ships/sample_ship", "whole_ship", false, 0.0f);
    std::vector<const Door*> doors;
    // Doors are registered among the game objects, so the cast is what picks them out.
    world->Registry.GameObjects.ForEach([&](const GameObject& object) {
        if (const auto* door = dynamic_cast<const Door*>(&object))
            doors.push_back(door);
    });
    ASSERT_EQ(doors.size(), 1u);
    const Door& door = *doors[0];
    EXPECT_EQ(door.ParentMapId, int32_t(map.Id));
    // 1140 is the middle of map column 9, 9 * 120 + 60, and -1680 is this ship's docked x, which
    // makes -540 in the world.
    EXPECT_EQ(door.Body.GetPosition().x, 1140.0f - 1680.0f);
    EXPECT_EQ(door.SpawnTile, iVector2(9, 5) + map.GetTilePosition());
    EXPECT_TRUE(door.Activation.Enabled);
    EXPECT_EQ(map.crewPositions.size(), 1u);
    EXPECT_EQ(map.rooms.size(), 3u);
}

// The sample raid's generated ship opens its airlock to the ship docking at its left: its rooms stay inside
// the hull, every room's floor is a place to stand and walk from, and the cells round the hull stay outside.
TEST_F(ShipSetupTest, TheGeneratedRaidShipKeepsItsRoomsInsideTheHull)
{
    const auto raid = EncounterDefinition::GetTable().Find("pirate_raid");
    ASSERT_NE(raid, nullptr);
    TileMap* spawned = Entities().SpawnShip(raid->generator, MissionSpawnRequests(), false, 0.0f);
    ASSERT_NE(spawned, nullptr);
    TileMap& map = *spawned;
    const TileMapLayer& layer = *map.GetForegroundLayer();
    const iVector2 origin = map.GetTilePosition();
    std::set<uint32_t> roomsStoodIn;
    size_t outside = 0;
    for (int32_t y = 0; y < layer.height; ++y) {
        for (int32_t x = 0; x < layer.width; ++x) {
            const uint32_t word = layer.GetCellWord(iVector2(x, y));
            const uint32_t room = TileCell::RoomIndexOf(word);
            const bool exterior = (word & TileCell::kOutsideHull) != 0;
            outside += exterior ? 1 : 0;
            // Room index 0 marks cells that belong to no room of their own, so they may lie inside
            // or outside the hull.
            if (room != 0)
                EXPECT_FALSE(exterior) << "room " << room << " at " << x << "," << y;
            // A border cell must be outside unless it blocks the outside itself.
            const bool border = x == 0 || y == 0 || x + 1 == layer.width || y + 1 == layer.height;
            if (border && (word & TileCell::kBlocksOutside) == 0)
                EXPECT_TRUE(exterior) << "border " << x << "," << y;
            const uint32_t below = layer.GetCellWord(iVector2(x, y + 1));
            // Floor here means an open cell with a solid one below it, inside the map. Slopes are
            // left out, so the checks that follow speak for flat floor alone.
            const bool onFloor = (word & TileCell::kSolid) == 0 && y + 1 < layer.height &&
                                 (below & TileCell::kSolid) != 0 && (below & TileCell::kSlopeMask) == 0;
            if (room == 0 || !onFloor)
                continue;
            const GraphNode* node = map.GetCellAt(origin + iVector2(x, y));
            ASSERT_NE(node, nullptr);
            EXPECT_TRUE(NodeKind::IsStanding(node->kindBits)) << "room " << room << " at " << x << "," << y;
            // Being a place to stand is not enough: a node without edges could not be left again.
            EXPECT_FALSE(node->edges.empty()) << "room " << room << " at " << x << "," << y;
            roomsStoodIn.insert(room);
        }
    }
    // The set counts a room once however many floor cells it has, and the default room was skipped
    // above, hence the one less. A room without a floor cell that passed the checks would leave
    // the count short.
    EXPECT_EQ(roomsStoodIn.size(), map.rooms.size() - 1) << "every room but the default one";
    // The top and bottom rows hold at most two widths of cells, so more than that means the
    // outside also reaches beyond those two rows.
    EXPECT_GT(outside, size_t(layer.width) * 2) << "the outside keeps the cells round the hull";
}

TEST_F(ShipSetupTest, AShipThatCannotBeBuiltJoinsNothing)
{
    // The failure has to come before the ship is registered, becomes the player's or is reported
    // built; otherwise the world would keep a half-made ship.
    EXPECT_THROW(Spawn("player_ships", "no_such_patch", true, 0.0f), CheckReleaseError);
    EXPECT_EQ(world->Registry.Size(), 0u);
    EXPECT_EQ(world->PlayerShipId, 0u);
    EXPECT_TRUE(built.empty());
}

} // namespace
} // namespace vek
