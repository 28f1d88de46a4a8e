/*
 * Runs the computer's planning in a small combat and checks the orders it lists, the one it
 * chooses and what reaches the actor. RunCalculators adds weighted orders in slices of a budget
 * until it returns true; Decide does this frame by frame and then chooses an index;
 * ApplyChosenOrder copies that order into the actor and empties the plan. The plan lives in one
 * controller between calls, so tests reset it before planning anew. The debug flags and the global
 * random generator are shared beyond a single test: teardown clears the flags, and tests that
 * depend on the draws set the generator's state.
 */
#include "game/actions/ai/AIController.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/input/UserInput.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"

#include "../../../support/HeadlessBattle.h"
#include "../../../support/ScopedRow.h"
#include "../../../support/SureBarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace vek {
namespace {

// Gives each test a running combat and one enemy in the state it has at the start of its turn, so
// planning can be called directly without waiting for the turn order.
class AIControllerTest : public test::HeadlessBattle
{
protected:
    void SetUp() override
    {
        HeadlessBattle::SetUp();
        SpawnSides();
        world->Registry.Actors.ForEach([&](Actor& actor) { GiveBox(actor); });
        StartCombat();
        enemy = world->Registry.FindActor(enemyIds[0]);
        // A fatal failure in SetUp makes the test framework skip the test body, so tests can use
        // the pointer unchecked.
        ASSERT_NE(enemy, nullptr);
        // As its turn starts.
        enemy->ActionsLeft = 1;
        enemy->WalkDistanceLeft = enemy->ActorDef->walkDistance;
        // With every opponent known from the start, plans do not depend on whom the enemy has
        // noticed so far.
        Minds().RevealAllEnemiesTo(*enemy);
    }
    void TearDown() override
    {
        // The flags are static and would otherwise stay on for the next test.
        AIController::GetDebugFlags() = {};
        HeadlessBattle::TearDown();
    }
    ActorSimulator& Actors() const { return simulator->GetActorSimulator(); }
    KnownTargetsSimulator& Minds() const { return simulator->GetActorSimulator().GetKnownTargetsSimulator(); }
    AIController& Controller() const { return Minds().GetController(); }
    // Switches the profile of this actor alone: the definition is copied first because other
    // actors may share it. The profile is referred to by name, so the row must be in the table.
    void UseProfile(Actor& actor, const char* name)
    {
        auto definition = std::make_shared<ActorDefinition>(*actor.ActorDef);
        definition->ai = const_string_ref(name);
        actor.ActorDef = definition;
    }
    // Plans from a fresh controller with the budget per call; the number of calls.
    int Plan(std::vector<AIOrder>& orders, int32_t budget, int32_t& leastLeft)
    {
        Controller().Reset();
        leastLeft = std::numeric_limits<int32_t>::max();
        int calls = 0;
        bool done = false;
        // The limit ends a plan that never completes; the caller then sees 10000 calls.
        while (!done && calls < 10000) {
            done = Controller().RunCalculators(*enemy, orders, budget);
            // Read after each call, as the lowest value shows how far any call overran its budget.
            leastLeft = std::min(leastLeft, Controller().GetBudgetLeft());
            ++calls;
        }
        return calls;
    }

    // Plans frame by frame, as the turn step does, until a candidate is chosen.
    void DecideToChoice()
    {
        Controller().Reset();
        // A chosen index of -1 means that planning still goes on.
        for (int frames = 0; Controller().GetChosen() < 0 && frames < 1000; ++frames)
            Controller().Decide(*enemy);
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_GE(Controller().GetChosen(), 0);
    }
    // The browser's answer to one action with the trigger flag.
    bool Browse(const char* action, uint32_t flag)
    {
        UserInput input;
        input.GetAction(action).flags = flag;
        return Controller().HandleDebugInput(input);
    }

