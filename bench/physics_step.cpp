// The battle's physics step: 300 frames of 1/60 s over the 85 x 43 deck ship with its hull chains and
// 300 pieces of debris settling on its decks, beside bare Box2D steps (s, 6, 2) of the same world, as many
// as the frames make up. The step should cost at most 1.15 times the bare steps.
#include "../tests/support/GridTileMap.h"
#include "BenchBattle.h"
#include "DeckShip.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/physics/FixedStepClock.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/entities/MissionSpawnRequests.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kFrames = 300;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kDebris = 300;

// The ship and its debris dropped over the decks, two rows above each floor, clear of the bulkheads.
struct DebrisBattle : vek::bench::BenchBattle
{
    DebrisBattle()
    {
        vek::EntitySimulator& entities = simulator.GetEntitySimulator();
        const vek::GeneratorDefinition generator("ship", "", "", "", true);
        entities.SpawnShip(vek::test::GridTileMap(vek::bench::DeckShipRows()), {}, generator,
                           vek::MissionSpawnRequests(), true, 0.0f);
        const int decks = vek::bench::kDeckShipHeight / 3;
        for (int i = 0; i < kDebris; ++i) {
            const int deck = i % decks;
            int column = 1 + (i * 7) % (vek::bench::kDeckShipWidth - 2);
            if (column % 12 == 0)
                ++column;
            const vek::fpVector2 position(float(column) * 120.0f + 60.0f,
                                          float(deck * 3 + 1) * 60.0f + 30.0f);
            entities.SpawnPhysicalObject("debris_plate", position, true);
        }
    }
};

void PhysicsStepFrames(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<DebrisBattle>();
        vek::PhysicsSimulator& physics = battle->simulator.GetPhysicsSimulator();
        double time = 0.0;
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) {
            time += kFrameTime;
            physics.Step(vek::UpdateInfo{kFrameTime, time, false});
        }
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(PhysicsStepFrames)->Unit(benchmark::kMillisecond);

// The yardstick: the Box2D steps alone that those frames make up, on the same world.
void BareBox2DSteps(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    const int steps = int(std::floor(float(kFrames) * kFrameTime / vek::FixedStepClock::kStep));
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<DebrisBattle>();
        b2World& world = battle->world.Physics.GetBox2DWorld();
        state.ResumeTiming();
        for (int step = 0; step < steps; ++step)
            world.Step(vek::FixedStepClock::kStep, vek::PhysicsSimulator::kVelocityIterations,
                       vek::PhysicsSimulator::kPositionIterations);
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = double(steps);
}
BENCHMARK(BareBox2DSteps)->Unit(benchmark::kMillisecond);

} // namespace
