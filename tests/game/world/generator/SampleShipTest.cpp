/*
 * Builds a raid ship from a seed, rooms first and entities after, and checks the records that the
 * entity stage adds to the spawn list. Build fills a Ship in stages that rest on each other: the
 * level generator lays out rooms and records, the graph is built over the foreground layer, the
 * exit tile is set, and the entity generator then runs on the result. The list's length, taken
 * between the two generators, separates their records. A second generator kept in the Ship exposes
 * the layout that the first test compares with.
 */
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/world/generator/EntityGenerator.h"
#include "game/world/generator/LevelGenerator.h"

#include "../../../support/BoardingTile.h"
#include "../../../support/TestGraph.h"
#include "../../definitions/SampleBundle.h"
#include "../WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace vek {
namespace {

// The sample boarding encounter's ship as the ship setup builds it: the rooms and their records, the graph
// (the test builder standing in for the battle's), then the entities.
class SampleShip : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        test::WorldFixture::SetUp();
        tilesets["Tilesets/drifter.xml"] = std::make_shared<Tileset>("Tilesets/drifter.xml");
        encounter = EncounterDefinition::GetTable().Find("pirate_raid");
        // A fatal failure here keeps the test body from running, so Build can use the encounter
        // unchecked.
        ASSERT_NE(encounter, nullptr);
    }

    struct Ship
    {
        TileMap map{Random::GetGlobal()};
        std::vector<SpawnEntity> spawns;
        size_t collected = 0; // records the level generator made
        std::unique_ptr<EntityGenerator> run;
    };

    void Build(uint32_t seed, Ship& ship)
    {
        // Reseeding on each call keeps the draws of ships built earlier in the same test from
        // shifting this one.
        Random::InitGlobal(seed);
        LevelGenerator(tilesets).Generate(ship.map, encounter->generator, ship.spawns, Random::GetGlobal());
        ship.map.InitGraph();
        test::TestGraphBuilder(*ship.map.layers.at(size_t(ship.map.foregroundLayerIndex)),
                               ship.map.GetGraph())
            .Build(false);
        ship.map.exitTile = test::BoardingTile(ship.map);
        // Has to be read before EntityGenerator::Generate appends to the list: records from this
        // index on are the ones it added.
        ship.collected = ship.spawns.size();
        persistent->Difficulty = "Veteran"; // more enemies
        EntityGenerator::Generate(*world, ship.map, encounter->generator, requests, ship.spawns,
                                  Random::GetGlobal());
        // Setup draws nothing and measures the same rooms again, for the checks.
        ship.run = std::make_unique<EntityGenerator>(ship.map, encounter->generator, requests, ship.spawns,
                                                     1.0f, Random::GetGlobal());
        ASSERT_TRUE(ship.run->Setup());
    }

    // What the generator decided, comparable between runs.
    static std::vector<std::tuple<std::string, int32_t, int32_t, bool>> Decisions(const Ship& ship)
    {
        std::vector<std::tuple<std::string, int32_t, int32_t, bool>> out;
        // A record without an entity keeps its place with an empty name, so a change in count or
        // order also makes two lists differ.
        for (const SpawnEntity& spawn : ship.spawns)
            out.emplace_back(spawn.pEntity ? spawn.pEntity->definitionName.str() : "",
                             spawn.descriptor.tile.x, spawn.descriptor.tile.y, spawn.disabled);
        return out;
    }

    test::SampleBundle bundle; // other suites of this program point the files elsewhere
    std::shared_ptr<EncounterDefinition> encounter;
    LevelGenerator::TilesetMap tilesets;
    MissionSpawnRequests requests;
};

TEST_F(SampleShip, AppendedRecordsStandOnReachedCandidatesApart)
{
    requests.requests = {{"crew_gunner", 3, 1, 4}};
    for (const uint32_t seed : {1u, 7u, 42u, 1234u}) {
        Ship ship;
        Build(seed, ship);
        const EntityGenerator::Layout& layout = ship.run->GetLayout();
        // Without an appended record the loop below would check nothing and the test would pass
        // emptily.
        ASSERT_GT(ship.spawns.size(), ship.collected) << seed;
        for (size_t i = ship.collected; i < ship.spawns.size(); ++i) {
            const SpawnEntity& spawn = ship.spawns[i];
            const iVector2 tile = spawn.descriptor.tile;
            // A negative room would turn into a huge index in the cast below.
            ASSERT_GE(spawn.room, 0);
            const auto& candidates = layout.candidates.at(size_t(spawn.room));
            const bool flying = spawn.descriptor.definition && spawn.descriptor.definition->isFlying;
            // A walker must be exactly on a candidate tile. A flyer only needs one in its column
            // with a larger y: with a candidate at 36,35 it may be at 36,33, but not at 36,35
            // itself.
            const bool standing = std::any_of(candidates.begin(), candidates.end(), [&](const auto& c) {
                return c.tile.x == tile.x && (flying ? c.tile.y > tile.y : c.tile.y == tile.y);
            });
            EXPECT_TRUE(standing) << seed << ": " << spawn.pEntity->definitionName.str() << " at " << tile.x
                                  << "," << tile.y;
            EXPECT_TRUE(flying || !ship.map.doorTiles.contains(tile)) << seed;
            EXPECT_TRUE(spawn.generated);
            // Compares each pair of appended records once. Sharing a tile is allowed as long as
            // neither record's conflict mask holds the other's occupancy layer; the masks need not
            // be symmetric, hence both directions.
            for (size_t j = ship.collected; j < i; ++j) {
                const SpawnDescriptor& other = ship.spawns[j].descriptor;
                if (other.tile != tile)
                    continue;
                EXPECT_EQ(other.occupancyLayer & spawn.descriptor.conflictMask, 0)
                    << seed << " " << i << " " << j;
                EXPECT_EQ(spawn.descriptor.occupancyLayer & other.conflictMask, 0)
                    << seed << " " << i << " " << j;
            }
        }
    }
}

TEST_F(SampleShip, OneSeedGivesOneList)
{
    Ship first;
    Build(7, first);
    Ship again;
    Build(7, again);
    Ship other;
    Build(8, other);
    EXPECT_EQ(Decisions(first), Decisions(again));
    // Guards against a generator that ignores its seed, which the equality above would not notice.
    EXPECT_NE(Decisions(first), Decisions(other));
}

} // namespace
} // namespace vek