    Actor* enemy = nullptr;
};

TEST_F(AIControllerTest, PlanningSpreadOverFramesFindsWhatOneUnbudgetedRunFinds)
{
    uint32_t z = 0;
    uint32_t w = 0;
    // Planning draws random numbers, so the state is saved here and restored before the second
    // run. Without that, the two lists could differ for reasons that have nothing to do with the
    // budget.
    Random::GetGlobal().GetState(z, w);
    std::vector<AIOrder> budgeted;
    int32_t leastLeft = 0;
    const int calls = Plan(budgeted, AIController::kFrameBudget, leastLeft);
    EXPECT_GT(calls, 1) << "the reachable tiles take more than one frame";
    // A step is never split: one tile's fire evaluation, the dearest, costs 2 with at least 1 left.
    EXPECT_GE(leastLeft, -1);

    Random::GetGlobal().SetState(z, w);
    std::vector<AIOrder> whole;
    // With an unlimited budget the first call has to finish the whole plan.
    EXPECT_EQ(Plan(whole, std::numeric_limits<int32_t>::max(), leastLeft), 1);
    ASSERT_EQ(budgeted.size(), whole.size());
    ASSERT_FALSE(whole.empty());
    for (size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(budgeted[i].Kind, whole[i].Kind);
        EXPECT_EQ(budgeted[i].Tile, whole[i].Tile);
        EXPECT_EQ(budgeted[i].TargetId, whole[i].TargetId);
        EXPECT_EQ(budgeted[i].Weight, whole[i].Weight);
        EXPECT_EQ(budgeted[i].AimAngle, whole[i].AimAngle);
    }
    // Heaviest first, with equal weights allowed. Other tests rely on this order when they take
    // index 0 as the best candidate.
    EXPECT_TRUE(std::is_sorted(whole.begin(), whole.end(),
                               [](const AIOrder& a, const AIOrder& b) { return a.Weight > b.Weight; }));
    EXPECT_EQ(
        std::count_if(whole.begin(), whole.end(), [](const AIOrder& o) { return o.Kind == AIOrder::kIdle; }),
        1)
        << "every queue ends with the idle step";
}

TEST_F(AIControllerTest, AWalkerPlansOnTheFloorWhileADroneShootsFromItsPreferredHover)
{
    // Walkers search the floor once it is seen; the air above it stays unfogged either way.
    test::ClearNodeFog(*world);
    constexpr int32_t kFloorRow = 2;
    Actor& drone = SpawnAt("pirate_drone", {8, kFloorRow});
    GiveBox(drone);
    // Its gun within the top row, where a drone's is: the borrowed walker's muzzle would stand above the
    // ship.
    drone.AimCurve = AimCurve();
    drone.AimCurve.pivotHeight = 30.0f;
    // Awake, as its turn starts.
    drone.Active = true;
    drone.ActionsLeft = 1;
    drone.WalkDistanceLeft = drone.ActorDef->walkDistance;
    Minds().RevealAllEnemiesTo(drone);
    struct Case
    {
        Actor* actor;
        bool onFloor;
        // Where every shot is planned from: the floor, or for the drone the top row, the one hover with
        // clear air beneath for its height.
        int32_t fireRow;
    };
    for (const Case& c : {Case{enemy, true, kFloorRow}, Case{&drone, false, 0}}) {
        SCOPED_TRACE(c.actor->ActorDef->GetName().view());
        Controller().Reset();
        std::vector<AIOrder> orders;
        // Must finish in one call, since the orders are examined right after it.
        ASSERT_TRUE(Controller().RunCalculators(*c.actor, orders, std::numeric_limits<int32_t>::max()));
        std::vector<int32_t> columns;
        bool allOnFloor = true;
        bool fired = false;
        for (const AIOrder& order : orders) {
            // The idle order names no tile.
            if (order.Kind == AIOrder::kIdle)
                continue;
            // One order off the floor row is enough to clear this, and the drone's shots from row
            // 0 do so.
            allOnFloor = allOnFloor && order.Tile.y == kFloorRow;
            columns.push_back(order.Tile.x);
            if (order.Kind == AIOrder::kFire) {
                fired = true;
                EXPECT_EQ(order.Tile.y, c.fireRow) << order.Tile.x;
            }
        }
        EXPECT_TRUE(fired);
        EXPECT_EQ(allOnFloor, c.onFloor);
        std::sort(columns.begin(), columns.end());
        // unique only merges neighbours, hence the sort before it. Columns 8, 8, 9 leave two,
        // which is more than the one column of an actor that stays put.
        EXPECT_GT(std::unique(columns.begin(), columns.end()) - columns.begin(), 1) << "it plans to move";
    }
}

TEST_F(AIControllerTest, AChargedShotIsOneFireOrderAtItsAngleAndNoCalculatorRuns)
{
    // A charging actor is already committed to its shot, so the plan has to repeat the stored
    // angle from the tile it stands on.
    enemy->Charging = true;
    enemy->AimTargetAngle = 0.5f;
    Controller().Reset();
    std::vector<AIOrder> orders;
    EXPECT_TRUE(Controller().RunCalculators(*enemy, orders, AIController::kFrameBudget));
    // An untouched budget is the evidence that no calculator ran.
    EXPECT_EQ(Controller().GetBudgetLeft(), AIController::kFrameBudget);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].Kind, AIOrder::kFire);
    EXPECT_FLOAT_EQ(orders[0].AimAngle, 0.5f);
    EXPECT_EQ(orders[0].Tile, enemy->GetTilePosition());
}

