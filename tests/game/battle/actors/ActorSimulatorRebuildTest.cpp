/*
 * Puts modifiers on an actor and takes them off again, and checks what the rebuild of its actions
 * derives each time: the action list, cooldowns, turn budget, hit points, damage and properties.
 * The modifiers are built by hand and stored in the actor's Modifiers map under a group name; the
 * helpers that change the map run the rebuild straight after. The expectations rest on one rule:
 * definitions are derived afresh from the tables, not from the previous result, so removing a
 * modifier brings the earlier values back. Actions that are still wanted stay the same objects
 * throughout.
 */
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"

#include "ActorSimulatorFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class ActorSimulatorRebuildTest : public test::ActorSimulatorFixture
{
protected:
    // A modifier made by hand; the sample modifiers change no actions.
    static std::shared_ptr<ModifierDefinition> Modifier(const std::function<void(ModifierDefinition&)>& fill)
    {
        auto modifier = std::make_shared<ModifierDefinition>();
        // This id comes back as the Source of the damage modifiers that a rebuild hands to the
        // actor, which the attack modifier test compares.
        modifier->localizedNameId = const_string_ref("modifier_test");
        fill(*modifier);
        return modifier;
    }
    static std::shared_ptr<ModifierDefinition> GrantsMove()
    {
        return Modifier([](ModifierDefinition& m) { m.changes.actions = {const_string_ref("move")}; });
    }
    static std::shared_ptr<ModifierDefinition> ShootCooldown(int32_t cooldown)
    {
        // The cooldown is a difference, not a replacement: with a change of 1 the rebuilt action
        // has the table's cooldown plus 1. The change is filed under the same action name that it
        // carries.
        return Modifier([cooldown](ModifierDefinition& m) {
            ActionChange change;
            change.action = const_string_ref("shoot");
            change.cooldown = cooldown;
            m.changes.actionChanges[change.action] = change;
        });
    }
    void Put(Actor& actor, const std::string& group, std::shared_ptr<const ModifierDefinition> modifier)
    {
        // Appends, so a second modifier under the same group would stack with the first. The tests
        // give each modifier its own group so that Take can remove one and leave the others.
        actor.Modifiers[group].emplace_back(std::move(modifier));
        Actors().RebuildActorActions(actor);
    }
    void Take(Actor& actor, const std::string& group)
    {
        actor.Modifiers.erase(group);
        Actors().RebuildActorActions(actor);
    }
    static int32_t ShootCooldownOf(const Actor& actor)
    {
        for (const ActionPtr& action : actor.Actions)
            if (action->Definition->GetName().view() == "shoot")
                return action->Definition->cooldown;
        return -1;
    }
};

TEST_F(ActorSimulatorRebuildTest, GrantedActionsFollowTheWantedCountsKeepingTheFirstInListOrder)
{
    Actor& ava = SpawnActor("ava"); // move, shoot, walk, attack, guard, roam, activate
    // Holding the pointer lets the test compare identity: the rebuild has to keep this very
    // object, not make an equal one in its place.
    const ActionPtr firstMove = ava.Actions[0];
    Put(ava, "haste", GrantsMove());
    ASSERT_EQ(ActionNames(ava), (std::vector<std::string>{"move", "shoot", "walk", "attack", "guard", "roam",
                                                          "activate", "move"}));
    EXPECT_EQ(ava.Actions[0], firstMove) << "existing actions survive";
    EXPECT_NE(ava.Actions[7]->Id, firstMove->Id);

    // Two moves are wanted, one from the definition's list and one from the haste modifier. These
    // two extra grants make four, so the next rebuild has to drop two.
    for (int i = 0; i < 2; ++i)
        simulator->GetActorSimulator().GetActionSimulator().GrantDefaultAction(ava, const_string_ref("move"));
    // Taken after the extra grants and before the rebuild, so it shows that the survivor at index
    // 7 is the action that already stood there.
    const ActionPtr thirdMove = ava.Actions[7];
    Actors().RebuildActorActions(ava);
    ASSERT_EQ(ActionNames(ava), (std::vector<std::string>{"move", "shoot", "walk", "attack", "guard", "roam",
                                                          "activate", "move"}))
        << "the surplus goes";
    EXPECT_EQ(ava.Actions[7], thirdMove);

    Take(ava, "haste");
    EXPECT_EQ(ActionNames(ava),
              (std::vector<std::string>{"move", "shoot", "walk", "attack", "guard", "roam", "activate"}));
}

