// The enemy's planning on the sample encounter's generated ship: eight enemies and four of the crew. Each
// enemy plans its turn at the frame's 2 units per call, then again from the same Random state in one
// unbudgeted call, and both must choose the same order. Counted in one run: the worst and the mean call
// against the 2 ms frame, the calls to a choice, and budgeted over unbudgeted time (each enemy's fastest
// plan of either kind from its own seed). Aim: worst call under 1 ms, ratio at most 1.1.
#include "../tests/support/RevealedShip.h"
#include "BenchBattle.h"
#include "SampleBattleShip.h"

#include "game/actions/ActionTypes.h"
#include "game/actions/ai/AIController.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/world/entities/Actor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kEnemies = 8;
constexpr int kCrew = 4;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

struct PlanningBattle : vek::bench::BenchBattle
{
    PlanningBattle()
    {
        world.PlayerFaction = "crew";
        vek::EntitySimulator& entities = simulator.GetEntitySimulator();
        vek::TileMap& ship = vek::bench::SpawnSampleShip(*this);
        // Seen whole, as once the crew has looked round: the enemies' searches find the floor.
        vek::test::RevealOpenCells(ship);
        vek::test::ClearNodeFog(world);
        const std::vector<vek::iVector2> floors = vek::bench::StandingTiles(ship);
        if (floors.size() < size_t(kEnemies + kCrew))
            throw std::runtime_error("too few floor tiles: " + std::to_string(floors.size()));
        // Spread along the floor list: the crew first, then the enemies between them.
        const size_t stride = floors.size() / size_t(kEnemies + kCrew);
        for (int i = 0; i < kEnemies + kCrew; ++i) {
            const vek::iVector2 tile = floors[size_t(i) * stride];
            const bool crew = i % 3 == 0;
            vek::Actor* actor =
                entities.SpawnActor(crew ? "crew_gunner" : "pirate_grunt", vek::bench::MiddleOf(tile), true);
            // The sample actors bring no box of their own; the battle tests give them this one.
            simulator.GetPhysicsSimulator().SetCollisionBox(*actor, {-30.0f, -50.0f, 60.0f, 50.0f});
            actor->Active = true;
            (crew ? crewIds : enemyIds).push_back(actor->Id);
            if (crew)
                world.Party.push_back(actor->Id);
        }
        session.SetGameState(vek::GameState::Combat);
    }
    std::vector<uint32_t> enemyIds;
    std::vector<uint32_t> crewIds;
};

void BudgetedPlanningOfEightEnemies(benchmark::State& state)
{
    vek::bench::LoadBattleContent();
    vek::RegisterActionTypes();
    PlanningBattle battle;
    vek::KnownTargetsSimulator& minds = battle.simulator.GetActorSimulator().GetKnownTargetsSimulator();
    vek::AIController& ai = minds.GetController();
    double worst = 0.0;
    double budgetedTotal = 0.0;
    // Each enemy plans from its own seed in every run; its fastest plan of each kind goes into the ratio, so
    // that another process taking the CPU in one run does not count.
    std::vector<std::pair<uint32_t, uint32_t>> seeds;
    std::vector<double> fastestBudgeted(battle.enemyIds.size(), std::numeric_limits<double>::max());
    std::vector<double> fastestWhole(battle.enemyIds.size(), std::numeric_limits<double>::max());
    long calls = 0;
    long mismatches = 0;
    size_t candidates = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < battle.enemyIds.size(); ++i) {
            vek::Actor& enemy = *battle.world.Registry.FindActor(battle.enemyIds[i]);
            // As its turn starts: full actions and movement, every enemy known.
            battle.simulator.GetTurnSimulator().ResetActorTurn(enemy);
            minds.RevealAllEnemiesTo(enemy);
            if (seeds.size() == i) {
                seeds.emplace_back();
                vek::Random::GetGlobal().GetState(seeds[i].first, seeds[i].second);
            }
            const auto [z, w] = seeds[i];
            vek::Random::GetGlobal().SetState(z, w);
            ai.Reset();
            double planned = 0.0;
            while (ai.GetChosen() < 0) {
                const Clock::time_point start = Clock::now();
                ai.Decide(enemy);
                const double spent = Seconds(Clock::now() - start);
                worst = std::max(worst, spent);
                planned += spent;
                ++calls;
            }
            budgetedTotal += planned;
            fastestBudgeted[i] = std::min(fastestBudgeted[i], planned);
            const vek::AIOrder budgeted = ai.GetOrders()[size_t(ai.GetChosen())];
            vek::Random::GetGlobal().SetState(z, w);
            ai.Reset();
            const Clock::time_point start = Clock::now();
            ai.Decide(enemy, std::numeric_limits<int32_t>::max());
            fastestWhole[i] = std::min(fastestWhole[i], Seconds(Clock::now() - start));
            candidates += ai.GetOrders().size();
            const vek::AIOrder& whole = ai.GetOrders()[size_t(ai.GetChosen())];
            if (whole.Kind != budgeted.Kind || whole.Tile != budgeted.Tile ||
                whole.TargetId != budgeted.TargetId)
                ++mismatches;
            ai.Reset();
        }
    }
    const double iterations = double(state.iterations());
    state.counters["worst_call_ms"] = worst * 1000.0;
    state.counters["mean_call_ms"] = calls ? budgetedTotal / double(calls) * 1000.0 : 0.0;
    state.counters["calls_per_choice"] = double(calls) / (iterations * kEnemies);
    const double wholeTotal = std::accumulate(fastestWhole.begin(), fastestWhole.end(), 0.0);
    state.counters["budgeted_over_whole"] =
        wholeTotal > 0.0 ? std::accumulate(fastestBudgeted.begin(), fastestBudgeted.end(), 0.0) / wholeTotal
                         : 0.0;
    state.counters["mismatches"] = double(mismatches);
    state.counters["candidates"] = double(candidates) / (iterations * kEnemies);
}
BENCHMARK(BudgetedPlanningOfEightEnemies)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
