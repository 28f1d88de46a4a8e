/*
 * Runs the entity generator on a small drawn ship and checks its stages one by one, then whole
 * Generate runs. The fixture draws a new map for each test, and every Run builds a new generator
 * over the same map, definition, requests and spawn list, so whatever a run leaves in the map or
 * the list stays until the test resets it. Stages that need the measured layout are called after
 * Setup. Where the outcome is random, the tests collect results over many rounds or check only
 * what holds for any pick.
 */
#include "game/world/generator/EntityGenerator.h"

#include "engine/foundation/math/Random.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"

#include "../../../support/LogCapture.h"
#include "../../../support/XmlText.h"
#include "../WorldFixture.h"
#include "DrawnShip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

namespace vek {
namespace {

// Two rooms joined by a door at (5, 3); candidates stand on row 3, the exit at (1, 3) in room 1.
const std::vector<std::string> kTwoRooms = {
    "############", "#....#.....#", "#....#.....#", "#....D.....#", "############",
};
// The door cell at (5, 3) carries digit 1, so it belongs to room 1. Walls carry 0, which leaves
// the default room without open cells.
const std::vector<std::string> kTwoRoomNumbers = {
    "000000000000", "011110222220", "011110222220", "011111222220", "000000000000",
};

class EntityGeneratorTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        test::WorldFixture::SetUp();
        // The test of a missing exit searches the log for this name.
        definition.name = "drawn";
        map = test::DrawnShip(kTwoRooms, kTwoRoomNumbers, {1, 3});
    }

    // Replaces the previous generator, so a reference obtained from an earlier call is dead
    // afterwards. Setup has not run yet on the one returned.
    EntityGenerator& Run()
    {
        run =
            std::make_unique<EntityGenerator>(*map, definition, requests, spawns, 1.0f, Random::GetGlobal());
        return *run;
    }
    EntityGenerator& SetUpRun()
    {
        // A failed Setup is reported but does not stop the test, because the helper has to return
        // the generator.
        EXPECT_TRUE(Run().Setup());
        return *run;
    }

    // The pointers go straight into the spawn list and become invalid as soon as it grows or is
    // cleared.
    std::vector<const SpawnEntity*> Appended(size_t from) const
    {
        std::vector<const SpawnEntity*> out;
        for (size_t i = from; i < spawns.size(); ++i)
            out.push_back(&spawns[i]);
        return out;
    }

    GeneratorDefinition definition;
    MissionSpawnRequests requests;
    std::unique_ptr<TileMap> map;
    std::vector<SpawnEntity> spawns;
    // Declared after the objects handed to its constructor, so it is destroyed before them.
    std::unique_ptr<EntityGenerator> run;
};