TEST_F(ActorSimulatorRebuildTest, ActionChangesStartAgainFromTheTablesDefinitionEachRebuild)
{
    Actor& ava = SpawnActor("ava");
    // Read from the table rather than written as a number, so the steps hold whatever cooldown the
    // sample data gives the action.
    const int32_t table = ActionDefinition::GetTable().FindRecord("shoot")->cooldown;
    struct Step
    {
        const char* name;
        std::function<void(Actor&)> change;
        int32_t cooldown;
    };
    // The steps run in order on one actor, each building on the modifiers left by the one before.
    // Rebuilding with both still on must give table + 2 again; a rebuild that started from its own
    // last result would reach table + 4.
    const std::vector<Step> steps = {
        {"one modifier", [&](Actor& a) { Put(a, "a", ShootCooldown(1)); }, table + 1},
        {"two", [&](Actor& a) { Put(a, "b", ShootCooldown(1)); }, table + 2},
        {"rebuilt again", [&](Actor& a) { Actors().RebuildActorActions(a); }, table + 2},
        {"one taken off", [&](Actor& a) { Take(a, "a"); }, table + 1},
        {"none left: the table's own", [&](Actor& a) { Take(a, "b"); }, table},
    };
    for (const Step& step : steps) {
        step.change(ava);
        EXPECT_EQ(ShootCooldownOf(ava), step.cooldown) << step.name;
    }
    EXPECT_EQ(ActionDefinition::GetTable().FindRecord("shoot")->cooldown, table)
        << "the table is not changed";
    // With no change left the action points at the table's shared definition itself, not at a copy
    // with equal values.
    EXPECT_EQ(ava.Actions[1]->Definition, ActionDefinition::GetTable().Find("shoot"));
}

TEST_F(ActorSimulatorRebuildTest, ADisabledActorIsDoneAtOnceAndItsTurnFinishesInTheSameCall)
{
    world->TurnFactions = {"crew"};
    struct Case
    {
        const char* name;
        const char* faction;
        bool finished;
    };
    for (const Case c : {Case{"of the turn's faction", "crew", true}, Case{"of another", "pirates", false}}) {
        SCOPED_TRACE(c.name);
        Actor& actor = SpawnActor("ava");
        actor.Faction = const_string_ref(c.faction);
        actor.ActionsLeft = 2;
        actor.WalkDistanceLeft = 3.0f;
        // The tally has to be in place before the stun, because Put rebuilds at once and the
        // actor-done step runs inside that call. One step takes the tally from 100 rounds to 99,
        // which reads as 1.
        PutActorDoneTally(actor);
        Put(actor, "stun", Modifier([](ModifierDefinition& m) { m.disableAction = true; }));
        // Both actors lose what is left of their budget; being of the turn's faction decides just
        // whether the turn also finishes.
        EXPECT_EQ(actor.ActionsLeft, 0);
        EXPECT_EQ(actor.WalkDistanceLeft, 0.0f);
        EXPECT_EQ(actor.ActorDef->actionsPerTurn, 0);
        EXPECT_EQ(actor.ActorDef->walkDistance, 0.0f);
        EXPECT_EQ(actor.TurnFinished, c.finished);
        EXPECT_EQ(ActorDoneSteps(actor), c.finished ? 1 : 0);
    }
}

