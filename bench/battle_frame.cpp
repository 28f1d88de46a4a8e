// One battle frame of the simulator owner in combat: 4 of the crew and 4 enemies aboard a ship of 14 by 6
// tiles taking their turns on guard, 600 frames of 1/60 s per run; then the same with one enemy aiming a
// free fire at the crew all the while, its sight line traced every frame and a volley in flight after each
// hold; then with every enemy planning its own turns (known targets, candidate orders over frames, the
// chosen order carried out) while nobody is worn down. The yardstick is one Box2D step of the same world's
// bodies, so the frame reads as a number of physics steps; a frame should stay under 2 ms of CPU. The
// camera's own frame (a followed shot, a shake and a pan each frame) is timed beside them and should stay
// within 0.05 of the Box2D step. A fourth run keeps 16 floating texts pushing each other apart above the
// crew and modifiers on half the actors.
#include "../tests/support/GridTileMap.h"
#include "../tests/support/RevealedShip.h"
#include "BenchBattle.h"
#include "engine/foundation/math/Angle.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/actions/ActionContext.h"
#include "game/actions/ActionTypes.h"
#include "game/actions/attacks/ActionFreeFire.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/battle/actors/ModifierSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/presentation/WorldTextSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/script/sequences/SequenceProjectile.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/WorldText.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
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

// The battle with the crew and the enemies spread over the lower deck, in combat.
struct Battle : vek::bench::BenchBattle
{
    Battle()
    {
        world.PlayerFaction = "crew";
        vek::EntitySimulator& entities = simulator.GetEntitySimulator();
        const vek::GeneratorDefinition generator("ship", "", "", "", true);
        vek::TileMap& ship = *entities.SpawnShip(vek::test::GridTileMap(kShip), {}, generator,
                                                 vek::MissionSpawnRequests(), true, 0.0f);
        // Seen whole, as once the crew has looked round: the planning enemies' searches find the floor.
        vek::test::RevealOpenCells(ship);
        vek::test::ClearNodeFog(world);
        for (int i = 0; i < kActors; ++i) {
            const bool crew = i < kActors / 2;
            vek::Actor* actor = entities.SpawnActor(crew ? "ava" : "pirate_grunt",
                                                    vek::fpVector2(180.0f + 120.0f * float(i), 210.0f), true);
            if (crew)
                world.Party.push_back(actor->Id);
            actor->Active = true;
        }
        session.SetGameState(vek::GameState::Combat);
    }
    // The game's frame: the input, the crew member whose turn it is guards, then the update.
    void Frame(float dt, double time)
    {
        vek::UserInput input;
        simulator.HandleInput(input);
        const auto& ids = world.TurnActorIds;
        const int32_t index = world.SelectedTurnActor;
        vek::Actor* current =
            index >= 0 && size_t(index) < ids.size() ? world.Registry.FindActor(ids[size_t(index)]) : nullptr;
        if (current && current->Faction.view() == world.PlayerFaction &&
            current->GetCurrentActionName() != "guard")
            simulator.GetActorSimulator().GetActionSimulator().SelectActionByName(*current, "guard");
        session.frameTime = dt;
        simulator.Update(vek::UpdateInfo{dt, time, false});
    }
};

void BattleFrames(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    vek::RegisterActionTypes();
    Battle battle;
    double time = 0.0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            time += kFrameTime;
            battle.Frame(kFrameTime, time);
        }
    }
    state.counters["rounds"] = double(battle.world.RoundNumber);
    // Seconds per frame.
    state.counters["per_frame"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BattleFrames)->Unit(benchmark::kMillisecond);

// The last enemy aims at the crew with the sample "attack" outside its turn, fires after its hold, waits
// for the volley, and aims again; nobody is worn down, so the battle goes on.
struct Gunner
{
    explicit Gunner(Battle& battle)
        : battle(battle), actor(*battle.world.Registry.FindActor(LastEnemyId(battle))),
          fire(vek::ActionDefinition::GetTable().Find("attack"))
    {
        actor.Weapon = vek::const_string_ref("pistol");
        actor.AiOrderAimAngle = vek::kPi;
        Start();
    }
    static uint32_t LastEnemyId(Battle& battle)
    {
        uint32_t id = 0;
        battle.world.Registry.Actors.ForEach([&](const vek::Actor& each) {
            if (each.Faction.view() != battle.world.PlayerFaction)
                id = std::max(id, each.Id);
        });
        return id;
    }
    void Start()
    {
        vek::ActionContext context{battle.simulator, battle.world, actor};
        fire.Begin(context);
        performing = false;
    }
    void Frame(float dt)
    {
        battle.world.Registry.Actors.ForEach([](vek::Actor& each) { each.HitPoints = 1000; });
        vek::ActionContext context{battle.simulator, battle.world, actor};
        if (!performing) {
            fire.AutoConfirm(context);
            fire.UpdateSelected(dt, context);
            performing = context.Proceed;
            volleys += performing ? 1 : 0;
            return;
        }
        fire.UpdatePerform(dt, context);
        if (context.Reselect)
            performing = false;
        else if (context.Proceed || context.End)
            Start();
    }

