// The traced flight of 1,000 seeded 1200 px shots (up to three ricochets) aboard the sample encounter's
// ship, among 8 sample gunners and 12 covers, as the aim preview and the AI trace them; the yardstick is
// Box2D's world ray cast along the same path segments. Aim at 3 times the yardstick or less, and under
// 50 us per trace.
#include "BenchBattle.h"
#include "SampleBattleShip.h"

#include "engine/foundation/math/Angle.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/physics/ProjectileSimulator.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/visual/RigidCharacterFactory.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Projectile.h"
#include "game/world/tilemap/WorldUnits.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A single battle is set up on first use and shared by both benchmarks, with its shots fixed by a
// seed. The first benchmark times Trace, which resets one reused projectile, launches it and
// leaves the flight in its RecordedPath. The second runs Trace over the same shots before timing,
// cuts the paths into segments in metres, and times only Box2D's ray casts along them. Both count
// kShots items per iteration, so their rates compare per shot although a shot may have several
// segments.
constexpr int kShots = 1000;
constexpr size_t kGunners = 8;
constexpr size_t kCovers = 12;
constexpr float kReach = 1200.0f;

struct Shot
{
    vek::Actor* shooter;
    vek::fpVector2 start;
    vek::fpVector2 direction;
};

// The sample encounter's ship with gunners and crates on its standing nodes, and the shots among them.
struct TraceBattle : vek::bench::BenchBattle
{
    // The base class makes the simulator and world first, then assets, then the factory that is
    // given those assets. The definitions are loaded before anything is spawned.
    TraceBattle() : factory(assets)
    {
        assets.LoadDefinitions();
        vek::EntitySimulator& entities = simulator.GetEntitySimulator();
        world.PlayerFaction = "crew";
        const std::vector<vek::iVector2> floors =
            vek::bench::StandingTiles(vek::bench::SpawnSampleShip(*this));
        // With fewer than 20 tiles the stride below would be 0 and all entities would land on the
        // same tile.
        if (floors.size() < kGunners + kCovers)
            throw std::runtime_error("too few floor tiles: " + std::to_string(floors.size()));
        // Spread along the floor list, two gunners to every three crates.
        const size_t stride = floors.size() / (kGunners + kCovers);
        for (size_t i = 0; i < kGunners + kCovers; ++i) {
            const vek::fpVector2 at = vek::bench::MiddleOf(floors[i * stride]);
            // Of each five places the first two take gunners: i = 0, 1, 5, 6, 10, 11, 15 and 16,
            // which makes 8 gunners and 12 crates. Changing kGunners or kCovers away from 2 to 3
            // makes the real counts differ from the constants.
            if (i % 5 < 2) {
                vek::Actor& gunner = *entities.SpawnActor("crew_gunner", at, true);
                // The box is relative to the entity's position: 30 pixels to either side and 90
                // upwards, y growing downwards.
                simulator.GetPhysicsSimulator().SetCollisionBox(gunner, {-30.0f, -90.0f, 60.0f, 90.0f});
                std::shared_ptr<vek::RigidCharacter> character = factory.Create("Characters/Crew/gunner");
                // Position is set before the zero-time update, so the update already works with
                // the gunner's place on the ship.
                character->position = gunner.Body.GetPosition();
                character->Update(0.0f);
                world.Characters->Registry[gunner.Id].character = std::move(character);
                gunners.push_back(&gunner);
            } else {
                vek::GameObject& crate = *entities.SpawnGameObject("cargo_crate", at, true);
                simulator.GetPhysicsSimulator().SetCollisionBox(crate, {-50.0f, -60.0f, 100.0f, 60.0f});
                ++covers;
            }
        }
        vek::Random random(11);
        for (int i = 0; i < kShots; ++i) {
            // Shooters take turns, so each of the 8 gunners fires 125 of the 1000 shots.
            vek::Actor* shooter = gunners[size_t(i) % gunners.size()];
            const float angle = random.NextFloatTo(vek::kTwoPi);
            shots.push_back({shooter,
                             shooter->Body.GetPosition() + vek::fpVector2(0.0f, -45.0f),
                             {std::cos(angle), std::sin(angle)}});
        }
        shot = std::make_unique<vek::Projectile>(vek::ProjectileDefinition::GetTable().Find("pistol_round"),
                                                 vek::Random::GetGlobal());
    }