TEST_F(AIControllerTest, AnInactiveActorPlansNoAttackAndStillEndsWithAnOrder)
{
    // The crew was revealed to this actor in SetUp, so the missing attacks come from its being
    // inactive and not from a lack of targets.
    enemy->Active = false;
    std::vector<AIOrder> orders;
    int32_t leastLeft = 0;
    Plan(orders, AIController::kFrameBudget, leastLeft);
    // An empty list would leave nothing to choose; the loop below would also pass on it without
    // checking anything.
    ASSERT_FALSE(orders.empty());
    for (const AIOrder& order : orders)
        EXPECT_NE(order.Kind, AIOrder::kFire);
}

TEST_F(AIControllerTest, TheChosenOrderIsCopiedIntoTheActorAndBarked)
{
    DecideToChoice();
    // A copy, because applying the order empties the list it comes from.
    const AIOrder chosen = Controller().GetOrders()[size_t(Controller().GetChosen())];
    // The bark's type is the order's name behind a fixed prefix, so the line given to the actor
    // has to be built from the order chosen in this run.
    const std::string bark = "order_" + std::string(OrderKindName(chosen.Kind));
    const test::ScopedSureBarks sure;
    test::GiveBarkLines(*enemy, {bark.c_str()});
    test::RevealCells(*world);
    ASSERT_TRUE(Controller().ApplyChosenOrder(*enemy));
    EXPECT_EQ(enemy->AiOrder.view(), OrderKindName(chosen.Kind));
    EXPECT_TRUE(enemy->AiOrderPending);
    EXPECT_EQ(enemy->AiOrderTile, chosen.Tile);
    EXPECT_EQ(enemy->AiOrderTarget, chosen.TargetId);
    EXPECT_EQ(enemy->PendingBarkType, bark);
    EXPECT_TRUE(Controller().GetOrders().empty()) << "reset for the next actor";
    // The first call reset the controller, so there is no chosen order left to apply.
    EXPECT_FALSE(Controller().ApplyChosenOrder(*enemy));
}