TEST_F(EntityGeneratorTest, SetupMeasuresTheRoomsFromTheExit)
{
    const EntityGenerator::Layout& layout = SetUpRun().GetLayout();
    ASSERT_EQ(layout.candidates.size(), 3u);
    EXPECT_TRUE(layout.candidates[0].empty());
    std::vector<iVector2> second;
    for (const auto& candidate : layout.candidates[2])
        second.push_back(candidate.tile);
    EXPECT_EQ(second, (std::vector<iVector2>{{6, 3}, {7, 3}, {8, 3}, {9, 3}, {10, 3}}));
    EXPECT_EQ(map->rooms[1].candidateCount, 4); // the door tile is no candidate
    EXPECT_EQ(map->rooms[2].candidateCount, 5);
    EXPECT_GT(map->rooms[2].averageDistance, map->rooms[1].averageDistance);
    // The room with the largest average distance from the exit comes first, and the default room,
    // which has no candidates, comes last.
    EXPECT_EQ(layout.roomOrder, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(layout.entryTiles[1].tile, iVector2(1, 3));
    EXPECT_FLOAT_EQ(layout.entryTiles[1].distance, 0.0f);
    // A room's entry is its reached tile nearest the exit: the exit tile itself for room 1, the
    // first tile behind the door for room 2.
    EXPECT_EQ(layout.entryTiles[2].tile, iVector2(6, 3));
    EXPECT_FALSE(layout.entryTiles[0].IsSet());
    // Room 2's candidates run from column 6 to 10, away from the exit, so the last one is the
    // farthest.
    EXPECT_FLOAT_EQ(layout.lastFarthest, layout.candidates[2].back().distance);
    // Rooms 1 and 2 are three rows high and four and five columns wide: 12 + 15 = 27. The door
    // cell is not counted.
    EXPECT_FLOAT_EQ(layout.totalOpenCells, 27.0f);
    EXPECT_FLOAT_EQ(layout.totalCandidates, 9.0f);
    EXPECT_FLOAT_EQ(layout.largestCount, 5.0f);
}

TEST_F(EntityGeneratorTest, CapacityComesFromThePropertyOrTheOpenCells)
{
    struct Case
    {
        int32_t property;
        int32_t openCells;
        // A property of -1 derives the capacity from the open cells, with at least 1 even for
        // none: 100 cells give 2 and 1000 give 9. A property of 0 or more is taken as it is, so 0
        // stays 0 in a room of 1000 cells.
        int32_t capacity;
    } cases[] = {{-1, 0, 1}, {-1, 12, 1}, {-1, 100, 2}, {-1, 1000, 9}, {0, 1000, 0}, {5, 12, 5}};
    for (const Case& c : cases) {
        // The map outlives the loop pass, so both values are rewritten before every Setup, which
        // reads the stored cell count instead of counting again.
        map->rooms[1].capacity = c.property;
        map->rooms[1].openCellCount = c.openCells;
        const EntityGenerator::Layout& layout = SetUpRun().GetLayout();
        EXPECT_EQ(layout.capacity[1], c.capacity) << c.property << " " << c.openCells;
        EXPECT_EQ(layout.remainingCapacity[1], c.capacity);
        EXPECT_EQ(layout.totalCapacity, layout.capacity[0] + c.capacity + layout.capacity[2]);
    }
}

// Without a standing tile reached from the exit nothing changes, not even the records that would go.
TEST_F(EntityGeneratorTest, AShipWithoutReachedStandingTilesKeepsItsRecords)
{
    definition.enemySpawn.list.Parse(
        test::ParseXml("<L><Entry Name='pirate_grunt' Min='2'/></L>").child("L"));
    definition.enemySpawn.baseUnits = 100.0f;
    // The first exit is off the map and is logged. The second is an open cell two rows above the
    // standing row, from which no standing tile is reached, and it passes without that log line.
    for (const iVector2 exit : {iVector2(-1, -1), iVector2(2, 1)}) {
        spawns = {test::StandingRecord("vent_trap", {5, 3}, 1)};
        spawns[0].descriptor.removeBlocked = true;
        map->exitTile = exit;
        test::LogCapture log;
        Run().Generate();
        ASSERT_EQ(spawns.size(), 1u);
        EXPECT_FALSE(spawns[0].disabled);
        EXPECT_EQ(log.Has({"drawn", "exit"}), exit.x < 0) << exit.x;
    }
}

TEST_F(EntityGeneratorTest, RemovalDropsFlyersInTheAirAndBlockersOnDoors)
{
    // Each flag meets a tile that trips it and one that does not: the door against its neighbour,
    // the air against the floor. The last case shows that a blocker may hang in the air.
    struct Case
    {
        iVector2 tile;
        bool removeFlying;
        bool removeBlocked;
        bool disabled;
    } cases[] = {
        {{5, 3}, false, true, true},  {{4, 3}, false, true, false}, {{2, 1}, true, false, true},
        {{2, 3}, true, false, false}, {{2, 1}, false, true, false},
    };
    for (const Case& c : cases) {
        SpawnEntity record = test::StandingRecord("vent_trap", c.tile, 1);
        record.descriptor.removeFlying = c.removeFlying;
        record.descriptor.removeBlocked = c.removeBlocked;
        spawns.push_back(record);
    }
    // Unfit records are only marked disabled and stay in the list, so record i still belongs to
    // case i.
    SetUpRun().RemoveUnfit();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(spawns[i].disabled, cases[i].disabled) << i;
}

TEST_F(EntityGeneratorTest, AttachedObjectsLeanOnTheSolidCellOfTheirRotation)
{
    // Tiles are 120 wide and 60 high. The open cells span x 120 to 360 and y 60 to 180, so x 180
    // and 300 are the middles of the two open columns and y 120 is the edge between the two rows.
    const auto box = test::GridTileMap({"####", "#..#", "#..#", "####"});
    constexpr float pi = std::numbers::pi_v<float>;
    struct Case
    {
        fpVector2 position;
        // In radians, and sorted into quadrants: 0.78 is just below pi / 4, about 0.785, and so
        // still counts as upright.
        float rotation;
        bool attached;
    } cases[] = {
        {{180, 120}, pi / 2, true},      // the wall on the left, above and below
        {{300, 120}, pi / 2, false},     // open to the left
        {{300, 120}, 3 * pi / 2, true},  // the wall on the right
        {{300, 120}, -pi / 2, true},     // the same angle, taken modulo a turn
        {{180, 120}, 3 * pi / 2, false}, // open to the right
        {{180, 120}, 0.0f, true},        // on the floor
        {{180, 120}, 0.78f, true},       // still the floor's quadrant
        {{180, 60}, 0.0f, false},        // a row above the floor
        {{180, 120}, pi, true},          // under the ceiling
        {{180, 180}, pi, false},         // a row below the ceiling
        {{180, 120}, 2 * pi + pi / 2, true},
        {{180, 30}, pi / 2, false}, // the cell itself holds a tile
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntityGenerator::IsAttached(*box, c.position, c.rotation), c.attached)
            << c.position.x << "," << c.position.y << " at " << c.rotation;
}

TEST_F(EntityGeneratorTest, SpawnRatesThinEachGroupPerRoomThenOverTheShip)
{
    struct Case
    {
        float roomRate;
        int32_t roomMax;
        int32_t globalMax;
        // Every count of surviving crates that may turn up. Three crates at rate 0.5 make 1.5,
        // which comes out as 1 or 2 at random; a maximum of -1 sets no limit, while 0 removes them
        // all.
        std::set<int> kept;
    } cases[] = {
        {0.5f, -1, -1, {1, 2}}, {1.0f, -1, 0, {0}},  {1.0f, 2, -1, {2}},
        {1.0f, -1, -1, {3}},    {0.0f, -1, -1, {0}},
    };
    for (const Case& c : cases) {
        definition.spawnRates[const_string_ref("crates")] = {c.roomRate, c.roomMax, c.globalMax, 0};
        std::set<int> seen;
        // Repeated so that both results of the random rounding get a chance to appear in the set.
        for (int round = 0; round < 24; ++round) {
            spawns.clear();
            for (int32_t x : {6, 7, 8})
                spawns.push_back(test::StandingRecord("loot_crate", {x, 3}, 2));
            spawns.push_back(test::StandingRecord("cargo_crate", {9, 3}, 2)); // no spawn group
            Run().ApplySpawnRates();
            // Only the first three records are counted, as the fourth has no spawn group and must
            // survive whatever the rates are.
            seen.insert(int(std::count_if(spawns.begin(), spawns.begin() + 3,
                                          [](const SpawnEntity& s) { return !s.disabled; })));
            EXPECT_FALSE(spawns[3].disabled);
        }
        EXPECT_EQ(seen, c.kept) << c.roomRate << " " << c.roomMax << " " << c.globalMax;
    }
}

// The first record is a random one; each further one lies farthest, summed, from those already kept.
TEST_F(EntityGeneratorTest, MaxDistanceKeepsRecordsFarApart)
{
    const std::vector<int32_t> columns = {0, 1, 2, 8, 9, 20};
    std::set<int32_t> firsts;
    for (int round = 0; round < 24; ++round) {
        spawns.clear();
        std::vector<int32_t> list;
        for (const int32_t x : columns) {
            // The list passed on holds indices into the spawn list, not columns.
            list.push_back(int32_t(spawns.size()));
            spawns.push_back(test::StandingRecord("loot_crate", {x, 0}, 1));
        }
        EntityGenerator::ApplySpawnRate(spawns, list, 3, 1, 1.0f, Random::GetGlobal());
        std::vector<int32_t> kept;
        for (size_t i = 0; i < spawns.size(); ++i)
            if (!spawns[i].disabled)
                kept.push_back(columns[i]);
        ASSERT_EQ(kept.size(), 3u);
        // Some kept column must lead the greedy choice to exactly the kept set.
        bool explained = false;
        for (const int32_t first : kept) {
            std::vector<int32_t> chosen = {first};
            while (chosen.size() < 3) {
                int32_t best = -1;
                int32_t bestSum = -1;
                for (const int32_t x : columns) {
                    if (std::find(chosen.begin(), chosen.end(), x) != chosen.end())
                        continue;
                    int32_t sum = 0;
                    for (const int32_t c : chosen)
                        sum += std::abs(x - c);
                    // The strict comparison gives ties to the earlier column. With 0 and 20
                    // chosen, every column between them sums to 20, so 1 is taken. Starting from 8
                    // the choice is 20 (12 away), then 0 (8 + 20 = 28).
                    if (sum > bestSum) {
                        bestSum = sum;
                        best = x;
                    }
                }
                chosen.push_back(best);
            }
            std::sort(chosen.begin(), chosen.end());
            if (chosen == kept) {
                explained = true;
                firsts.insert(first);
            }
        }
        EXPECT_TRUE(explained) << kept[0] << " " << kept[1] << " " << kept[2];
    }
    EXPECT_GT(firsts.size(), 1u);
}

TEST_F(EntityGeneratorTest, PlacementUsesUpGroundTilesAndRespectsTheDepth)
{
    EntityGenerator& generator = SetUpRun();
    generator.PlaceRequests({}, 0); // fresh working candidates
    // Room 1 has four standing tiles and each placement uses one up, so the fifth call below has
    // nowhere to go.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(generator.PlaceInRoom(1, "vent_trap", 0.0f, 7, 8)) << i;
    EXPECT_FALSE(generator.PlaceInRoom(1, "vent_trap", 0.0f, 0, -1));
    std::set<int32_t> columns;
    for (const SpawnEntity& spawn : spawns) {
        EXPECT_EQ(spawn.room, 1);
        EXPECT_TRUE(spawn.generated);
        EXPECT_EQ(spawn.valueA, 7);
        EXPECT_EQ(spawn.valueB, 8);
        EXPECT_EQ(spawn.descriptor.tile.y, 3);
        // Ground spawns are anchored at the bottom middle of their tile: column 3 gives x = 3 *
        // 120 + 60 = 420, and row 3 ends at y = 4 * 60 = 240.
        EXPECT_EQ(spawn.Position(), fpVector2(float(spawn.descriptor.tile.x * 120 + 60), 240.0f));
        columns.insert(spawn.descriptor.tile.x);
    }
    EXPECT_EQ(columns, (std::set<int32_t>{1, 2, 3, 4}));

    // Only the farthest candidate is deep enough.
    EXPECT_TRUE(generator.PlaceInRoom(2, "vent_trap", 0.99f, 0, -1));
    EXPECT_EQ(spawns.back().descriptor.tile, iVector2(10, 3));
    // Four shallower tiles are still free, but the depth rules them out, so the call fails instead
    // of falling back to them.
    EXPECT_FALSE(generator.PlaceInRoom(2, "vent_trap", 0.99f, 0, -1));
}

TEST_F(EntityGeneratorTest, FlyersHoverAboveTheirCandidateAndKeepIt)
{
    EntityGenerator& generator = SetUpRun();
    generator.PlaceRequests({}, 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(generator.PlaceInRoom(2, "pirate_drone", 0.0f, 0, -1)) << i;
    // Five flyers fill the row above the five candidates; the ground tiles stay for walkers.
    EXPECT_FALSE(generator.PlaceInRoom(2, "pirate_drone", 0.0f, 0, -1));
    for (const SpawnEntity& spawn : spawns) {
        EXPECT_EQ(spawn.descriptor.tile.y, 2); // a free height of 2 lifts by 1
        // Row 2 spans y 120 to 180, so a flyer is centred in its tile instead of standing on the
        // lower edge.
        EXPECT_EQ(spawn.Position().y, 150.0f);
    }
    EXPECT_TRUE(generator.PlaceInRoom(2, "pirate_grunt", 0.0f, 0, -1));
    EXPECT_EQ(spawns.back().descriptor.tile.y, 3);
}

TEST_F(EntityGeneratorTest, FitsAtTestsTheInsetBoxAndTheConflictLayers)
{
    EntityGenerator& generator = SetUpRun();
    struct Case
    {
        iVector2 tile;
        fpRect box;
        bool fits;
    } cases[] = {
        {{2, 3}, {-60, -60, 120, 60}, true},  // the tile itself, 5 px in
        {{1, 3}, {-60, -60, 120, 60}, true},  // beside the wall
        {{1, 3}, {-70, -60, 140, 60}, false}, // 5 px into the wall
        {{2, 3}, {-60, -60, 120, 70}, false}, // 5 px into the floor
        {{0, 3}, {}, true},                   // no box: no wall test
        {{0, 3}, {-60, -60, 120, 60}, false},
    };
    for (const Case& c : cases) {
        SpawnDescriptor descriptor;
        // The box is relative to the bottom middle of the tile, so {-60, -60, 120, 60} covers
        // exactly one tile. A width of 140 sticks out 10 px on each side, and the 5 px inset still
        // leaves 5 px in the wall.
        descriptor.tileAnchor = {0.5f, 1.0f};
        descriptor.collisionBox = c.box;
        EXPECT_EQ(generator.FitsAt(descriptor, c.tile), c.fits) << c.tile.x << " " << c.box.width;
    }

    generator.PlaceRequests({}, 0);
    ASSERT_TRUE(generator.PlaceInRoom(1, "pirate_drone", 0.0f, 0, -1));
    // The drone's tile is refused to another actor but open to loot, because the two occupy
    // different layers.
    const iVector2 taken = spawns.back().descriptor.tile;
    SpawnDescriptor actor;
    SpawnDescriptor::FromDefinitionName("pirate_grunt", nullptr, {}, actor);
    SpawnDescriptor loot;
    SpawnDescriptor::FromDefinitionName("loot_crate", nullptr, {}, loot);
    EXPECT_FALSE(generator.FitsAt(actor, taken));
    EXPECT_TRUE(generator.FitsAt(loot, taken));
}

TEST_F(EntityGeneratorTest, AWideSpawnKeepsOutOfCoverUnlessTheCoverFacesItsRoomsEntrance)
{
    GameObjectDefinition cover;
    cover.specialType = kSpecialTypeCover;
    GameObjectDefinition wide;
    wide.spawnWidth = 1;
    struct Case
    {
        iVector2 tile;
        bool fits;
    } cases[] = {
        {{9, 3}, true},  // the cover at 8 lies toward the entrance at column 6
        {{7, 3}, false}, // the cover at 8 lies away from it
        {{10, 3}, true}, // no cover within one tile
    };
    for (const Case& c : cases) {
        spawns = {test::StandingRecord("vent_trap", {8, 3}, 2)};
        // The sample record only supplies the position. Its definition and layer are replaced to
        // make it cover, and the pointer refers to a local that has to outlive the checks.
        spawns[0].descriptor.definition = &cover;
        spawns[0].descriptor.occupancyLayer = SpawnDescriptor::kCoverLayer;
        EntityGenerator& generator = SetUpRun();
        // Without this call the generator would not know of the cover in the spawn list.
        generator.RegisterOccupants();
        SpawnDescriptor descriptor;
        descriptor.definition = &wide;
        EXPECT_EQ(generator.FitsOnGround(descriptor, c.tile), c.fits) << c.tile.x;
    }
    SpawnDescriptor narrow;
    EXPECT_FALSE(SetUpRun().FitsOnGround(narrow, {2, 1})) << "not a reached floor tile";
}

TEST_F(EntityGeneratorTest, ARoomWithCapacityZeroGetsNoEnemies)
{
    definition.enemySpawn.list.Parse(
        test::ParseXml("<L><Entry Name='pirate_grunt' Min='3'/><Entry Name='crew_gunner'/></L>").child("L"));
    // Far more units than the rooms can hold, so that the capacity sets the limit.
    definition.enemySpawn.baseUnits = 100.0f;
    map->rooms[1].capacity = 0;
    map->rooms[2].capacity = 4;
    Run().Generate();
    int32_t grunts = 0;
    for (const SpawnEntity* spawn : Appended(0)) {
        EXPECT_EQ(spawn->room, 2);
        grunts += spawn->pEntity->definitionName == const_string_ref("pirate_grunt");
    }
    // The fourth enemy may come from either entry, so the number of grunts is 3 or 4.
    EXPECT_GE(grunts, 3);         // the minimum
    EXPECT_EQ(spawns.size(), 4u); // and the room's one unit left
}

TEST_F(EntityGeneratorTest, ForbiddenRoomsKeepOutForcedSpawnsAndPickups)
{
    definition.pickups = const_string_ref("supply_crate");
    definition.lootTier = 1.0f;
    // The numbers are valueA, the count and valueB: three gunners carrying 5 and 6.
    requests.requests = {{"crew_gunner", 5, 3, 6}};
    requests.pickupMinimums[const_string_ref("loot_crate")] = 3;
    // A value of 1 keeps out forced spawns but lets pickups in, while 2 keeps out both. The
    // gunners therefore find no room at all, and the crates only room 1.
    map->rooms[1].forbid = 1;
    map->rooms[2].forbid = 2;
    Run().Generate();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(spawns.empty());
    for (const SpawnEntity& spawn : spawns) {
        EXPECT_EQ(spawn.pEntity->definitionName, const_string_ref("loot_crate"));
        EXPECT_EQ(spawn.room, 1);
    }

    spawns.clear();
    map->rooms[1].forbid = 0;
    Run().Generate();
    int32_t gunners = 0;
    for (const SpawnEntity& spawn : spawns) {
        if (spawn.pEntity->definitionName != const_string_ref("crew_gunner"))
            continue;
        ++gunners;
        EXPECT_EQ(spawn.room, 1);
        EXPECT_EQ(spawn.valueA, 5);
        EXPECT_EQ(spawn.valueB, 6);
    }
    EXPECT_EQ(gunners, 3);
}

TEST_F(EntityGeneratorTest, ForcedSpawnsClaimUnclaimedRecordsFirst)
{
    // The unknown name stands before the trap on purpose: a trap among the results would show that
    // the requests after it were still served.
    requests.requests = {{"crew_gunner", 5, 3, 6}, {"no_such_thing", 1, 1, 1}, {"vent_trap", 1, 1, 1}};
    spawns = {test::StandingRecord("crew_gunner", {7, 3}, 2), test::StandingRecord("crew_gunner", {8, 3}, 2),
              test::StandingRecord("crew_gunner", {9, 3}, 2)};
    spawns[2].valueA = 1; // already a mission's
    Run().Generate();
    ASSERT_EQ(spawns.size(), 4u); // one new gunner; the unknown name ends the forced spawns
    // Claimed patch records are marked as generated too and take over the request's values. Two of
    // the three gunners come from the list this way, so just one is added.
    EXPECT_TRUE(spawns[0].generated && spawns[1].generated);
    EXPECT_EQ(spawns[0].valueA, 5);
    EXPECT_EQ(spawns[2].valueB, -1);
    EXPECT_EQ(spawns[3].pEntity->definitionName, const_string_ref("crew_gunner"));
    EXPECT_EQ(spawns[3].valueB, 6);
}

TEST_F(EntityGeneratorTest, ActorsFaceTheEntranceByTheirMode)
{
    GameObjectDefinition front;
    front.directTowardEntrance = 1;
    GameObjectDefinition back;
    back.directTowardEntrance = 2;
    GameObjectDefinition none;
    // A scale of -1 faces left and 1 faces right. On the entrance tile itself the first mode gives
    // 1 and the second -1.
    struct Case
    {
        const GameObjectDefinition* definition;
        iVector2 tile;
        float scale;
    } cases[] = {
        {&front, {8, 3}, -1.0f}, // the entrance at column 6 lies left
        {&front, {6, 3}, 1.0f},  {&back, {8, 3}, 1.0f}, {&back, {6, 3}, -1.0f}, {&none, {8, 3}, 0.5f},
    };
    for (const Case& c : cases) {
        SpawnEntity record = test::StandingRecord("vent_trap", c.tile, 2);
        record.descriptor.definition = c.definition;
        // A value that neither mode writes, so an actor without a mode can be seen to keep its
        // scale.
        record.scale.x = 0.5f;
        spawns.push_back(record);
    }
    SetUpRun().FaceEntrance();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(spawns[i].scale.x, cases[i].scale) << i;
}

// Patch actors with a spawn cost wait for a preplaced pick of the room pass; free ones just hold their tile.
TEST_F(EntityGeneratorTest, PreplacedActorsStayOnlyWhenTheRoomPassPicksThem)
{
    definition.enemySpawn.list.Parse(
        test::ParseXml("<L><Entry Name='pirate_grunt' Preplaced='1' Priority='3'/></L>").child("L"));
    definition.enemySpawn.baseUnits = 100.0f;
    // Capacity 5 has room for both grunts and capacity 1 for one. The list still has three records
    // each time, so spare capacity is not filled with new grunts.
    for (const int32_t capacity : {5, 1}) {
        map->rooms[2].capacity = capacity;
        spawns = {test::StandingRecord("pirate_grunt", {7, 3}, 2),
                  test::StandingRecord("crew_gunner", {8, 3}, 2),
                  test::StandingRecord("pirate_grunt", {9, 3}, 2)};
        Run().Generate();
        ASSERT_EQ(spawns.size(), 3u) << capacity;
        EXPECT_FALSE(spawns[1].disabled);
        EXPECT_EQ(int(!spawns[0].disabled) + int(!spawns[2].disabled), std::min(capacity, 2)) << capacity;
        EXPECT_FALSE(spawns[0].generated || spawns[2].generated);
        SpawnDescriptor actor;
        SpawnDescriptor::FromDefinitionName("pirate_grunt", nullptr, {}, actor);
        // The free gunner at column 8 was never up for picking, yet its tile counts as taken for
        // other actors.
        EXPECT_FALSE(run->FitsAt(actor, {8, 3}));
    }
}

TEST_F(EntityGeneratorTest, BonusEnemiesComeOnTopOfTheRoomsCapacity)
{
    definition.bonusSpawn.list.Parse(test::ParseXml("<L><Entry Name='crew_gunner'/></L>").child("L"));
    definition.bonusSpawn.baseUnits = 1.0f;
    // Bonus enemies may exceed a capacity of 1, but a capacity of 0 shuts them out as well.
    map->rooms[1].capacity = 0;
    map->rooms[2].capacity = 1;
    Run().Generate();
    // Free gunners: up to ten per room of any capacity, as many as the room has tiles.
    EXPECT_EQ(spawns.size(), 5u);
    for (const SpawnEntity& spawn : spawns)
        EXPECT_EQ(spawn.room, 2);
}

// The default tier of -1 has no logarithm: only the mission's minimum is placed.
TEST_F(EntityGeneratorTest, PickupsWithoutAUsableTierComeOnlyFromTheMinimum)
{
    definition.pickups = const_string_ref("supply_crate");
    // With a minimum of 0 the pickup list is set and still yields nothing.
    for (const int32_t minimum : {0, 2}) {
        spawns.clear();
        requests.pickupMinimums[const_string_ref("loot_crate")] = minimum;
        Run().Generate();
        EXPECT_EQ(spawns.size(), size_t(minimum));
    }
}

} // namespace
} // namespace vek
