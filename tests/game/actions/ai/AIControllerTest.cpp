#include "game/actions/ai/AIController.h"
#include "engine/foundation/math/Random.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/battle/actors/BarkSimulator.h"
#include "game/battle/actors/KnownTargetsSimulator.h"
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"

#include "../../../support/HeadlessBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace vek {
namespace {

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
        ASSERT_NE(enemy, nullptr);
        // As its turn starts.
        enemy->ActionsLeft = 1;
        enemy->WalkDistanceLeft = enemy->ActorDef->walkDistance;
        Minds().RevealAllEnemiesTo(*enemy);
    }
    KnownTargetsSimulator& Minds() const { return simulator->GetActorSimulator().GetKnownTargetsSimulator(); }
    AIController& Controller() const { return Minds().GetController(); }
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
        while (!done && calls < 10000) {
            done = Controller().RunCalculators(*enemy, orders, budget);
            leastLeft = std::min(leastLeft, Controller().GetBudgetLeft());
            ++calls;
        }
        return calls;
    }

    Actor* enemy = nullptr;
};

TEST_F(AIControllerTest, PlanningSpreadOverFramesFindsWhatOneUnbudgetedRunFinds)
{
    uint32_t z = 0;
    uint32_t w = 0;
    Random::GetGlobal().GetState(z, w);
    std::vector<AIOrder> budgeted;
    int32_t leastLeft = 0;
    const int calls = Plan(budgeted, AIController::kFrameBudget, leastLeft);
    EXPECT_GT(calls, 1) << "the reachable tiles take more than one frame";
    // A step is never split: one tile's fire evaluation, the dearest, costs 2 with at least 1 left.
    EXPECT_GE(leastLeft, -1);

    Random::GetGlobal().SetState(z, w);
    std::vector<AIOrder> whole;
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
    EXPECT_TRUE(std::is_sorted(whole.begin(), whole.end(),
                               [](const AIOrder& a, const AIOrder& b) { return a.Weight > b.Weight; }));
    EXPECT_EQ(
        std::count_if(whole.begin(), whole.end(), [](const AIOrder& o) { return o.Kind == AIOrder::kIdle; }),
        1)
        << "every queue ends with the idle step";
}

TEST_F(AIControllerTest, AChargedShotIsOneFireOrderAtItsAngleAndNoCalculatorRuns)
{
    enemy->Charging = true;
    enemy->AimTargetAngle = 0.5f;
    Controller().Reset();
    std::vector<AIOrder> orders;
    EXPECT_TRUE(Controller().RunCalculators(*enemy, orders, AIController::kFrameBudget));
    EXPECT_EQ(Controller().GetBudgetLeft(), AIController::kFrameBudget);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].Kind, AIOrder::kFire);
    EXPECT_FLOAT_EQ(orders[0].AimAngle, 0.5f);
    EXPECT_EQ(orders[0].Tile, enemy->GetTilePosition());
}

TEST_F(AIControllerTest, AnInactiveActorPlansNoAttackAndStillEndsWithAnOrder)
{
    enemy->Active = false;
    std::vector<AIOrder> orders;
    int32_t leastLeft = 0;
    Plan(orders, AIController::kFrameBudget, leastLeft);
    ASSERT_FALSE(orders.empty());
    for (const AIOrder& order : orders)
        EXPECT_NE(order.Kind, AIOrder::kFire);
}

TEST_F(AIControllerTest, TheChosenOrderIsCopiedIntoTheActorAndBarked)
{
    Controller().Reset();
    int frames = 0;
    while (Controller().GetChosen() < 0 && frames < 1000) {
        Controller().Decide(*enemy);
        ++frames;
    }
    ASSERT_GE(Controller().GetChosen(), 0);
    const AIOrder chosen = Controller().GetOrders()[size_t(Controller().GetChosen())];
    ASSERT_TRUE(Controller().ApplyChosenOrder(*enemy));
    EXPECT_EQ(enemy->AiOrder.view(), OrderKindName(chosen.Kind));
    EXPECT_TRUE(enemy->AiOrderPending);
    EXPECT_EQ(enemy->AiOrderTile, chosen.Tile);
    EXPECT_EQ(enemy->AiOrderTarget, chosen.TargetId);
    EXPECT_EQ(simulator->GetActorSimulator().GetBarkSimulator().askedTypes.back(),
              "order_" + std::string(OrderKindName(chosen.Kind)));
    EXPECT_TRUE(Controller().GetOrders().empty()) << "reset for the next actor";
    EXPECT_FALSE(Controller().ApplyChosenOrder(*enemy));
}

TEST_F(AIControllerTest, TheLastPositionsKeepTheNewestTilesUpToTheProfilesCount)
{
    struct Case
    {
        const char* profile;
        size_t kept;
    };
    for (const Case& c : {Case{"aggressive", 0}, Case{"steady", 2}}) {
        SCOPED_TRACE(c.profile);
        UseProfile(*enemy, c.profile);
        enemy->Entries.clear();
        for (int turn = 0; turn < 3; ++turn)
            Minds().EndAITurn(*enemy);
        EXPECT_EQ(enemy->Entries.size(), c.kept);
        const iVector2 tile = enemy->GetTilePosition();
        for (const auto& entry : enemy->Entries)
            EXPECT_EQ((iVector2{entry[0], entry[1]}), tile);
    }
}

TEST_F(AIControllerTest, KnownTargetsGrowWithEnemiesInTheRoomAndNeverWithTheInactive)
{
    Actor& other = *world->Registry.FindActor(enemyIds[1]);
    other.IntegerSet.clear();
    Actor& crew = *world->Registry.FindActor(world->Party[0]);
    Actor& sleeper = *world->Registry.FindActor(enemyIds[0]);
    sleeper.Active = false;
    Minds().RefreshKnownTargets(other);
    EXPECT_EQ(other.IntegerSet.size(), world->Party.size()) << "both crew share the room";
    EXPECT_FALSE(other.IntegerSet.count(int32_t(sleeper.Id))) << "an ally is no target";
    crew.IntegerSet.clear();
    UseProfile(crew, "steady");
    Minds().RefreshKnownTargets(crew);
    EXPECT_FALSE(crew.IntegerSet.count(int32_t(sleeper.Id))) << "an inactive enemy is not hostile";
    EXPECT_TRUE(crew.IntegerSet.count(int32_t(other.Id)));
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
    Minds().RevealToEnemies(999999);
    EXPECT_EQ(enemy->IntegerSet, (std::unordered_set<int32_t>{int32_t(crew.Id)}));
    EXPECT_TRUE(sleeper.IntegerSet.empty());
    EXPECT_TRUE(world->Registry.FindActor(world->Party[1])->IntegerSet.empty()) << "the crew is the player's";
}

} // namespace
} // namespace vek