TEST_F(AIControllerTest, AVarianceOfZeroAlwaysTakesTheBestCandidate)
{
    // The row is taken over without an edit; the variance is written through the reference before
    // each series of picks.
    test::ScopedRow<AIDefinition> row("aggressive", [](AIDefinition&) {});
    AIDefinition& profile = row.Get();
    UseProfile(*enemy, "aggressive");
    // The picks over 20 seeds with the variance.
    auto picks = [&](float variance) {
        profile.orderVariance = variance;
        std::vector<int32_t> chosen;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            // Seed 1 sets the state (1, 10) and seed 20 sets (20, 143), so every variance is tried
            // against the same 20 states.
            Random::GetGlobal().SetState(seed, seed * 7u + 3u);
            DecideToChoice();
            chosen.push_back(Controller().GetChosen());
        }
        return chosen;
    };
    // The wide spread goes first to show that these seeds can lead away from index 0; otherwise
    // the zeros below would say little.
    const std::vector<int32_t> wide = picks(100.0f);
    EXPECT_TRUE(std::any_of(wide.begin(), wide.end(), [](int32_t i) { return i != 0; }))
        << "a wide spread picks others too";
    EXPECT_EQ(picks(0.0f), std::vector<int32_t>(20, 0));
    // A negative variance has to behave like zero.
    EXPECT_EQ(picks(-1.0f), std::vector<int32_t>(20, 0));
}

TEST_F(AIControllerTest, OnlyTheApproachEndIsTheFarthestFreePointOfThePath)
{
    // alwaysConsiderApproach stays on for both plans, so onlyApproachEnd is the only setting that
    // differs between them.
    test::ScopedRow<AIDefinition> row("aggressive",
                                      [](AIDefinition& profile) { profile.alwaysConsiderApproach = true; });
    AIDefinition& profile = row.Get();
    UseProfile(*enemy, "aggressive");
    auto approaches = [&](bool onlyEnd) {
        profile.onlyApproachEnd = onlyEnd;
        std::vector<AIOrder> orders;
        int32_t leastLeft = 0;
        Plan(orders, std::numeric_limits<int32_t>::max(), leastLeft);
        std::vector<iVector2> tiles;
        for (const AIOrder& order : orders)
            if (order.Kind == AIOrder::kApproach)
                tiles.push_back(order.Tile);
        return tiles;
    };
    const std::vector<iVector2> all = approaches(false);
    // With a single approach tile the two settings would give the same answer.
    ASSERT_GT(all.size(), 1u) << "the path towards the crew has several steps";
    // The crew stands to the left: the far end of the path is its leftmost tile.
    const iVector2 end = *std::min_element(all.begin(), all.end(),
                                           [](const iVector2& a, const iVector2& b) { return a.x < b.x; });
    EXPECT_EQ(approaches(true), std::vector<iVector2>{end});
}