TEST_F(ActorSimulatorRebuildTest, ARaisedMaximumRaisesTheHitPointsUnlessLoadedAndALoweredOneClamps)
{
    const auto tough =
        Modifier([](ModifierDefinition& m) { m.changes.folded.intSums[FoldedProperties::kHitPoints] = 5; });
    struct Case
    {
        const char* name;
        int32_t stage;
        int32_t withModifier;
    };
    // The maximum goes from 6 to 6 + 5 = 11. In this battle the current 4 rises by the same 5 to
    // 9; a loaded actor keeps its 4, since its hit points come from the save.
    for (const Case c : {Case{"in this battle", 0, 9}, Case{"loaded", 1, 4}}) {
        SCOPED_TRACE(c.name);
        Actor& ava = SpawnActor("ava"); // 6 of 6
        ava.HitPoints = 4;
        ava.InsertionState = c.stage;
        Put(ava, "tough", tough);
        EXPECT_EQ(ava.ActorDef->hitPoints, 11);
        EXPECT_EQ(ava.HitPoints, c.withModifier);
        // Valid under the raised maximum of 11 but above the table's 6, so taking the modifier off
        // has something to clamp.
        ava.HitPoints = 10;
        Take(ava, "tough");
        EXPECT_EQ(ava.HitPoints, 6) << "clamped to the lowered maximum";
    }
}

TEST_F(ActorSimulatorRebuildTest, TheDifficultysDamageMultiplierGoesToActorsWithoutDamageOverrides)
{
    persistent->Difficulty = "Casual"; // enemies deal half
    struct Case
    {
        const char* name;
        const char* definition;
        const char* faction;
        float multiplier;
    };
    const std::vector<Case> cases = {
        {"a crew member with its own damage", "ava", "crew", 1.0f},
        {"an enemy", "pirate_grunt", "pirates", 0.5f},
        {"an enemy won over", "pirate_grunt", "crew", 1.0f},
    };
    for (const Case& c : cases) {
        Actor& actor = SpawnActor(c.definition);
        // The faction changes after the actor has joined, so the multiplier must be worked out by
        // another rebuild. The same pirate definition gives 0.5 as an enemy and 1.0 once it is of
        // the crew.
        actor.Faction = const_string_ref(c.faction);
        Actors().RebuildActorActions(actor);
        EXPECT_EQ(actor.ActorDef->damageMultiplier, c.multiplier) << c.name;
        EXPECT_EQ(actor.Definition, actor.ActorDef) << c.name;
    }
}

TEST_F(ActorSimulatorRebuildTest, AttackModifiersAndPropertiesOfTheModifiersReachTheActor)
{
    Actor& ava = SpawnActor("ava");
    Put(ava, "hot", Modifier([](ModifierDefinition& m) {
            DamageInfo hot;
            hot.amount = 2;
            m.changes.damage[const_string_ref("Default")] = hot;
            m.changes.properties.GetOrAdd("AddAmmo") = 1;
        }));
    // Both modifiers name AddAmmo, 1 and 2, and the rebuilt definition holds their sum of 3. The
    // immunity comes from this one alone, so taking it off must clear the actor's flag as well.
    Put(ava, "hotter", Modifier([](ModifierDefinition& m) {
            m.changes.properties.GetOrAdd("AddAmmo") = 2;
            m.changes.properties.GetOrAdd("ImmuneToTargeting") = true;
        }));
    ASSERT_EQ(ava.DamageModifiers[const_string_ref("Default")].size(), 1u);
    EXPECT_EQ(ava.DamageModifiers[const_string_ref("Default")][0].Damage.amount, 2);
    EXPECT_EQ(ava.DamageModifiers[const_string_ref("Default")][0].Source, const_string_ref("modifier_test"));
    EXPECT_TRUE(ava.DamageModifiers[const_string_ref("Melee")].empty());
    EXPECT_EQ(ava.ActorDef->properties.GetInt("AddAmmo", 0), 3) << "integers add up";
    EXPECT_TRUE(ava.ImmuneToTargeting);
    Take(ava, "hotter");
    EXPECT_EQ(ava.ActorDef->properties.GetInt("AddAmmo", 0), 1) << "each rebuild starts from the table";
    EXPECT_FALSE(ava.ImmuneToTargeting);
}

} // namespace
} // namespace vek
