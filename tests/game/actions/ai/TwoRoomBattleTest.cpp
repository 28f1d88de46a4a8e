// The headless battle on a ship of two rooms joined by a doorway, one with a ladder up to a shelf, and a
// cover on either side: two crew against three enemies, played to its end.
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/world/entities/Ladder.h"
#include "game/world/tilemap/RoomInfo.h"
#include "game/world/tilemap/TileCell.h"

#include "../../../support/CoverObject.h"
#include "../../../support/ScopedRow.h"
#include "BattleEndFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {
namespace {

// Cells: the crew's room on the left, the enemies' from the partition on, its shelf reached by the ladder;
// the doorway is the partition's floor-level cell.
const std::vector<std::string> kTwoRooms = {
    "################", //
    "#......#.......#", //
    "#......#..H____#", //
    "#......#..H....#", //
    "#..............#", //
    "#______________#", //
    "################",
};
// A column of cells, not of world tiles: the partition stands in world column 6, while the tiles
// given to SpawnAt and AddCover are world tiles.
constexpr int32_t kPartitionColumn = 7;
// World tiles are the cells less the first open one.
constexpr int32_t kFloorRow = 3;
// The shelf is drawn in cell row 2, so whoever stands on it is in cell row 1, which is world row
// 0. The floor row is cell row 4 in the same way.
constexpr int32_t kShelfRow = 0;

// Both tests share this ship, its sides and its covers, so a change to the drawing has to be
// carried into the tile numbers here and in the case table.
class TwoRoomBattleTest : public BattleEndFixture
{
protected:
    void SetUp() override
    {
        // The covers go into the world, so the base has to set it up first.
        BattleEndFixture::SetUp();
        AddCover(*world, {3, kFloorRow}, kSpecialTypeCover, 1.0f);
        AddCover(*world, {8, kFloorRow}, kSpecialTypeCover, -1.0f);
    }
    KnownTargetsSimulator& Minds() const { return simulator->GetActorSimulator().GetKnownTargetsSimulator(); }
    std::unique_ptr<TileMap> DrawShip() const override
    {
        std::unique_ptr<TileMap> map = GridTileMap(kTwoRooms);
        TileMapLayer& layer = *map->layers[0];
        // A cell keeps its room index from kRoomIndexShift up. OR-ing in a 1 gives room 1 only
        // where those bits are still 0, so this relies on a grid drawn as room 0.
        const uint32_t secondRoom = 1u << TileCell::kRoomIndexShift;
        for (int32_t y = 0; y < layer.height; ++y)
            for (int32_t x = kPartitionColumn; x < layer.width; ++x)
                layer.cells[size_t(x + y * layer.width)] |= secondRoom;
        // The room list has to agree with the cells: the first room shrinks to a width of 7, and
        // its copy keeps the other fields but takes x 7, index 1 and, of 16 columns, a width of 9.
        map->rooms[0].width = kPartitionColumn;
        RoomInfo room = map->rooms[0];
        room.x = kPartitionColumn;
        room.width = layer.width - kPartitionColumn;
        room.roomIndex = 1;
        map->rooms.push_back(room);
        return map;
    }
    void SpawnSides() override
    {
        for (const int32_t x : {0, 1})
            world->Party.push_back(SpawnAt("crew_gunner", {x, kFloorRow}).Id);
        // The order counts: the first test takes enemyIds[0] as the enemy on the shelf and
        // enemyIds[1] as the one on the floor.
        for (const iVector2 tile :
             {iVector2{10, kShelfRow}, iVector2{10, kFloorRow}, iVector2{12, kFloorRow}})
            enemyIds.push_back(SpawnAt("pirate_grunt", tile).Id);
    }
};

TEST_F(TwoRoomBattleTest, AnEnemyInAnotherRoomIsKnownOnlyByALineOfFireWithinRange)
{
    Actor& floorEnemy = *world->Registry.FindActor(enemyIds[1]);
    Actor& shelfEnemy = *world->Registry.FindActor(enemyIds[0]);
    Actor& crew = *world->Registry.FindActor(world->Party[0]);
    // Five tiles left of the floor enemy, through the doorway.
    constexpr float kDoorwayShot = 5 * 120.0f;
    struct Case
    {
        const char* name;
        Actor* looker;
        iVector2 crewTile;
        float range;
        // Whether the line check gives at least kLineCovered; known is whether the refresh puts
        // the crew member's id in the looker's IntegerSet. In the same room the second holds
        // without the first.
        bool inLine;
        bool known;
    };
    const Case cases[] = {
        {"another room, in line through the doorway", &floorEnemy, {5, kFloorRow}, 1800.0f, true, true},
        {"another room, in line at exactly the range", &floorEnemy, {5, kFloorRow}, kDoorwayShot, true, true},
        {"another room, in line past the range",
         &floorEnemy,
         {5, kFloorRow},
         kDoorwayShot - 1.0f,
         false,
         false},
        {"another room, behind the partition", &floorEnemy, {5, kShelfRow}, 1800.0f, false, false},
        {"the same room, under the shelf", &shelfEnemy, {12, kFloorRow}, 1800.0f, false, true},
        // 240 px across and 180 down: 300 apart, yet inside the gathering square of half-width 250.
        {"the same room, diagonally past the range", &shelfEnemy, {12, kFloorRow}, 250.0f, false, true},
    };
    ScopedRow<AIDefinition> row(kSteadyProfile, [](AIDefinition&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row.Get().maxTargetRange = c.range;
        // The middle of a 120 by 60 tile: {5, 3} gives (660, 210). The context is made after the
        // move and the new range, so it belongs to this case.
        crew.Body.SetPosition({c.crewTile.x * 120.0f + 60.0f, c.crewTile.y * 60.0f + 30.0f});
        const AIActorContext context = AIActorContext::ForActor(*simulator, *world, *c.looker);
        EXPECT_EQ(context.CheckLineOfFire(*c.looker, c.looker->GetTilePosition(), crew, c.crewTile,
                                          c.range) >= AIActorContext::kLineCovered,
                  c.inLine);
        // Two lookers serve the whole table, so an id found in an earlier case is removed before
        // the refresh is judged.
        c.looker->IntegerSet.clear();
        Minds().RefreshKnownTargets(*c.looker);
        EXPECT_EQ(c.looker->IntegerSet.count(int32_t(crew.Id)), c.known ? 1u : 0u);
    }
}

TEST_F(TwoRoomBattleTest, TwoCrewAgainstThreeEnemiesEndWithinTheFrameLimit)
{
    const TileMap& ship = *world->Registry.FindTileMap(world->PlayerShipId);
    const iVector2 crewTile = world->Registry.FindActor(world->Party[0])->GetTilePosition();
    for (const uint32_t id : enemyIds)
        ASSERT_NE(ship.GetRoomIndex(crewTile),
                  ship.GetRoomIndex(world->Registry.FindActor(id)->GetTilePosition()))
            << "the sides begin in rooms of their own";
    int32_t ladders = 0;
    // The two H cells stand one above the other and must come out as one ladder, not two.
    world->Registry.Ladders.ForEach([&](const Ladder&) { ++ladders; });
    ASSERT_EQ(ladders, 1) << "the shaft up to the shelf";
    Play();
    ExpectEndedFairly();
}

} // namespace
} // namespace vek::test
