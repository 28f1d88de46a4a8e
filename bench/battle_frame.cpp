// One battle frame of the simulator owner: 8 actors aboard a ship of 14 by 6 tiles, 600 frames of 1/60 s
// per run. The yardstick is one Box2D step of the same world's bodies, so the frame reads as a number of
// physics steps; a frame should stay under 2 ms of CPU.
#include "../tests/support/GridTileMap.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/mission/perks/PerkData.h"
#include "game/script/ScriptTypes.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <memory>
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

// The battle as the game object builds it, with the actors spread over the lower deck.
struct Battle
{
    Battle()
        : persistent(std::make_shared<vek::Persistent>()), session(persistent), world(&session),
          hud(components, world), simulator(world, hud)
    {
        simulator.CreateSimulators();
        world.Characters = std::make_unique<vek::RigidCharacterSimulator>();
        vek::EntitySimulator& entities = simulator.GetEntitySimulator();
        const vek::GeneratorDefinition generator("ship", "", "", "", true);
        entities.SpawnShip(vek::test::GridTileMap(kShip), {}, generator, vek::MissionSpawnRequests(), true,
                           0.0f);
        for (int i = 0; i < kActors; ++i)
            entities.SpawnActor("ava", vek::fpVector2(180.0f + 120.0f * float(i), 210.0f), true);
    }

    std::shared_ptr<vek::Persistent> persistent;
    vek::SystemComponents components;
    vek::GameSession session;
    vek::World world;
    vek::UserInterface hud;
    vek::Simulator simulator;
};

void LoadContent()
{
    static const bool loaded = [] {
        const std::string user = (std::filesystem::temp_directory_path() / "vek-bench-battle").string();
        vek::FileHandler::Init(VEK_BUNDLE_DIR, user);
        vek::Random::InitGlobal(7);
        vek::LoadFrontEndDefinitions();
        vek::LoadInGameDefinitions();
        vek::RegisterSequenceTypes();
        vek::PerkData::RegisterTypes();
        return true;
    }();
    (void)loaded;
}

void BattleFrames(benchmark::State& state)
{
    LoadContent();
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
    LoadContent();
    Battle battle;
    b2World& physics = battle.world.Physics.GetBox2DWorld();
    for (auto _ : state)
        physics.Step(kFrameTime, 8, 3);
    state.counters["bodies"] = double(physics.GetBodyCount());
}
BENCHMARK(Box2DStepOfTheSameBodies)->Unit(benchmark::kMicrosecond);

} // namespace
