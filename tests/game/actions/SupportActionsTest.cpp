/*
 * Performs the healing, modifier, taunt and self-destruct actions on the crew member whose turn it
 * is and checks what they leave behind in the world. Availability and performance are tested
 * apart: CanPerform decides and leaves its reason in Feedback, while UpdatePerform acts without
 * asking it. Each action here finishes within a single frame. Since the world and the actor carry
 * over between the cases of a table, every case first sets the hit points, perks or tile it
 * depends on.
 */
#include "game/actions/ActionContext.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/ai/AIOrder.h"
#include "game/actions/support/ActionChargeHeal.h"
#include "game/actions/support/ActionHeal.h"
#include "game/actions/support/ActionSelfDestruct.h"
#include "game/actions/support/ActionSetModifier.h"
#include "game/actions/support/ActionTaunt.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/mission/perks/PerkDataChargebeam.h"
#include "game/mission/perks/PerkSimulator.h"
#include "game/script/sequences/SequenceProjectile.h"

#include "../../support/HeadlessBattle.h"
#include "../../support/WorldTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class SupportActionsTest : public test::HeadlessBattle
{
protected:
    void SetUp() override
    {
        HeadlessBattle::SetUp();
        // A fatal failure inside a helper ends only that helper. The wrapper ends the set-up as
        // well, so that no current actor is read from a battle that did not start.
        ASSERT_NO_FATAL_FAILURE(BeginFirstTurn());
        crew = Current();
    }
    // The sample definition with the properties set.
    static std::shared_ptr<ActionDefinition>
    Changed(const char* name, const std::vector<std::pair<const char*, const char*>>& values)
    {
        // Copied so that the shared table keeps its sample values for the other tests.
        auto definition = std::make_shared<ActionDefinition>(*ActionDefinition::GetTable().Find(name));
        for (const auto& [key, value] : values)
            definition->properties.GetOrAdd(key) = Variant(value);
        return definition;
    }
    void Perform(Action& action)
    {
        ActionContext context{*simulator, *world, *crew};
        action.UpdatePerform(kDt, context);
        // Part of the helper on purpose: every action performed through it must be done in its
        // first frame.
        EXPECT_TRUE(context.Proceed);
    }
    std::vector<std::string> Texts() const { return test::WorldTextLines(*world); }

    Actor* crew = nullptr;
};

