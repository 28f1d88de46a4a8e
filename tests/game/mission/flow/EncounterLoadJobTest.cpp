/*
 * Checks that generating an encounter's ship depends on its seed alone, that a cancelled run
 * yields nothing and that an exception comes back as error text. Most tests call the static
 * generation directly and compare results as lists of text lines; the last one goes through a job
 * object and its callback.
 */
#include "game/mission/flow/EncounterLoadJob.h"

#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/world/levels/PatchsetCache.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/BattleFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vek {
namespace {

class EncounterLoadJobTest : public test::BattleFixture
{
protected:
    EncounterLoadJob::Result Generate(uint32_t seed) const
    {
        EncounterLoadJob::Result result;
        // The last argument is asked whether to cancel; answering false lets the generation run to
        // its end.
        EncounterLoadJob::Generate(world->Tilesets, *EncounterDefinition::GetTable().Find("scout_wreck"),
                                   seed, result, [] { return false; });
        return result;
    }
    // The size comes first, then one line for each spawn in order, so a moved, missing or
    // reordered spawn makes two lists differ.
    static std::vector<std::string> Describe(const EncounterLoadJob::Result& result)
    {
        std::vector<std::string> lines;
        const TileMapLayer* layer = result.map->GetForegroundLayer();
        lines.push_back(std::to_string(layer->width) + "x" + std::to_string(layer->height));
        for (const SpawnEntity& spawn : result.spawns) {
            // Such a spawn has no definition to take a name from, so a fixed word keeps its place
            // in the order.
            if (!spawn.pEntity) {
                lines.push_back("shape");
                continue;
            }
            const fpVector2 at = spawn.Position();
            lines.push_back(spawn.pEntity->definitionName.str() + "@" + std::to_string(at.x) + "," +
                            std::to_string(at.y));
        }
        return lines;
    }
};

// The generation owns its generator and reads the cache behind its lock: clears and draws of the global
// generator on another thread change nothing of the ship.
TEST_F(EncounterLoadJobTest, HammeredCacheClearsAndGlobalDrawsGiveTheQuietLoadsShip)
{
    ClearPatchsetCache();
    const std::vector<std::string> quiet = Describe(Generate(1234));
    // More than the size line is needed, or the comparison would say nothing about spawns.
    ASSERT_GT(quiet.size(), 1u);

    ClearPatchsetCache();
    std::atomic<bool> stop = false;
    std::thread hammer([&stop] {
        while (!stop) {
            ClearPatchsetCache();
            Random::GetGlobal().NextUInt32();
        }
    });
    EncounterLoadJob::Result loud;
    std::thread load([&] { loud = Generate(1234); });
    load.join();
    // Set only after the load has been joined, so the hammering lasts through the whole
    // generation.
    stop = true;
    hammer.join();
    EXPECT_EQ(Describe(loud), quiet);
}

TEST_F(EncounterLoadJobTest, ACancelledGenerationHandsBackNoMap)
{
    EncounterLoadJob::Result result;
    EncounterLoadJob::Generate(world->Tilesets, *EncounterDefinition::GetTable().Find("scout_wreck"), 1,
                               result, [] { return true; });
    EXPECT_EQ(result.map, nullptr);
    EXPECT_TRUE(result.spawns.empty());
}

TEST_F(EncounterLoadJobTest, WithoutQueuesTheJobRunsAtOnceAndAThrowIsHandedBackAsItsError)
{
    // A copy is broken here, so the table's definition stays usable for other tests.
    auto broken = std::make_shared<EncounterDefinition>(*EncounterDefinition::GetTable().Find("scout_wreck"));
    broken->generator.hullType = const_string_ref("no_such_hull");
    EncounterLoadJob job(world->Tilesets, broken, 5);
    int calls = 0;
    std::string error;
    job.Start([&](EncounterLoadJob::Result& result) {
        ++calls;
        error = result.error;
        EXPECT_EQ(result.map, nullptr);
    });
    // Without queues the callback has run before Start returns, so no waiting is needed.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace vek