TEST_F(AIControllerTest, OnlyTheClosestTileIsAnAttackPositionOrALaterOneWhenAlreadyThere)
{
    test::ClearNodeFog(*world);
    test::ScopedRow<AIDefinition> row("aggressive",
                                      [](AIDefinition& profile) { profile.onlyConsiderClosestTiles = true; });
    UseProfile(*enemy, "aggressive");
    struct Case
    {
        const char* name;
        iVector2 start;
        bool alreadyClosest;
    };
    // The crew holds (0, 2) and (1, 2).
    for (const Case& c :
         {Case{"four steps short of the crew", {9, 2}, false}, Case{"beside the crew", {2, 2}, true}}) {
        SCOPED_TRACE(c.name);
        // Column 9 of row 2 becomes the point (1140, 150), the centre of the tile.
        enemy->Body.SetPosition({c.start.x * 120.0f + 60.0f, c.start.y * 60.0f + 30.0f});
        // The start comes first and is skipped among the reachable tiles, so it appears exactly
        // once. The order of this list matters, as the later half is taken from it below.
        std::vector<iVector2> tiles{c.start};
        std::vector<iVector2> reachable;
        Actors().GetMovementSimulator().FindReachableTilesInCostRange(*enemy, c.start, reachable, 0.0f,
                                                                      enemy->ActorDef->walkDistance);
        for (const iVector2 tile : reachable)
            if (tile != c.start)
                tiles.push_back(tile);
        ASSERT_GT(tiles.size(), 2u);
        const AIActorContext context = AIActorContext::ForActor(*simulator, *world, *enemy);
        std::vector<int32_t> costs;
        for (const iVector2 tile : tiles)
            costs.push_back(context.MovedTo(tile).MinPathCostToEnemy());
        // On equal costs the earliest tile in the list wins.
        const iVector2 closest = tiles[size_t(std::min_element(costs.begin(), costs.end()) - costs.begin())];
        // Makes sure the case is what its name says before the plans are judged by it.
        ASSERT_EQ(closest == c.start, c.alreadyClosest);
        // Several seeds, because an actor already on the closest tile may be given different later
        // tiles.
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            Random::GetGlobal().SetState(seed, seed * 5u + 1u);
            Controller().Reset();
            std::vector<AIOrder> orders;
            ASSERT_TRUE(Controller().RunCalculators(*enemy, orders, std::numeric_limits<int32_t>::max()));
            std::vector<iVector2> fireTiles;
            for (const AIOrder& order : orders)
                if (order.Kind == AIOrder::kFire)
                    fireTiles.push_back(order.Tile);
            ASSERT_FALSE(fireTiles.empty()) << "seed " << seed;
            // Every fire order has to name the same tile, so one tile may still carry several
            // orders.
            EXPECT_EQ(std::count(fireTiles.begin(), fireTiles.end(), fireTiles[0]),
                      std::ptrdiff_t(fireTiles.size()))
                << "one attack position";
            if (!c.alreadyClosest) {
                EXPECT_EQ(fireTiles[0], closest);
            } else {
                // With 7 tiles the later half starts at index 3. The start is index 0, so an actor
                // already at the closest tile is sent elsewhere.
                const auto laterHalf = tiles.begin() + std::ptrdiff_t(tiles.size() / 2);
                EXPECT_NE(std::find(laterHalf, tiles.end(), fireTiles[0]), tiles.end()) << "seed " << seed;
            }
        }
    }
}

TEST_F(AIControllerTest, NoCallPlansTwoShotsAheadOfItsBudget)
{
    test::ClearNodeFog(*world);
    std::vector<AIOrder> orders;
    int32_t leastLeft = 0;
    const int calls = Plan(orders, AIController::kFrameBudget, leastLeft);
    std::vector<iVector2> fireTiles;
    // Counts tiles and not orders, since a tile with several shots would otherwise count more than
    // once.
    for (const AIOrder& order : orders)
        if (order.Kind == AIOrder::kFire &&
            std::find(fireTiles.begin(), fireTiles.end(), order.Tile) == fireTiles.end())
            fireTiles.push_back(order.Tile);
    // With only a few firing tiles, the number of calls would hardly test the budget.
    ASSERT_GT(fireTiles.size(), 3u) << "shots from several tiles";
    // A tile's shot is 2 units, a frame's whole budget: each needs a call of its own.
    EXPECT_GE(calls, int(fireTiles.size()));
}

TEST_F(AIControllerTest, WithoutAnyAttackWeightOrAbilityTheMovesAndIdleStillArePlanned)
{
    test::ClearNodeFog(*world);
    test::ScopedRow<AIDefinition> row("cautious", [](AIDefinition& profile) {
        // The attack weights are replaced by default ones and the abilities removed, while
        // approach keeps a weight of its own, so a walking actor still has a reason to move.
        for (const auto weight : {AIDefinition::kAttackOrderBaseWeight, AIDefinition::kMeleeOrderBaseWeight,
                                  AIDefinition::kDestroyCoverOrderBaseWeight})
            profile.weights[weight] = AIWeight();
        profile.weights[AIDefinition::kApproachOrderBaseWeight] = AIWeight{"approach", 3.0f, 0.0f};
        profile.abilities.clear();
    });
    UseProfile(*enemy, "cautious");
    struct Case
    {
        const char* name;
        float walk;
        std::vector<int32_t> kinds;
    };
    for (const Case& c :
         {Case{
              "walking", enemy->ActorDef->walkDistance, {AIOrder::kIdle, AIOrder::kApproach, AIOrder::kFlee}},
          Case{"rooted", 0.0f, {AIOrder::kIdle}}}) {
        SCOPED_TRACE(c.name);
        // With no distance left there is no tile to approach or flee to, which leaves the idle
        // order alone.
        enemy->WalkDistanceLeft = c.walk;
        std::vector<AIOrder> orders;
        int32_t leastLeft = 0;
        Plan(orders, AIController::kFrameBudget, leastLeft);
        std::vector<int32_t> kinds;
        for (const AIOrder& order : orders)
            if (std::find(kinds.begin(), kinds.end(), order.Kind) == kinds.end())
                kinds.push_back(order.Kind);
        // Sorted by value, so the expected lists above have to be written in ascending order of
        // the kinds' values.
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(kinds, c.kinds);
    }
}

