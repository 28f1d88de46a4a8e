// Free fire's volleys: a computer actor's shot after its hold, the rounds of ammo fired for one action, the
// secondary weapon, the blocked muzzle, the charge beam, and a crew member who aims with the keys and kills.
#include "engine/foundation/math/Angle.h"
#include "engine/runtime/input/UserInput.h"
#include "game/actions/ai/AIActorContext.h"
#include "game/actions/attacks/ActionChargeBeam.h"
#include "game/battle/actors/AimSimulator.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/mission/perks/PerkDataChargebeam.h"
#include "game/mission/perks/PerkSimulator.h"

#include "../../support/ScopedRow.h"
#include "../../support/SureBarks.h"
#include "FreeFireFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {
namespace {

// Fires volleys in two ways: a standalone action pumped by hand, which bypasses the action hub, or
// one selected and confirmed through Actions(), which also covers the cost and the action's state.
// Both advance the battle by frames, so projectiles fly in either case.
class FreeFireVolleyTest : public FreeFireFixture
{
protected:
    // Runs a standalone action from its start to its end, confirmed at once; the volleys it fired.
    int32_t UseOnce(ActionFreeFire& fire, Actor& actor)
    {
        ActionContext begin = Context(actor);
        fire.Begin(begin);
        bool performing = false, finished = false;
        // Each frame confirms and aims until the context says Proceed, then performs. The cap of
        // 300 frames keeps an action that does not finish from hanging the test.
        for (int32_t frame = 0; frame < 300 && !finished; ++frame) {
            // Proceed, End and Reselect are read as this frame's answer, so the context is built
            // anew and no flag carries over.
            ActionContext context = Context(actor);
            if (!performing) {
                fire.Confirm(context);
                fire.UpdateSelected(kDt, context);
                performing = context.Proceed;
            } else {
                fire.UpdatePerform(kDt, context);
                // Proceed together with Reselect means another round: the use is not finished, and
                // the next frame goes back to confirming. Proceed without Reselect, or End,
                // finishes it.
                finished = context.End || (context.Proceed && !context.Reselect);
                performing = !context.Reselect;
            }
            Frame(kDt);
        }
        // An ASSERT cannot be used in a function that returns a value; this way End also runs
        // after a failure.
        EXPECT_TRUE(finished);
        ActionContext end = Context(actor);
        fire.End(end);
        // The count is that of one use: callers repeat uses on the same actor and expect the same
        // number each time, not a growing sum.
        return actor.ProjectilesFired;
    }
    std::string WeaponInHand(const Actor& actor) const
    {
        // A weapon set for the action takes precedence over the actor's own.
        return (actor.ActionWeapon.empty() ? actor.Weapon : actor.ActionWeapon).str();
    }
};

TEST_F(FreeFireVolleyTest, AComputerActorFiresWithinASecondPlusItsHoldAfterAutoConfirmAndTheShotHits)
{
    Actor& grunt = *enemy;
    // The crew member nearest the grunt stands in the line of fire.
    Actor& target = *world->Registry.FindActor(world->Party.back());
    ASSERT_GT(target.Body.GetPosition().x, crew->Body.GetPosition().x);
    Dress(target);
    grunt.Weapon = const_string_ref("pistol");
    grunt.Facing = {-1.0f, 0.0f};
    grunt.AimAngle = 1.0f;
    grunt.AiOrderAimAngle = kPi; // straight at the crew
    target.HitPoints = 50;
    ActionFreeFire fire(Changed("attack", {}));
    ActionContext begin = Context(grunt);
    fire.Begin(begin);
    // The second on top of the hold covers the turn from 1.0 to the goal. The order of pi points
    // left and the grunt faces left, so the shown aim ends at 0.
    const float limit = 1.0f + grunt.ActorDef->aimHoldDelay;
    int32_t frames = 0;
    bool fired = false;
    while (!fired && frames < 200) {
        ActionContext context = Context(grunt);
        fire.AutoConfirm(context);
        fire.UpdateSelected(kDt, context);
        fired = context.Proceed;
        ++frames;
        Frame(kDt);
    }
    ASSERT_TRUE(fired);
    // The firing frame is already in the count, hence one frame of tolerance.
    EXPECT_LE(float(frames) * kDt, limit + kDt);
    EXPECT_GT(float(frames) * kDt, grunt.ActorDef->aimHoldDelay) << "it holds its aim first";
    EXPECT_NEAR(grunt.AimAngle, 0.0f, 1e-5f) << "the shown aim reached the goal";
    EXPECT_EQ(grunt.ProjectilesFired, 1);
    // The action itself is not updated any more; these frames just let the projectile travel.
    for (int32_t i = 0; i < 90; ++i)
        Frame(kDt);
    EXPECT_LT(target.HitPoints, 50) << "the volley flew and hit";
}

TEST_F(FreeFireVolleyTest, TwoRoundsOfAmmoFireTwiceButTheActionIsCountedOnce)
{
    ScopedRow<WeaponDefinition> pistol("pistol", [](WeaponDefinition& weapon) { weapon.Ammo = 2; });
    enemy->HitPoints = 50;
    crew->ActionsLeft = 2;
    ASSERT_TRUE(Actions().SelectActionByName(*crew, "attack"));
    // Holding the pointer keeps the action alive, so the later comparisons cannot be fooled by a
    // new action at the same address.
    const ActionPtr action = crew->CurrentAction;
    Actions().ConfirmCurrentAction(*crew);
    // Waits for both conditions, since the projectile is counted while the volley may still be
    // performing.
    ASSERT_TRUE(StepUntil(
        [&] { return crew->ProjectilesFired == 1 && crew->ActionState == Actor::kActionSelected; }));
    EXPECT_EQ(crew->ActionsLeft, 1) << "counted after the first volley";
    EXPECT_TRUE(crew->PerformedAction);
    EXPECT_EQ(crew->CurrentAction, action) << "back to aiming for the second round";
    // The condition has a side effect: it confirms before each step, so the second round goes off
    // as soon as the action accepts it.
    ASSERT_TRUE(StepUntil([&] {
        Actions().ConfirmCurrentAction(*crew);
        return crew->ProjectilesFired == 2;
    }));
    ASSERT_TRUE(StepUntil([&] { return crew->CurrentAction != action; }));
    EXPECT_EQ(crew->ActionsLeft, 1) << "no second cost";
    EXPECT_EQ(crew->ShotsFired, 0);
}

TEST_F(FreeFireVolleyTest, ASecondaryWeaponAlternatesAcrossFiredUsesButNotAcrossACancel)
{
    ScopedRow<WeaponDefinition> pistol("pistol", [](WeaponDefinition& weapon) { weapon.Ammo = 1; });
    RedefineActor(*crew, [](ActorDefinition& definition) {
        definition.weaponSecondary = const_string_ref("rail_rifle");
    });
    enemy->HitPoints = 500;
    ActionFreeFire fire(Changed("attack", {}));
    // The first use already takes the secondary weapon. One action object serves all three uses,
    // with one round of ammo each, so a use is exactly one volley.
    const std::vector<std::string> expected = {"rail_rifle", "pistol", "rail_rifle"};
    for (const std::string& next : expected) {
        EXPECT_EQ(UseOnce(fire, *crew), 1);
        EXPECT_EQ(WeaponInHand(*crew), next);
    }
    // Begun and ended without a shot: the weapon stays.
    ActionContext context = Context(*crew);
    // Had the cancel counted as a use, the weapon would now be the pistol again.
    fire.Begin(context);
    fire.End(context);
    EXPECT_EQ(WeaponInHand(*crew), "rail_rifle");
}

TEST_F(FreeFireVolleyTest, APlayersBlockedMuzzleDoesNotFire)
{
    // The crew member faces the hull wall at its left, and its gun reaches forward into it (the curve is
    // measured facing right and mirrored).
    crew->Facing = {-1.0f, 0.0f};
    // Every pose gets the offset, so the muzzle is in the wall whatever the aim angle. The offset
    // of 130 is more than a tile's width of 120.
    for (AimPose& pose : crew->AimCurve.poses)
        pose.offset = {130.0f, 0.0f};
    ASSERT_TRUE(Actions().SelectActionByName(*crew, "attack"));
    Step();
    // Without a blocked aim at the start, the missing shot below would prove nothing.
    ASSERT_FALSE(simulator->GetActorSimulator().GetAimSimulator().IsAimClear(*crew));
    Actions().ConfirmCurrentAction(*crew);
    for (int32_t i = 0; i < 30; ++i)
        Step();
    EXPECT_TRUE(crew->AimBlocked);
    EXPECT_EQ(crew->ProjectilesFired, 0);
    EXPECT_EQ(crew->ActionState, Actor::kActionSelected);
    // An infinite timer means that no shot is due, so the 30 steps did not merely end before a
    // delayed one.
    EXPECT_EQ(CurrentFreeFire(*crew)->FireTimer, std::numeric_limits<float>::infinity())
        << "the request is spent; the player confirms again";
}

TEST_F(FreeFireVolleyTest, ABurstFiresEveryShotAndOneWithoutAnIntervalJumpsToItsAngles)
{
    enemy->HitPoints = 500;
    crew->Weapon = const_string_ref("burst_rifle"); // "RapidFire" 3 shots
    // With an interval of 0 there is no time to sweep between angles, so the turn speed is
    // expected to be 0 while all three shots still fire.
    for (const float interval : {0.12f, 0.0f}) {
        SCOPED_TRACE(interval);
        ScopedRow<WeaponDefinition> rifle(
            "burst_rifle", [interval](WeaponDefinition& weapon) { weapon.RapidFireTime = interval; });
        ActionFreeFire fire(Changed("attack", {}));
        EXPECT_EQ(UseOnce(fire, *crew), 3);
        EXPECT_EQ(fire.BurstAngles.size(), 3u);
        if (interval == 0.0f)
            EXPECT_EQ(fire.BurstTurnSpeed, 0.0f);
    }
}

TEST_F(FreeFireVolleyTest, AComputerActorsBurstSweepsItsPlannedAnglesWithoutTheHubPullingItBack)
{
    Actor& grunt = *enemy;
    crew->HitPoints = 500;
    grunt.Weapon = const_string_ref("burst_rifle");
    // The spread sets the planned angles apart, so that the burst has something to sweep across.
    ScopedRow<WeaponDefinition> rifle("burst_rifle", [](WeaponDefinition& weapon) {
        weapon.AngleOffsetMin = -0.2f;
        weapon.AngleOffsetMax = 0.2f;
    });
    grunt.Active = true; // its turn: the hub turns an active actor's aim
    grunt.Facing = {-1.0f, 0.0f};
    grunt.AimAngle = 0.5f;
    grunt.AiOrderAimAngle = kPi;
    ActionFreeFire fire(Changed("attack", {}));
    ActionContext begin = Context(grunt);
    fire.Begin(begin);
    bool performing = false, finished = false;
    int32_t sweepFrames = 0;
    for (int32_t frame = 0; frame < 300 && !finished; ++frame) {
        ActionContext context = Context(grunt);
        if (!performing) {
            fire.AutoConfirm(context);
            fire.UpdateSelected(kDt, context);
            performing = context.Proceed;
        } else {
            fire.UpdatePerform(kDt, context);
            finished = context.End || (context.Proceed && !context.Reselect);
        }
        Frame(kDt);
        // Checked after Frame, where the hub has had its chance to turn the aim. What is left of
        // the turn is speed times remaining time: at 2 radians a second with 0.05 seconds to go,
        // the aim is 0.1 short of the next angle.
        if (performing && fire.ShotsLeft >= 2 && fire.RapidTimer > 0.0f) {
            // On the straight sweep towards the next planned angle, whatever the hub did this frame.
            EXPECT_NEAR(grunt.AimAngle, fire.NextBurstAngle - fire.BurstTurnSpeed * fire.RapidTimer, 1e-4f)
                << "frame " << frame;
            ++sweepFrames;
        }
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(grunt.ProjectilesFired, 3);
    // Guards against a pass in which the sweep check above hardly ran.
    EXPECT_GT(sweepFrames, 2);
    ASSERT_EQ(fire.BurstAngles.size(), 3u);
    const float last = grunt.AimAngle;
    for (int32_t i = 0; i < 10; ++i)
        Frame(kDt);
    EXPECT_NEAR(grunt.AimAngle, last, 1e-5f) << "the aim stays where the burst ended";
}

TEST_F(FreeFireVolleyTest, AnActionThatIgnoresRapidFireFiresABurstWeaponOnce)
{
    enemy->HitPoints = 500;
    crew->Weapon = const_string_ref("burst_rifle"); // "RapidFire" 3 shots
    for (const char* ignore : {"false", "true"}) {
        SCOPED_TRACE(ignore);
        ActionFreeFire fire(Changed("attack", {{"IgnoreRapidFire", ignore}}));
        // Compared as a string, because comparing the two character pointers would compare
        // addresses.
        const bool single = std::string(ignore) == "true";
        EXPECT_EQ(UseOnce(fire, *crew), single ? 1 : 3);
        EXPECT_EQ(crew->ShotsThisAction, single ? 1 : 3);
    }
}

TEST_F(FreeFireVolleyTest, TheMuzzleEffectFollowsTheMuzzleWhileAimingAndGoesWithTheShot)
{
    enemy->HitPoints = 500;
    ActionFreeFire fire(Changed("attack", {{"MuzzleEffect", "muzzle_flash"}}));
    ActionContext begin = Context(*crew);
    fire.Begin(begin);
    fire.AimAnimationPending = false;
    ActionContext first = Context(*crew);
    fire.UpdateSelected(kDt, first);
    const uint32_t id = fire.MuzzleEffectId;
    const Entity* effect = world->Registry.FindEntity(id);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Body.GetPosition(), Actor::GetMuzzlePosition(*crew));

    // No frame is run in this test, so the effect can follow the move of 15 through UpdateSelected
    // alone.
    crew->Body.SetPosition(crew->Body.GetPosition() + fpVector2(15.0f, 0.0f));
    ActionContext second = Context(*crew);
    fire.UpdateSelected(kDt, second);
    EXPECT_EQ(fire.MuzzleEffectId, id) << "the same effect, moved";
    EXPECT_EQ(effect->Body.GetPosition(), Actor::GetMuzzlePosition(*crew));

    fire.Confirm(second);
    ActionContext shot = Context(*crew);
    fire.UpdateSelected(kDt, shot);
    ASSERT_TRUE(shot.Proceed) << "fired";
    fire.UpdatePerform(kDt, shot);
    EXPECT_EQ(fire.MuzzleEffectId, 0u);
    // Looked up again by id, since the earlier pointer may be dead by now. An effect that is still
    // registered but marked for removal counts as gone.
    const Entity* gone = world->Registry.FindEntity(id);
    EXPECT_TRUE(gone == nullptr || gone->RemovalState != 0);
    ActionContext end = Context(*crew);
    fire.End(end);
}

TEST_F(FreeFireVolleyTest, AChargedWeaponChargesOnOneUseAndFiresOnTheNext)
{
    enemy->HitPoints = 500;
    crew->Weapon = const_string_ref("grenade_launcher");
    const test::ScopedSureBarks sure;
    test::GiveBarkLines(*crew, {"charging"});
    test::RevealCells(*world);
    ActionFreeFire fire(Changed("attack", {}));
    // The charging use runs to its end without a projectile. The charge is kept on the actor, and
    // the next use spends it.
    EXPECT_EQ(UseOnce(fire, *crew), 0);
    EXPECT_TRUE(crew->Charging);
    EXPECT_EQ(crew->PendingBarkType, "charging");
    EXPECT_EQ(UseOnce(fire, *crew), 1);
    EXPECT_FALSE(crew->Charging);
    EXPECT_TRUE(fire.ChargedShot);
    EXPECT_EQ(crew->Cooldowns[fire.Id], 1) << "the weapon's extra cooldown";
}

class ChargeBeamTest : public FreeFireVolleyTest
{
protected:
    PerkDataChargebeam& GiveCharges(int32_t charges)
    {
        auto data = std::make_shared<PerkDataChargebeam>(PerkDefinition::GetTable().Find("chargebeam"));
        data->Charges = charges;
        // Adds to the perks without replacing an earlier one, so tests clear the list before
        // giving another number of charges. The returned reference is valid while the list holds
        // the data.
        crew->Perks.push_back(data);
        return *data;
    }
    std::unique_ptr<ActionChargeBeam> Beam() const
    {
        return std::make_unique<ActionChargeBeam>(
            Changed("charge_beam", {{"WeaponCharge1", "burst_rifle"}, {"WeaponCharge2", "rail_rifle"}}));
    }
};

TEST_F(ChargeBeamTest, WithoutChargesItCannotBePerformed)
{
    const std::unique_ptr<ActionChargeBeam> beam = Beam();
    const AIActorContext context = AIActorContext::ForActor(*simulator, *world, *crew);
    EXPECT_FALSE(beam->CanPerform(context)) << "no perk";
    // The stray 9 shows that a failed query empties the list and does not leave old steps in it.
    std::vector<int32_t> steps{9};
    EXPECT_FALSE(simulator->GetPerkSimulator().GetChargeBeamSteps(*crew, steps));
    EXPECT_TRUE(steps.empty());
    GiveCharges(0);
    EXPECT_FALSE(beam->CanPerform(context));
    EXPECT_NE(beam->Feedback, "") << "its own reason";
    // Removes the perk with 0 charges, which would otherwise still be on the actor next to the new
    // one.
    crew->Perks.clear();
    GiveCharges(1);
    EXPECT_TRUE(beam->CanPerform(context));
    EXPECT_EQ(beam->WeaponName, "burst_rifle");
}

TEST_F(ChargeBeamTest, ThreeChargesOverTwoWeaponsTakeTheSecondAndFiringSpendsThem)
{
    struct Case
    {
        const char* name;
        const char* steps;
        int32_t amount;
    };
    // With 3 charges the third step applies, 4 in "1;2;4". A shorter list gives its last step, 2
    // in "1;2". The weapon is capped likewise: three charges take the second of two.
    const Case cases[] = {
        {"the third step", "1;2;4", 4}, {"the last of two steps", "1;2", 2}, {"no steps", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps are changed on a copy, so the table's perk keeps its own for other tests.
        auto perk = std::make_shared<PerkDefinition>(*PerkDefinition::GetTable().Find("chargebeam"));
        perk->properties.GetOrAdd("ChargeStepDamage") = Variant(c.steps);
        crew->Perks.clear();
        auto data = std::make_shared<PerkDataChargebeam>(perk);
        data->Charges = 3;
        crew->Perks.push_back(data);
        const std::unique_ptr<ActionChargeBeam> beam = Beam();
        ASSERT_EQ(beam->ChargeWeapons.size(), 2u);
        ASSERT_TRUE(beam->CanPerform(AIActorContext::ForActor(*simulator, *world, *crew)));
        EXPECT_EQ(beam->WeaponName, "rail_rifle");
        ActionContext context = Context(*crew);
        // Asking for the modifier spends the charges, so it is not a plain getter: a second call
        // finds none and adds 0.
        EXPECT_EQ(beam->GetDamageModifier(context)->amount, c.amount);
        EXPECT_EQ(data->Charges, 0);
        EXPECT_EQ(beam->GetDamageModifier(context)->amount, 0) << "spent";
    }
}

TEST_F(FreeFireVolleyTest, ACrewMemberAimsWithTheKeysAndKillsAnEnemy)
{
    enemy->HitPoints = 1;
    const uint32_t enemyId = enemy->Id;
    // A killed actor leaves the registry; its record is not read after.
    const auto alive = [&] {
        const Actor* target = world->Registry.FindActor(enemyId);
        return target && target->RemovalState == 0 && target->HitPoints > 0;
    };
    crew->AimGoal = crew->AimAngle = -0.35f; // aiming over the enemy's head
    ASSERT_TRUE(Actions().SelectActionByName(*crew, "attack"));
    bool keyed = false;
    for (int32_t frame = 0; frame < 600 && alive(); ++frame) {
        // New input each frame, so a key counts as released once the aim is level.
        UserInput input;
        const float aim = crew->AimAngle;
        // A negative angle points up, so from -0.35 the down key brings the aim towards 0. Within
        // 0.01 of level no key is pressed, and the shot is confirmed if the action is waiting for
        // it.
        if (std::abs(aim) > 0.01f) {
            ActionState& key = input.GetAction(aim < 0.0f ? "move_down" : "move_up");
            key.flags = kActionDown;
            key.value = 1.0f;
            keyed = true;
        } else if (crew->ActionState == Actor::kActionSelected) {
            Actions().ConfirmCurrentAction(*crew);
        }
        simulator->HandleInput(input);
        Frame(kDt);
    }
    EXPECT_TRUE(keyed);
    EXPECT_FALSE(alive());
    EXPECT_GE(crew->ProjectilesFired, 1);
}

} // namespace
} // namespace vek::test