    Battle& battle;
    vek::Actor& actor;
    vek::ActionFreeFire fire;
    bool performing = false;
    int32_t volleys = 0;
};

void BattleFramesWithAVolley(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    vek::RegisterActionTypes();
    Battle battle;
    Gunner gunner(battle);
    double time = 0.0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            time += kFrameTime;
            gunner.Frame(kFrameTime);
            battle.Frame(kFrameTime, time);
        }
    }
    state.counters["volleys"] = double(gunner.volleys);
    state.counters["per_frame"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BattleFramesWithAVolley)->Unit(benchmark::kMillisecond);

// Every enemy knows the crew and plans each of its turns; all wear a box, so that lines of fire and shots
// meet them. The worst frame is measured too, since a plan's steps come in bursts.
void BattleFramesWithPlanningEnemies(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    vek::RegisterActionTypes();
    Battle battle;
    vek::KnownTargetsSimulator& minds = battle.simulator.GetActorSimulator().GetKnownTargetsSimulator();
    battle.world.Registry.Actors.ForEach([&](vek::Actor& actor) {
        battle.simulator.GetPhysicsSimulator().SetCollisionBox(actor, {-30.0f, -50.0f, 60.0f, 50.0f});
        if (actor.Faction.view() != battle.world.PlayerFaction)
            minds.RevealAllEnemiesTo(actor);
    });
    double time = 0.0;
    double worst = 0.0;
    int32_t enemyTurns = 0;
    uint32_t shown = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            battle.world.Registry.Actors.ForEach([](vek::Actor& each) { each.HitPoints = 1000; });
            time += kFrameTime;
            const auto start = std::chrono::steady_clock::now();
            battle.Frame(kFrameTime, time);
            worst = std::max(worst,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            const auto& ids = battle.world.TurnActorIds;
            const int32_t index = battle.world.SelectedTurnActor;
            const uint32_t current = index >= 0 && size_t(index) < ids.size() ? ids[size_t(index)] : 0;
            const vek::Actor* actor = battle.world.Registry.FindActor(current);
            if (current != shown && actor && actor->Faction.view() != battle.world.PlayerFaction)
                ++enemyTurns;
            shown = current;
        }
    }
    state.counters["rounds"] = double(battle.world.RoundNumber);
    state.counters["enemy_turns"] = double(enemyTurns);
    state.counters["worst_frame_ms"] = worst * 1000.0;
    state.counters["per_frame"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BattleFramesWithPlanningEnemies)->Unit(benchmark::kMillisecond);

// The guarding battle with 16 texts kept up, four to a point, at four points over the crew, so that they push
// each other apart every frame, and a shield on every other actor, put back whenever it runs out.
void BattleFramesWithTextsAndModifiers(benchmark::State& state)
{
    constexpr size_t kTexts = 16;
    vek::bench::LoadBattleContent();
    vek::RegisterActionTypes();
    Battle battle;
    vek::WorldTextSimulator& texts = battle.simulator.GetWorldTextSimulator();
    vek::ModifierSimulator& modifiers = battle.simulator.GetActorSimulator().GetModifierSimulator();
    std::vector<vek::Actor*> shielded;
    int32_t index = 0;
    battle.world.Registry.Actors.ForEach([&](vek::Actor& actor) {
        if (index++ % 2 == 0)
            shielded.push_back(&actor);
    });
    double time = 0.0;
    size_t spawned = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            for (size_t i = battle.world.Registry.WorldTexts.Size(); i < kTexts; ++i, ++spawned) {
                const float x = 180.0f + 120.0f * float(spawned % 4);
                texts.Spawn(vek::const_string_ref("action_performed"), vek::fpVector2(x, 150.0f), "Guard");
            }
            for (vek::Actor* actor : shielded)
                if (!actor->Modifiers.contains("shielded"))
                    modifiers.AddModifier(*actor, "shielded");
            time += kFrameTime;
            battle.Frame(kFrameTime, time);
        }
    }
    state.counters["texts"] = double(battle.world.Registry.WorldTexts.Size());
    state.counters["spawned"] = double(spawned);
    state.counters["per_frame"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BattleFramesWithTextsAndModifiers)->Unit(benchmark::kMillisecond);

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

// The camera alone over the same battle: a shot in flight at the head of the queue, a fresh shake and a pan
// every frame.
void CameraFrameOfTheSameBattle(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    Battle battle;
    auto shot = std::make_shared<vek::SequenceProjectile>();
    shot->FocusTargetId = battle.world.Party.front();
    battle.world.Sequences.insert(battle.world.Sequences.begin(), shot);
    battle.session.frameTime = kFrameTime;
    vek::CameraSimulator& camera = battle.simulator.GetCameraSimulator();
    float x = 0.0f;
    for (auto _ : state) {
        battle.world.CameraState.Shake = {0.3f, 0.3f, 8.0f, 0};
        x = x > 1000.0f ? 0.0f : x + 10.0f;
        camera.PanTo(vek::fpVector2(x, 200.0f), 0.5f);
        benchmark::DoNotOptimize(camera.Update(vek::UpdateInfo{kFrameTime, 0.0, false}));
    }
}
BENCHMARK(CameraFrameOfTheSameBattle)->Unit(benchmark::kMicrosecond);

} // namespace
