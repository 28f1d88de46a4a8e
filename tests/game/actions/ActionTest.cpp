/*
 * Checks how actions are created from their definitions and how they keep their state. A
 * definition names a class, and the creator registered for that class builds the action. Cooldowns
 * and uses are kept by the actor under the action's id, not in the action. The last test covers
 * the names of AI orders and the summing of their weights.
 */
#include "engine/foundation/math/Random.h"
#include "game/actions/ActionFactory.h"
#include "game/actions/ActionTypes.h"
#include "game/actions/ai/AIOrder.h"
#include "game/actions/attacks/ActionMelee.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/actions/support/ActionGuard.h"
#include "game/definitions/actors/AIWeight.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/world/entities/Actor.h"

#include "../../support/SampleEntityTest.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace vek {
namespace {

using ActionTest = test::SampleEntityTest;

// Creation fails with null in two ways: no definition has the name, or the definition's class has
// no creator. A new action has id 0 until someone assigns one.
TEST_F(ActionTest, ActionsAreMadeByTheCreatorOfTheirClass)
{
    const ActionPtr grenade = CreateAction("grenade");
    ASSERT_NE(grenade, nullptr);
    EXPECT_NE(dynamic_cast<const test::FakeAction*>(grenade.get()), nullptr);
    EXPECT_EQ(grenade->Definition->actionClass, const_string_ref("Throw"));
    EXPECT_EQ(grenade->Id, 0u);
    EXPECT_EQ(CreateAction("no_such_action"), nullptr);
    // A known definition whose class has no creator.
    EXPECT_EQ(CreateAction("base_action"), nullptr);
}

TEST_F(ActionTest, CooldownAndUsesAreTheActorsCountersOfTheActionId)
{
    Actor actor(ActorDefinition::GetTable().Find("crew_gunner"), Random::GetGlobal());
    const ActionPtr grenade = CreateAction("grenade"); // one use per mission
    const ActionPtr shoot = CreateAction("shoot");     // no limit
    // The ids choose the actor's counters, so they must be set before any question about cooldown
    // or uses. Different ids keep the two actions from sharing counters.
    grenade->Id = 3;
    shoot->Id = 4;
    EXPECT_FALSE(grenade->IsOnCooldown(actor));
    EXPECT_FALSE(grenade->IsUsedUp(actor));
    actor.Cooldowns[3] = 1;
    actor.Uses[3] = 1;
    // Fifty uses do not exhaust an action without a limit, whereas a single use exhausts the
    // grenade.
    actor.Uses[4] = 50;
    EXPECT_TRUE(grenade->IsOnCooldown(actor));
    EXPECT_TRUE(grenade->IsUsedUp(actor));
    EXPECT_FALSE(shoot->IsUsedUp(actor));
    actor.Cooldowns[3] = 0;
    EXPECT_FALSE(grenade->IsOnCooldown(actor));
}

TEST_F(ActionTest, AnActionLivesWhileItIsHeld)
{
    ActionPtr first = CreateAction("shoot");
    Action* const raw = first.get();
    ActionPtr second = first;
    // Giving up one holder must leave the object alive for the other, at the same address and with
    // its definition intact.
    first.reset();
    EXPECT_EQ(second.get(), raw);
    EXPECT_EQ(second->Definition->GetName(), const_string_ref("shoot"));
}

TEST_F(ActionTest, TheFirstCreatorOfAClassStays)
{
    // Throw already has the fixture's creator. The second registration is ignored, so the grenade
    // is still a FakeAction and not the plain Action built here.
    RegisterActionCreator("Throw", [](std::shared_ptr<const ActionDefinition> definition) {
        return ActionPtr(new Action(std::move(definition)));
    });
    const ActionPtr grenade = CreateAction("grenade");
    EXPECT_NE(dynamic_cast<const test::FakeAction*>(grenade.get()), nullptr);
}

TEST_F(ActionTest, EveryActionClassHasACreatorAndTheGuardAndWalkTheirKinds)
{
    RegisterActionTypes();
    EXPECT_EQ(kActionClassNames.front(), "Activate");
    EXPECT_EQ(kActionClassNames.back(), "SelfDestruct");
    // The cast looks at a temporary action, which lives until the end of the full expression, so
    // the pointer is valid for the comparison.
    EXPECT_NE(dynamic_cast<const ActionGuard*>(CreateAction("guard").get()), nullptr);
    EXPECT_NE(dynamic_cast<const ActionWalk*>(CreateAction("walk").get()), nullptr);
    EXPECT_NE(dynamic_cast<const ActionMelee*>(CreateAction("melee").get()), nullptr);
    for (const char* name : {"attack", "roam", "heal", "overcharge", "taunt", "melee"})
        EXPECT_NE(CreateAction(name), nullptr) << name;
}

TEST_F(ActionTest, OrderKindsHaveTheirNamesAndWeightsAddUp)
{
    const std::vector<std::string_view> names = {"Idle", "Move",  "Approach", "Flee",
                                                 "Fire", "Melee", "Ability"};
    for (int32_t kind = 0; kind < int32_t(names.size()); ++kind)
        EXPECT_EQ(OrderKindName(kind), names[size_t(kind)]);
    // Indices just past either end give an empty name instead of reading outside the list.
    EXPECT_EQ(OrderKindName(7), "");
    EXPECT_EQ(OrderKindName(-1), "");
    AIWeight weight;
    weight.Constant = 2.0f;
    weight.Linear = 0.5f;
    AIOrder order;
    // Each call adds Constant + Linear x input: 2 + 0.5 x 4 = 4, then 2 + 0.5 x 0 = 2, for a total
    // of 6. An input of zero is recorded as well.
    order.AddWeight(weight, 4.0f);
    order.AddWeight(weight, 0.0f);
    EXPECT_FLOAT_EQ(order.Weight, 6.0f);
    ASSERT_EQ(order.AppliedWeights.size(), 2u);
    // The order keeps the address of the weight, not a copy, so the weight must outlive any use of
    // this list.
    EXPECT_EQ(order.AppliedWeights[0].first, &weight);
    EXPECT_TRUE(order.Pending);
    EXPECT_EQ(order.AbilityIndex, -1);
}

} // namespace
} // namespace vek