TEST_F(AIControllerTest, AChangeOfGameStateDropsThePlanInProgress)
{
    Controller().Reset();
    Controller().Decide(*enemy);
    // One call must leave work in the queue, or the change of state would have nothing to drop.
    ASSERT_GT(Controller().GetQueueLength(), 0u) << "still planning";
    // The controller is not reset by hand here: the change of state alone has to clear the queue,
    // the orders and the choice.
    session->SetGameState(GameState::Roaming);
    EXPECT_EQ(Controller().GetQueueLength(), 0u);
    EXPECT_TRUE(Controller().GetOrders().empty());
    EXPECT_EQ(Controller().GetChosen(), -1);
}

TEST_F(AIControllerTest, TheDebugBrowserKeepsItsCursorInTheListAndHoldsTheOrderUntilConfirmed)
{
    DecideToChoice();
    EXPECT_FALSE(Browse("activate", kActionPressed)) << "closed while the option is off";
    AIController::DebugFlags& debug = AIController::GetDebugFlags();
    debug.ai = true;
    const int32_t last = int32_t(Controller().GetOrders().size()) - 1;
    // The steps below need a second candidate to move the cursor to.
    ASSERT_GT(last, 0);
    EXPECT_EQ(Controller().GetCursor(), Controller().GetChosen());
    EXPECT_FALSE(Controller().ApplyChosenOrder(*enemy)) << "the turn waits for the browser";
    // Runs last + 2 times, enough to pass the end from any starting row; with 5 orders that is 6
    // key repeats. Each is still reported as handled once the cursor has stopped at the end.
    for (int32_t i = 0; i <= last + 1; ++i)
        EXPECT_TRUE(Browse("move_down", kActionRepeat));
    EXPECT_EQ(Controller().GetCursor(), last);
    for (int32_t i = 0; i <= last + 1; ++i)
        Browse("move_up", kActionRepeat);
    EXPECT_EQ(Controller().GetCursor(), 0);
    EXPECT_FALSE(Browse("move_up", kActionPressed)) << "the cursor moves on key repeat";

    // The first activation picks the cursor's candidate; "ai delay" keeps the next from confirming it.
    const int32_t browsed = Controller().GetChosen() == 0 ? 1 : 0;
    if (browsed == 1)
        Browse("move_down", kActionRepeat);
    EXPECT_TRUE(Browse("activate", kActionPressed));
    EXPECT_EQ(Controller().GetChosen(), browsed);
    debug.aiDelay = true;
    // The cursor is on the chosen candidate now, so this press would confirm it if the delay were
    // off.
    Browse("activate", kActionPressed);
    EXPECT_FALSE(Controller().ApplyChosenOrder(*enemy));
    debug.aiDelay = false;
    Browse("activate", kActionPressed);
    // Copied before the order is applied, which empties the list.
    const AIOrder picked = Controller().GetOrders()[size_t(browsed)];
    ASSERT_TRUE(Controller().ApplyChosenOrder(*enemy));
    EXPECT_EQ(enemy->AiOrderTile, picked.Tile);
    EXPECT_EQ(enemy->AiOrderWeight, picked.Weight);

    // Plans again from the start, because the confirmed order has reset the controller.
    DecideToChoice();
    EXPECT_TRUE(Browse("cancel", kActionPressed));
    EXPECT_TRUE(Controller().GetOrders().empty()) << "cancel plans again";
    EXPECT_EQ(Controller().GetChosen(), -1);
}