    // Returns the one shared projectile, so its path and bounces hold only until the next call;
    // read or copy them first.
    vek::Projectile& Trace(const Shot& each)
    {
        // Reset comes before the assignments, so that what is set here for this shot is not undone
        // by it.
        shot->Reset(shot->Definition);
        shot->ShooterId = each.shooter->Id;
        shot->Faction = each.shooter->Faction;
        shot->TraceFlag = vek::Projectile::kTraced;
        shot->TraceLength = kReach;
        shot->Body.SetPosition(each.start);
        shot->Launch(each.direction);
        simulator.GetProjectileSimulator().PrepareLaunch(*shot, nullptr);
        return *shot;
    }

    // Must stay declared above factory, which is constructed from it.
    vek::AssetHandler assets;
    vek::RigidCharacterFactory factory;
    std::vector<vek::Actor*> gunners;
    size_t covers = 0;
    std::vector<Shot> shots;
    std::unique_ptr<vek::Projectile> shot;
};

TraceBattle& TheBattle()
{
    // Never deleted, so no destructor of the battle runs at exit. Content and asset types are in
    // place before the constructor needs them; if it throws, the static stays unset and the next
    // call tries again.
    static TraceBattle* battle = [] {
        vek::bench::LoadBattleContent();
        vek::RegisterEngineAssetTypes();
        return new TraceBattle();
    }();
    return *battle;
}

void PrepareLaunch(benchmark::State& state)
{
    TraceBattle& battle = TheBattle();
    size_t points = 0, bounces = 0;
    for (auto _ : state) {
        // Cleared in each pass, so the counters below are averages over one set of shots and do
        // not grow with the iteration count.
        points = bounces = 0;
        for (const Shot& each : battle.shots) {
            const vek::Projectile& traced = battle.Trace(each);
            points += traced.RecordedPath.size();
            bounces += size_t(traced.Bounces);
        }
        benchmark::DoNotOptimize(points);
    }
    state.SetItemsProcessed(state.iterations() * kShots);
    state.counters["points"] = double(points) / kShots;
    state.counters["bounces"] = double(bounces) / kShots;
    state.counters["gunners"] = double(battle.gunners.size());
    state.counters["covers"] = double(battle.covers);
}
BENCHMARK(PrepareLaunch)->Unit(benchmark::kMicrosecond);

// The nearest fixture of any kind along a segment.
struct NearestCallback : b2RayCastCallback
{
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override
    {
        nearest = fraction;
        // Returning the fraction cuts the ray at this hit, so later reports can only be as near or
        // nearer: after 0.6 a hit at 0.3 may follow, but not one at 0.8. The last value stored is
        // therefore the nearest, and 1 means nothing was hit.
        return fraction;
    }
    float nearest = 1.0f;
};

void Box2DWorldRaycast(benchmark::State& state)
{
    TraceBattle& battle = TheBattle();
    // The same path segments, recorded once.
    std::vector<std::pair<b2Vec2, b2Vec2>> segments;
    for (const Shot& each : battle.shots) {
        const auto& path = battle.Trace(each).RecordedPath;
        // A path of n points gives n - 1 segments, so 3 points give 2, and a path with fewer than
        // two points adds none.
        for (size_t i = 1; i < path.size(); ++i)
            segments.push_back(
                {{path[i - 1].Position.x * vek::kPixelsToMetres,
                  path[i - 1].Position.y * vek::kPixelsToMetres},
                 {path[i].Position.x * vek::kPixelsToMetres, path[i].Position.y * vek::kPixelsToMetres}});
    }
    b2World& box2d = battle.world.Physics.GetBox2DWorld();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const auto& [from, to] : segments) {
            // Box2D's ray cast needs a length above zero, and two recorded points may coincide.
            // Such pairs still count in the segments counter.
            if ((to - from).LengthSquared() <= 0.0f)
                continue;
            NearestCallback callback;
            box2d.RayCast(&callback, from, to);
            sum += callback.nearest;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kShots);
    state.counters["segments"] = double(segments.size()) / kShots;
}
BENCHMARK(Box2DWorldRaycast)->Unit(benchmark::kMicrosecond);

} // namespace
