// One battle frame of the simulator owner: 8 actors aboard a ship of 14 by 6 tiles, 600 frames of 1/60 s
// per run. The yardstick is one Box2D step of the same world's bodies, so the frame reads as a number of
// physics steps; a frame should stay under 2 ms of CPU.
#include "../tests/support/GridTileMap.h"
#include "BenchBattle.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/entities/MissionSpawnRequests.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <string>
#include <vector>

namespace {

constexpr int kFrames = 600;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kActors = 8;

// The ship: a shell of wall round two decks of floor, 14 tiles wide and 6 high.
const std::vector<std::string> kShip = {
    "##############", "#............#", "#____________#",
    "#............#", "#____________#", "##############",
};

// The battle with the actors spread over the lower deck.
struct Battle : vek::bench::BenchBattle
{
    Battle()
    {
        vek::EntitySimulator& entities = simulator.GetEntitySimulator();
        const vek::GeneratorDefinition generator("ship", "", "", "", true);
        entities.SpawnShip(vek::test::GridTileMap(kShip), {}, generator, vek::MissionSpawnRequests(), true,
                           0.0f);
        for (int i = 0; i < kActors; ++i)
            entities.SpawnActor("ava", vek::fpVector2(180.0f + 120.0f * float(i), 210.0f), true);
    }
};

void BattleFrames(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    Battle battle;
    double time = 0.0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            time += kFrameTime;
            battle.simulator.Update(vek::UpdateInfo{kFrameTime, time, false});
        }
    }
    // Seconds per frame.
    state.counters["per_frame"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BattleFrames)->Unit(benchmark::kMillisecond);

// The yardstick: one step of the bodies that the battle above holds.
void Box2DStepOfTheSameBodies(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    Battle battle;
    b2World& physics = battle.world.Physics.GetBox2DWorld();
    for (auto _ : state)
        physics.Step(kFrameTime, 8, 3);
    state.counters["bodies"] = double(physics.GetBodyCount());
}
BENCHMARK(Box2DStepOfTheSameBodies)->Unit(benchmark::kMicrosecond);

} // namespace
