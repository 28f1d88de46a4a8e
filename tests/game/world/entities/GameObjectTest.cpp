/*
 * Checks what a game object, loot, door or actor holds right after it is built from a sample
 * definition, and how its basic operations behave from there. Objects are constructed directly
 * from a definition and the global random generator, without any record being loaded. The later
 * tests change one object at a time: its path, animation triggers, visual rig or visual parts.
 */
#include "engine/foundation/math/Random.h"
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/definitions/presentation/AnimationDefinition.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"
#include "game/world/entities/Loot.h"

#include "../../../support/ErrorOf.h"
#include "../../../support/SampleEntityTest.h"
#include "../../../support/WalkTiles.h"

#include <gtest/gtest.h>

#include <set>

namespace vek {
namespace {

class GameObjectTest : public test::SampleEntityTest
{
protected:
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. A missing name is
    // therefore reported, but the null pointer is still returned to the caller.
    static std::shared_ptr<const GameObjectDefinition> Object(const char* name)
    {
        auto definition = GameObjectDefinition::GetTable().Find(name);
        EXPECT_NE(definition, nullptr) << name;
        return definition;
    }
};

TEST_F(GameObjectTest, TakesItsStateFromTheSampleDefinitions)
{
    const GameObject trap(GameObject::kPlain, Object("vent_trap"), Random::GetGlobal());
    EXPECT_EQ(trap.Type, EntityType::GameObject);
    EXPECT_EQ(trap.Anchor, fpVector2(0.5f, 0.5f));
    EXPECT_EQ(trap.Body.CollisionCategory, uint32_t(kObjectKindInteractable));
    EXPECT_EQ(trap.HitPoints, 0);
    EXPECT_TRUE(trap.NoHitPoints);
    EXPECT_EQ(trap.Faction, const_string_ref("pirates"));
    EXPECT_EQ(trap.TurnsAlive, 6);
    EXPECT_TRUE(trap.Activation.Active);
    EXPECT_TRUE(trap.Activation.Enabled);
    // The definition's fade starts after its delay.
    EXPECT_TRUE(trap.FadeCountdown.IsRunning());
    // The delay counts towards the remaining time, which is why 2.5 s remain of a fade that itself
    // lasts only 0.5 s.
    EXPECT_FLOAT_EQ(trap.FadeCountdown.Remaining(), 2.5f);
    EXPECT_FLOAT_EQ(trap.FadeCountdown.Duration(), 0.5f);
    ASSERT_NE(trap.AnimationMachine, nullptr);
    EXPECT_EQ(trap.IsInAnimationState("closed"), 1);
    EXPECT_EQ(trap.IsInAnimationState("open"), 0);
    EXPECT_FALSE(trap.IsActor());

    const Loot crate(Object("cargo_crate"), Random::GetGlobal());
    EXPECT_EQ(crate.Anchor, fpVector2(0.5f, 1.0f));
    EXPECT_FALSE(crate.NoHitPoints);
    EXPECT_EQ(crate.ObjectType, GameObject::kPlain);
    // Without a fade of its own: the default 0.8 s, stopped.
    EXPECT_FALSE(crate.FadeCountdown.IsRunning());
    EXPECT_FLOAT_EQ(crate.FadeCountdown.Duration(), 0.8f);
    EXPECT_EQ(crate.AnimationMachine, nullptr);
    // 2 is the answer for an object without an animation machine, distinct from 1 for "in that
    // state" and 0 for "in another state". Code that treats the result as a bool would take it for
    // a yes.
    EXPECT_EQ(crate.IsInAnimationState("closed"), 2);

    const Door door(Object("airlock_door"), Random::GetGlobal());
    EXPECT_EQ(door.Body.CollisionCategory, uint32_t(kObjectKindDoor | kObjectKindInteraction));
    EXPECT_FALSE(door.DockingDoor);
    EXPECT_FALSE(door.OpenOnAlarm);
    EXPECT_TRUE(door.RoomLinks.empty());
    EXPECT_EQ(door.GetAnimationStateName(), "closed");
}

TEST_F(GameObjectTest, AnActorTakesItsKitAndAlertFlagsFromItsDefinition)
{
    const auto gunner = ActorDefinition::GetTable().Find("crew_gunner");
    ASSERT_NE(gunner, nullptr);
    const Actor actor(gunner, Random::GetGlobal());
    EXPECT_TRUE(actor.IsActor());
    EXPECT_EQ(actor.ObjectType, GameObject::kActor);
    EXPECT_EQ(actor.HitPoints, 6);
    EXPECT_EQ(actor.Hat, gunner->hat);
    // Without this line the comparison above would also pass if both hats were empty.
    EXPECT_FALSE(actor.Hat.empty());
    EXPECT_EQ(actor.Weapon, const_string_ref("pistol"));
    EXPECT_TRUE(actor.ActionWeapon.empty());
    EXPECT_TRUE(actor.NeverActivate);
    EXPECT_FALSE(actor.NoIntro);
    // With no action under way the name equals a default-constructed reference.
    EXPECT_EQ(actor.GetCurrentActionName(), const_string_ref());
    ASSERT_NE(actor.AnimationMachine, nullptr);
    EXPECT_EQ(actor.IsInAnimationState("idle"), 1);
}

// While an actor has walk tiles, its tile position is the first of them and not the tile under its
// body. The body stays at (2, 3) here, yet the answer changes to (5, 3).
TEST_F(GameObjectTest, AnActorOnAPathStandsOnItsFirstStep)
{
    Actor actor(ActorDefinition::GetTable().Find("crew_gunner"), Random::GetGlobal());
    actor.Body.SetPosition(actor.TileToWorld({2, 3}));
    EXPECT_EQ(actor.GetTilePosition(), iVector2(2, 3));
    test::SetWalkTiles(actor, {iVector2(5, 3), iVector2(6, 3)});
    EXPECT_EQ(actor.GetTilePosition(), iVector2(5, 3));
}

TEST_F(GameObjectTest, TrapStartRoundReachesBothEndsOfItsRange)
{
    std::set<int32_t> rounds;
    // Each construction draws a new start round. If the three values are equally likely, the
    // chance that 64 draws miss one of them is about 3 * (2/3)^64, or 2 in 100 billion. Comparing
    // whole sets also catches a value outside the range, such as 0 or 4.
    for (int i = 0; i < 64; ++i)
        rounds.insert(
            GameObject(GameObject::kPlain, Object("vent_trap"), Random::GetGlobal()).TrapStartRound);
    EXPECT_EQ(rounds, (std::set<int32_t>{1, 2, 3}));
}

TEST_F(GameObjectTest, AnimationTriggersMarkOnlyObjectsThatAreNotActors)
{
    GameObject trap(GameObject::kPlain, Object("vent_trap"), Random::GetGlobal());
    trap.RaiseAnimationTrigger("open");
    // The mark is set by raising the trigger, before the machine has stepped; the state itself
    // changes only with the step.
    EXPECT_TRUE(trap.AnimationChanged);
    trap.AnimationMachine->Step();
    EXPECT_EQ(trap.IsInAnimationState("open"), 1);

    Actor actor(ActorDefinition::GetTable().Find("crew_gunner"), Random::GetGlobal());
    actor.RaiseAnimationTrigger("aim");
    EXPECT_FALSE(actor.AnimationChanged);
}

TEST_F(GameObjectTest, AMachineTheRegistryLacksIsOutOfRange)
{
    // The definition is copied before it is changed, because the one in the table is shared with
    // the other objects built from it.
    auto definition = std::make_shared<GameObjectDefinition>(*Object("vent_trap"));
    definition->visuals.Animation = const_string_ref("no_such_machine");
    EXPECT_THROW(
        {
            try {
                GameObject object(GameObject::kPlain, definition, Random::GetGlobal());
            } catch (const std::out_of_range& error) {
                EXPECT_STREQ(error.what(), "vek::unordered_map::at");
                // Rethrown so that EXPECT_THROW still sees the exception; the inner handler is
                // there only to check its text.
                throw;
            }
        },
        std::out_of_range);
}

TEST_F(GameObjectTest, TheOwnRigIsACopyMadeOnFirstUse)
{
    Loot crate(Object("cargo_crate"), Random::GetGlobal());
    EXPECT_FALSE(crate.OwnVisualRig.has_value());
    // The first call makes the copy and the second returns the same one, so the new scale is kept.
    // The shared definition must stay at 1.5, or other objects of this kind would change size as
    // well.
    crate.GetVisualRig().Scale = {3.0f, 3.0f};
    EXPECT_EQ(crate.GetVisualRig().Scale, fpVector2(3.0f, 3.0f));
    EXPECT_EQ(crate.Definition->visuals.Scale, fpVector2(1.5f, 1.5f));
}

TEST_F(GameObjectTest, VisualPartsAreRemovedByName)
{
    GameObject trap(GameObject::kPlain, Object("vent_trap"), Random::GetGlobal());
    // This leaves the list empty, so the four parts added next are all it contains.
    trap.RemoveVisualPart(const_string_ref("glow"));
    EXPECT_TRUE(trap.VisualsDirty);
    EXPECT_TRUE(trap.GetVisualParts().empty());

    for (const char* name : {"glow", "sparks", "glow", "smoke"})
        trap.AddVisualPart({const_string_ref(name)});
    // Cleared because the flag is still set from the first removal and would hide a second one
    // that failed to set it.
    trap.VisualsDirty = false;
    // Removes both parts of that name, not just the first, and keeps the order of the rest: glow,
    // sparks, glow, smoke becomes sparks, smoke.
    trap.RemoveVisualPart(const_string_ref("glow"));
    EXPECT_TRUE(trap.VisualsDirty);
    ASSERT_EQ(trap.GetVisualParts().size(), 2u);
    EXPECT_EQ(trap.GetVisualParts()[0].Name, const_string_ref("sparks"));
    EXPECT_EQ(trap.GetVisualParts()[1].Name, const_string_ref("smoke"));
}

} // namespace
} // namespace vek