TEST_F(SupportActionsTest, AHealMendsItsAmountOrAllThatIsMissing)
{
    struct Case
    {
        const char* name;
        const char* healMax;
        int32_t healed;
    };
    const std::vector<Case> cases = {{"its amount of 3", "false", 3}, {"all that is missing", "true", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionHeal heal(Changed("heal", {{"HealMax", c.healMax}})); // "HealAmount" 3
        const int32_t full = crew->ActorDef->hitPoints;
        // Set again for every case, since the first one leaves the actor 2 short of full. With 5
        // missing, an amount of 3 mends 3, while "HealMax" ignores the amount and mends all 5.
        crew->HitPoints = full - 5;
        EXPECT_TRUE(heal.CanPerform(AIActorContext::ForActor(*simulator, *world, *crew)));
        Perform(heal);
        EXPECT_EQ(crew->HitPoints, full - 5 + c.healed);
        // The newest text is read next, so the list must not be empty.
        ASSERT_FALSE(Texts().empty());
        EXPECT_EQ(Texts().back(), "+ " + std::to_string(c.healed));
    }
}

TEST_F(SupportActionsTest, NobodyHurtMeansNoHeal)
{
    ActionHeal heal(ActionDefinition::GetTable().Find("heal"));
    crew->HitPoints = crew->ActorDef->hitPoints;
    EXPECT_FALSE(heal.CanPerform(AIActorContext::ForActor(*simulator, *world, *crew)));
    EXPECT_EQ(heal.Feedback,
              LocalizationHandler::Instance()->GetLine("action_disabled_no_injured_feedback").str());
    const size_t texts = Texts().size();
    // Performed although it is unavailable, to show that the update itself neither raises the hit
    // points above the maximum nor shows a text for a heal of zero.
    Perform(heal);
    EXPECT_EQ(crew->HitPoints, crew->ActorDef->hitPoints);
    EXPECT_EQ(Texts().size(), texts);
}

TEST_F(SupportActionsTest, AFullTeamHealListsTheWholeFaction)
{
    ActionHeal heal(Changed("heal", {{"FullTeam", "true"}}));
    std::vector<uint32_t> ids;
    // The call returns false and still fills the list, so its result does not tell whether any ids
    // were collected.
    EXPECT_FALSE(heal.CollectTargets(*simulator, *crew, ids));
    std::vector<uint32_t> party = world->Party;
    // Both lists are sorted because only membership matters here; the action lists the crew in
    // another order than the party does.
    std::sort(ids.begin(), ids.end());
    std::sort(party.begin(), party.end());
    EXPECT_EQ(ids, party) << "the crew, in the world's order";
}

TEST_F(SupportActionsTest, ASetModifierIsUnavailableWhileTheModifierIsOn)
{
    ActionSetModifier overcharge(ActionDefinition::GetTable().Find("overcharge")); // "overheated", 1 damage
    // Built once and used before and after performing. The second answer differs, so availability
    // is read from the live actor and not from a copy made here.
    const AIActorContext context = AIActorContext::ForActor(*simulator, *world, *crew);
    EXPECT_TRUE(overcharge.CanPerform(context));
    const int32_t hitPoints = crew->HitPoints;
    Perform(overcharge);
    EXPECT_EQ(crew->HitPoints, hitPoints - 1);
    EXPECT_FALSE(overcharge.CanPerform(context));
    EXPECT_EQ(overcharge.Feedback,
              LocalizationHandler::Instance()->GetLine("action_disabled_already_active_feedback").str());
    // The first modifier is still on the actor, but an action that names none has nothing to find
    // already active, so it stays available.
    ActionSetModifier plain(Changed("overcharge", {{"Modifier", ""}}));
    EXPECT_TRUE(plain.CanPerform(context));
}

// The number of charges selects the step, the missing hit points cap the result, and the whole
// store is emptied whichever step was reached. With 3 charges and 1 point missing, the step of 4
// mends 1 and still leaves no charges.
TEST_F(SupportActionsTest, AChargeHealSpendsEveryChargeOnTheStepItReaches)
{
    // The charge perk mends 2 for one charge and 4 for two or more.
    ActionChargeHeal heal(Changed("heal", {}));
    struct Case
    {
        const char* name;
        bool perk;
        int32_t charges;
        int32_t missing;
        bool available;
        const char* feedback;
        int32_t healed;
    };
    const std::vector<Case> cases = {
        {"3 charges: the last step", true, 3, 5, true, "", 4},
        {"1 charge: the first step", true, 1, 5, true, "", 2},
        {"capped at what is missing", true, 3, 1, true, "", 1},
        {"no charge perk: available, heals nothing", false, 0, 5, true, "", 0},
        {"no charges left", true, 0, 5, false, "action_disabled_no_charges", 0},
        {"unhurt", true, 3, 0, false, "action_disabled_no_injured_feedback", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        crew->Perks.clear();
        // Stays empty in the case without the perk. Otherwise it shares the perk data with the
        // actor, so the charges can be read after the action has spent them.
        std::shared_ptr<PerkDataChargebeam> charges;
        if (c.perk) {
            charges = std::make_shared<PerkDataChargebeam>(PerkDefinition::GetTable().Find("chargebeam"));
            charges->Charges = c.charges;
            crew->Perks.push_back(charges);
        }
        crew->HitPoints = crew->ActorDef->hitPoints - c.missing;
        // One action object serves all cases, so a reason left by an earlier refusal must not be
        // taken for this one's.
        heal.Feedback.clear();
        EXPECT_EQ(heal.CanPerform(AIActorContext::ForActor(*simulator, *world, *crew)), c.available);
        if (!c.available) {
            EXPECT_EQ(heal.Feedback, LocalizationHandler::Instance()->GetLine(c.feedback).str());
            // A refused case ends here; only the available ones are performed and measured.
            continue;
        }
        const int32_t before = crew->HitPoints;
        Perform(heal);
        EXPECT_EQ(crew->HitPoints - before, c.healed);
        if (charges)
            EXPECT_EQ(charges->Charges, 0);
    }
    crew->Perks.clear();
}

TEST_F(SupportActionsTest, ATauntAndAnAreaModifierReachTheirSidesAroundTheActor)
{
    // The sample actors have no collision box of their own.
    world->Registry.Actors.ForEach([this](Actor& actor) {
        simulator->GetPhysicsSimulator().SetCollisionBox(actor, {-30.0f, -45.0f, 60.0f, 60.0f});
    });
    // The ranges are widened so that distance leaves no enemy out.
    ActionTaunt taunt(Changed("taunt", {{"Range", "2000"}, {"LosRange", "2000"}}));
    Perform(taunt);
    for (const uint32_t id : enemyIds) {
        const Actor& enemy = *world->Registry.FindActor(id);
        const ActorModifier* taunted =
            simulator->GetActorSimulator().GetModifierSimulator().FindModifier(enemy, "taunt");
        ASSERT_NE(taunted, nullptr) << "enemy " << id;
        EXPECT_EQ(taunted->Source, crew->Id);
    }
    // With no modifier of its own and no damage, only the effect on the area remains to be
    // observed.
    ActionSetModifier mend(Changed("overcharge", {{"Modifier", ""},
                                                  {"TakeDamage", "0"},
                                                  {"AreaModifier", "mending"},
                                                  {"AreaModifierRange", "2000"},
                                                  {"AreaModifierFriends", "true"}}));
    const AIActorContext context = AIActorContext::ForActor(*simulator, *world, *crew);
    EXPECT_TRUE(mend.CanPerform(context));
    Perform(mend);
    EXPECT_TRUE(mend.CanPerform(context)) << "an area modifier alone never makes it unavailable";
    for (const uint32_t id : world->Party)
        EXPECT_TRUE(simulator->GetActorSimulator().GetModifierSimulator().HasModifier(
            *world->Registry.FindActor(id), "mending"));
    // The taunt reached these same enemies with an equal range, so it is the friends setting that
    // keeps them out, not distance.
    for (const uint32_t id : enemyIds)
        EXPECT_FALSE(simulator->GetActorSimulator().GetModifierSimulator().HasModifier(
            *world->Registry.FindActor(id), "mending"));
}

TEST_F(SupportActionsTest, ASelfDestructRemovesTheActorAndLingersOnTheSpot)
{
    // The action's class decides what happens, so the taunt's definition serves well enough here.
    ActionSelfDestruct blast(ActionDefinition::GetTable().Find("taunt"));
    Perform(blast);
    // The actor is marked for removal rather than gone at once, which is why it can still be read.
    EXPECT_NE(crew->RemovalState, 0);
    ASSERT_FALSE(world->Sequences.empty());
    // The cast gives null for any other kind of sequence, and the check after it then stops the
    // test before the linger time is read.
    const auto* shot = dynamic_cast<const SequenceProjectile*>(world->Sequences.back().get());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->LingerTime, Constants::GetDefault().cameraLingerTimeHurt);
}

TEST_F(SupportActionsTest, TheAiSelfDestructsOnlyNextToATarget)
{
    // Here the enemy plans the blast, so the crew is the target and the other enemy counts as its
    // own side.
    Actor& enemy = *world->Registry.FindActor(enemyIds[0]);
    // The sample actors have no collision box of their own.
    simulator->GetPhysicsSimulator().SetCollisionBox(*crew, {-30.0f, -15.0f, 60.0f, 30.0f});
    ActionSelfDestruct blast(ActionDefinition::GetTable().Find("taunt"));
    struct Case
    {
        const char* name;
        iVector2 tile;
        size_t orders;
    };
    const std::vector<Case> cases = {
        {"beside the crew", crew->GetTilePosition(), 1},
        {"among its own", world->Registry.FindActor(enemyIds[1])->GetTilePosition(), 0},
        {"outside the ship", {-20, -20}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AIActorContext context = AIActorContext::ForActor(*simulator, *world, enemy);
        // Only the tile to plan from is changed; the enemy itself does not move. Each case
        // therefore asks what a blast would be worth there, and the crew's own tile serves as the
        // spot next to a target.
        context.Tile = c.tile;
        std::vector<AIOrder> orders;
        blast.AddAIOrders(context, 0, orders);
        EXPECT_EQ(orders.size(), c.orders);
    }
}

} // namespace
} // namespace vek