TEST_F(AIControllerTest, TheLastPositionsKeepTheNewestTilesUpToTheProfilesCount)
{
    struct Case
    {
        const char* profile;
        size_t kept;
    };
    // After three ended turns, a count of 0 keeps no entry and a count of 2 keeps two.
    for (const Case& c : {Case{"aggressive", 0}, Case{"steady", 2}}) {
        SCOPED_TRACE(c.profile);
        UseProfile(*enemy, c.profile);
        enemy->Entries.clear();
        for (int turn = 0; turn < 3; ++turn)
            Minds().EndAITurn(*enemy);
        EXPECT_EQ(enemy->Entries.size(), c.kept);
        const iVector2 tile = enemy->GetTilePosition();
        // The actor does not move between the turns, so each kept entry must hold its present tile
        // as an x and y pair.
        for (const auto& entry : enemy->Entries)
            EXPECT_EQ((iVector2{entry[0], entry[1]}), tile);
    }
}

TEST_F(AIControllerTest, KnownTargetsGrowWithEnemiesInTheRoomAndNeverWithTheInactive)
{
    Actor& other = *world->Registry.FindActor(enemyIds[1]);
    // Emptied so that the set afterwards holds only what the refresh added.
    other.IntegerSet.clear();
    Actor& crew = *world->Registry.FindActor(world->Party[0]);
    // The same actor as the fixture's enemy, here put to sleep to serve as the ally and the
    // inactive opponent.
    Actor& sleeper = *world->Registry.FindActor(enemyIds[0]);
    sleeper.Active = false;
    Minds().RefreshKnownTargets(other);
    // The exact size shows that nobody besides the party was added.
    EXPECT_EQ(other.IntegerSet.size(), world->Party.size()) << "both crew share the room";
    EXPECT_FALSE(other.IntegerSet.count(int32_t(sleeper.Id))) << "an ally is no target";
    crew.IntegerSet.clear();
    UseProfile(crew, "steady");
    Minds().RefreshKnownTargets(crew);
    EXPECT_FALSE(crew.IntegerSet.count(int32_t(sleeper.Id))) << "an inactive enemy is not hostile";
    EXPECT_TRUE(crew.IntegerSet.count(int32_t(other.Id)));
    // The two directions differ: the crew does not count the inactive actor as hostile, while the
    // inactive one still counts the crew, because only the other side's state is looked at.
    EXPECT_FALSE(IsHostileTo(crew, sleeper));
    EXPECT_TRUE(IsHostileTo(sleeper, crew)) << "hostility looks only at the other";
}

TEST_F(AIControllerTest, RevealingAddsTheActorToEveryAwakeComputerActorOnly)
{
    Actor& crew = *world->Registry.FindActor(world->Party[0]);
    Actor& sleeper = *world->Registry.FindActor(enemyIds[1]);
    sleeper.Active = false;
    sleeper.IntegerSet.clear();
    enemy->IntegerSet.clear();
    Minds().RevealToEnemies(crew.Id);
    // No actor has this id; the exact set expected below shows that it added nothing.
    Minds().RevealToEnemies(999999);
    // Compares the whole set, so an extra entry would fail as much as a missing one.
    EXPECT_EQ(enemy->IntegerSet, (std::unordered_set<int32_t>{int32_t(crew.Id)}));
    EXPECT_TRUE(sleeper.IntegerSet.empty());
    EXPECT_TRUE(world->Registry.FindActor(world->Party[1])->IntegerSet.empty()) << "the crew is the player's";
}

} // namespace
} // namespace vek
