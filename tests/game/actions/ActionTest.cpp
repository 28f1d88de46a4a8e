#include "engine/foundation/math/Random.h"
#include "game/actions/ActionFactory.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/world/entities/Actor.h"

#include "../../support/SampleEntityTest.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using ActionTest = test::SampleEntityTest;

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
    grenade->Id = 3;
    shoot->Id = 4;
    EXPECT_FALSE(grenade->IsOnCooldown(actor));
    EXPECT_FALSE(grenade->IsUsedUp(actor));
    actor.Cooldowns[3] = 1;
    actor.Uses[3] = 1;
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
    first.reset();
    EXPECT_EQ(second.get(), raw);
    EXPECT_EQ(second->Definition->GetName(), const_string_ref("shoot"));
}

} // namespace
} // namespace vek
