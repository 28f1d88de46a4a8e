// Aiming and one volley of a weapon: the angles, the damage spread over the projectiles, the drop rule,
// the camera's focus and the sequence's linger.
#include "engine/foundation/math/Angle.h"
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "game/actions/attacks/AttackStats.h"
#include "game/battle/actors/AimSimulator.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/definitions/objects/GameObjectModes.h"
#include "game/definitions/presentation/AnimationDefinition.h"
#include "game/script/sequences/SequenceProjectile.h"

#include "../../../support/ScopedRow.h"
#include "../physics/ProjectileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vek::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Puts a gunner and a grunt in one row with plain aim curves, so that a shot fired straight right
// meets the grunt. The tests swap weapon and round definitions for the length of a test, fire
// through the aim simulator, and read the shots and the projectile sequence back from the world.
class AimFireTest : public ProjectileFixture
{
protected:
    void SetUp() override
    {
        ProjectileFixture::SetUp();
        // The flags are reached through the class and not through this battle, so a value set by
        // an earlier test would otherwise carry over.
        AimSimulator::GetDebugFlags() = {};
        gunner = &SpawnAt("crew_gunner", {1, 2});
        grunt = &SpawnAt("pirate_grunt", {6, 2});
        // More than a full volley of 10 can take, so the grunt survives and the damage can be read
        // from what is left.
        grunt->HitPoints = 50;
        Dress(*grunt, false);
        // Shots leave at the height of the grunt's box, from the pivot: the measured curves are put aside.
        gunner->AimCurve = AimCurve();
        grunt->AimCurve = AimCurve();
        gunner->AimCurve.pivotHeight = kChestHeight;
        grunt->AimCurve.pivotHeight = kChestHeight;
        // Sequence() returns the first projectile sequence it meets, so none may be left from the
        // setup.
        world->Sequences.clear();
        Arm(*gunner, 10);
        Arm(*grunt, 0);
    }
    AimSimulator& Aim() const { return Actors().GetAimSimulator(); }
    // The scatter gun with the action's damage as its override, aimed straight right, one volley per action.
    void Arm(Actor& actor, int32_t damage)
    {
        actor.Weapon = const_string_ref("scatter_gun");
        // Cleared because an action weapon takes precedence over the weapon in hand.
        actor.ActionWeapon = {};
        RedefineActor(actor, [damage](ActorDefinition& definition) {
            definition.weaponDamageOverride = damage;
            definition.directionMode = kDirectionFlipX;
        });
        actor.Facing = {1.0f, 0.0f};
        actor.AimAngle = 0.0f;
        actor.ShotsThisAction = 1;
        // Starting the count at zero makes the next volley the first of its action. Arm also turns
        // the actor to the right, so a test that wants the grunt to fire left must set its facing
        // after this call.
        actor.ProjectilesFired = 0;
    }
    std::vector<Projectile*> LiveShots() const
    {
        std::vector<Projectile*> shots;
        world->Registry.Projectiles.ForEach([&](Projectile& shot) {
            // Removed shots stay in the registry until removals are flushed, so they are filtered
            // out here.
            if (shot.RemovalState == 0)
                shots.push_back(&shot);
        });
        // Sorting by id gives the shots a fixed order, which the tests rely on when they compare
        // amounts and angles by position.
        std::sort(shots.begin(), shots.end(),
                  [](const Projectile* a, const Projectile* b) { return a->Id < b->Id; });
        return shots;
    }
    SequenceProjectile* Sequence() const
    {
        // The cast rests on the type name. The result is null when no volley has started a
        // sequence, and the pointer is good just as long as the world keeps that sequence.
        for (const SequencePtr& sequence : world->Sequences)
            if (sequence && sequence->GetTypeName() == "projectile")
                return static_cast<SequenceProjectile*>(sequence.get());
        return nullptr;
    }
    static std::function<void(WeaponDefinition&)> Gun(int32_t count, float spread = 0.0f, bool even = false)
    {
        // Captures by value, because the returned function runs after this call's parameters are
        // gone.
        return [=](WeaponDefinition& weapon) {
            weapon.Projectile = const_string_ref("pistol_round");
            weapon.ProjectileCount = count;
            weapon.Ammo = 1;
            weapon.Spread = spread;
            weapon.EvenSpread = even;
            // The weapon gets no damage of its own, so what a shot deals comes from the actor's
            // override and the round.
            weapon.Damage = DamageInfo();
        };
    }
    // The round with no damage of its own.
    static void Harmless(ProjectileDefinition& round) { round.Damage.amount = 0; }

    Actor* gunner = nullptr;
    Actor* grunt = nullptr;
};

TEST_F(AimFireTest, ResolvingAnAbsoluteAngleIntoFacingAndRelativeAim)
{
    struct Case
    {
        float angle;
        float facing;
        float relative;
    };
    // A leftward angle is mirrored to pi minus itself: pi/2 stays pi/2 and 3pi/2 becomes -pi/2.
    // Both verticals count as facing left. 5.0 points right and is brought into range as 5 - 2pi,
    // about -1.28.
    const Case cases[] = {{0.0f, 1.0f, 0.0f},
                          {kPi / 2.0f, -1.0f, kPi / 2.0f},
                          {3.0f * kPi / 2.0f, -1.0f, -kPi / 2.0f},
                          {5.0f, 1.0f, 5.0f - kTwoPi},
                          {-0.5f, 1.0f, -0.5f}};
    for (const Case& each : cases) {
        fpVector2 facing(0.0f, 0.0f);
        // A value no case expects, so a result that was never written fails the check.
        float relative = 99.0f;
        Aim().ResolveAimAngle(*gunner, facing, relative, each.angle);
        SCOPED_TRACE(each.angle);
        EXPECT_FLOAT_EQ(facing.x, each.facing);
        EXPECT_NEAR(relative, each.relative, 1e-5f);
    }
    // An actor aiming by a rotate bone keeps its facing.
    RedefineActor(*gunner, [](ActorDefinition& definition) {
        definition.simpleAimRotateBone = const_string_ref("Arm");
    });
    fpVector2 facing(-1.0f, 0.0f);
    float relative = 0.0f;
    // An angle of 2.0 points left and would become pi - 2, about 1.14, for an actor that flips.
    // Here it must come back unchanged.
    Aim().ResolveAimAngle(*gunner, facing, relative, 2.0f);
    EXPECT_FLOAT_EQ(facing.x, -1.0f);
    EXPECT_FLOAT_EQ(relative, 2.0f);
    // The target lies behind the gunner, so an actor that turned with its aim would flip to the
    // left.
    gunner->AimTargetPoint = gunner->Body.GetPosition() + fpVector2(-100.0f, 0.0f);
    gunner->Facing = {1.0f, 0.0f};
    Aim().UpdateFacingFromAim(*gunner);
    EXPECT_FLOAT_EQ(gunner->Facing.x, 1.0f) << "drag aiming keeps the facing too";
}

TEST_F(AimFireTest, AFacingRelativeAngleMirrorsOnlyForFlippingActors)
{
    gunner->Facing = {-1.0f, 0.0f};
    EXPECT_FLOAT_EQ(Actor::NormalizeAimAngle(*gunner, 0.3f), kPi - 0.3f);
    RedefineActor(*gunner, [](ActorDefinition& definition) { definition.directionMode = kDirectionRotate; });
    EXPECT_FLOAT_EQ(Actor::NormalizeAimAngle(*gunner, 0.3f), 0.3f);
    // The result is kept between 0 and 2pi, so a small negative angle comes back as one just short
    // of a full turn.
    EXPECT_NEAR(Actor::NormalizeAimAngle(*gunner, -0.3f), kTwoPi - 0.3f, 1e-5f);
}

TEST_F(AimFireTest, TheAngleTowardsAPointNeverCrossesTheVerticalOnTheFarSide)
{
    AimCurve curve;
    // Every pose puts the muzzle off the line so that the correction is +0.2 at the raw angle 1.5.
    const float d = 100.0f;
    const fpVector2 u(std::cos(1.5f), std::sin(1.5f));
    // At right angles to the aim line and d * tan(0.2) long, about 20.3 for d = 100, which is what
    // makes the correction 0.2.
    const fpVector2 offset = fpVector2(u.y, -u.x) * (d * std::tan(0.2f));
    // Every pose gets the same offset, so the result does not depend on which poses the curve
    // picks for the angle.
    for (AimPose& pose : curve.poses)
        pose.offset = offset;
    // 1.5 + 0.2 = 1.7 would lie past the vertical at pi/2, about 1.5707963. The result stops
    // roughly 0.00001 short of it, so the aim stays on the side of the target.
    EXPECT_FLOAT_EQ(curve.AngleTowards({0.0f, 0.0f}, u * d), 1.5707864f);
    AimCurve straight;
    EXPECT_FLOAT_EQ(straight.AngleTowards({0.0f, 0.0f}, fpVector2(std::cos(0.3f), std::sin(0.3f)) * d), 0.3f);
}

// Ten points over three shots give 3 each with 1 left over. The remainder goes to the shot that
// hits first, here the first of three equal ones, so the amounts are 4, 3 and 3 and the volley
// still deals exactly 10.
TEST_F(AimFireTest, AVolleySpreadsTheActionsDamageAndTheEarliestHitTakesTheRemainder)
{
    ScopedRow<WeaponDefinition> gun("scatter_gun", Gun(3));
    ScopedRow<ProjectileDefinition> round("pistol_round", Harmless);
    Aim().Fire(*gunner, nullptr, 0, false);
    EXPECT_EQ(gunner->ProjectileDivisor, 3);
    EXPECT_EQ(gunner->DamageRemainder, 1);
    EXPECT_EQ(gunner->DamageRemainderGiven, 1);
    const std::vector<Projectile*> shots = LiveShots();
    ASSERT_EQ(shots.size(), 3u);
    std::vector<int32_t> amounts;
    for (const Projectile* shot : shots) {
        amounts.push_back(shot->Damage.amount);
        EXPECT_EQ(shot->TraceFlag, Projectile::kLive);
        EXPECT_TRUE(shot->Events.empty()) << "re-armed for its flight";
        EXPECT_FLOAT_EQ(shot->Damage.modifierFactor, 1.0f / 3.0f);
    }
    EXPECT_EQ(amounts, (std::vector<int32_t>{4, 3, 3})) << "equal first hits keep their order";
    // The volley is traced as it is fired, so the grunt already carries the predicted hits before
    // any shot has moved.
    int32_t predicted = 0;
    for (const GameObject::PredictedHit& hit : grunt->PredictedHits)
        predicted += hit.Damage;
    EXPECT_EQ(predicted, 10);

    // In flight the shots deal what was predicted.
    for (int i = 0; i < 60; ++i)
        Frame(kFrame);
    EXPECT_EQ(grunt->HitPoints, 40);
    EXPECT_TRUE(grunt->PredictedHits.empty()) << "the shots' predictions went with them";
}

TEST_F(AimFireTest, ShotsWithNothingToDealAreDroppedForAComputerShooter)
{
    ScopedRow<WeaponDefinition> gun("scatter_gun", Gun(4));
    ScopedRow<ProjectileDefinition> round("pistol_round", Harmless);
    grunt->Facing = {-1.0f, 0.0f};
    Aim().Fire(*grunt, nullptr, 0, true);
    EXPECT_TRUE(LiveShots().empty());
    EXPECT_TRUE(grunt->AbortAction);

    Aim().Fire(*gunner, nullptr, 0, true);
    EXPECT_EQ(LiveShots().size(), 4u) << "the player's shots stay";
    EXPECT_FALSE(gunner->AbortAction);
    // These shots have to be gone before the next volley, or LiveShots() would count them with the
    // grunt's.
    for (Projectile* shot : LiveShots())
        Entities().RemoveEntity(*shot, true);
    world->FlushRemovals();

    // Two points over four shots: the first two may take one each.
    Arm(*grunt, 2);
    // Still set from the first volley, so it is cleared to show that this one sets it again.
    grunt->AbortAction = false;
    grunt->Facing = {-1.0f, 0.0f};
    Aim().Fire(*grunt, nullptr, 0, true);
    EXPECT_EQ(LiveShots().size(), 2u);
    EXPECT_TRUE(grunt->AbortAction);
}

TEST_F(AimFireTest, AnEvenSpreadFansTheShotsAsTuned)
{
    ScopedRow<WeaponDefinition> gun("scatter_gun", Gun(3, 0.6f, true));
    Aim().Fire(*gunner, nullptr, 0, true);
    std::vector<float> angles;
    for (const Projectile* shot : LiveShots())
        angles.push_back(std::atan2(shot->Velocity.y, shot->Velocity.x));
    ASSERT_EQ(angles.size(), 3u);
    // The fan starts at minus half the spread and advances by the spread divided by the count: 0.6
    // / 3 = 0.2, so -0.3, -0.1 and 0.1. The far edge at +0.3 gets no shot.
    EXPECT_NEAR(angles[0], -0.3f, 1e-5f);
    EXPECT_NEAR(angles[1], -0.1f, 1e-5f);
    EXPECT_NEAR(angles[2], 0.1f, 1e-5f);
}

TEST_F(AimFireTest, TheCameraFocusGoesToTheHighestPriorityAndTheEarlierShotAmongEquals)
{
    ScopedRow<WeaponDefinition> gun("scatter_gun", Gun(1));
    ScopedRow<ProjectileDefinition> round("pistol_round", [](ProjectileDefinition& definition) {
        // With both masks empty the round passes through objects, so one shot meets both crates
        // and their priorities can compete.
        definition.ObjectStopMask = 0;
        definition.ObjectBounceMask = 0;
    });
    grunt->HitPoints = 0; // out of the way
    struct Case
    {
        int32_t nearPriority;
        int32_t farPriority;
        bool nearWins;
    };
    // The far crate wins just when its priority is strictly higher; at equal priority the crate
    // that is hit earlier keeps the focus.
    const Case cases[] = {{1, 2, false}, {2, 1, true}, {1, 1, true}};
    for (const Case& each : cases) {
        GameObject& nearCrate =
            Crate(Chest(*gunner) + fpVector2(200.0f, 0.0f), {-20.0f, -20.0f, 40.0f, 40.0f});
        GameObject& farCrate =
            Crate(Chest(*gunner) + fpVector2(320.0f, 0.0f), {-20.0f, -20.0f, 40.0f, 40.0f});
        nearCrate.HitPoints = farCrate.HitPoints = 100;
        Redefine(nearCrate, [&](GameObjectDefinition& d) { d.focusCameraOnHitPriority = each.nearPriority; });
        Redefine(farCrate, [&](GameObjectDefinition& d) { d.focusCameraOnHitPriority = each.farPriority; });
        // A volley that continues an action keeps its sequence, and with it the old focus.
        // Clearing the sequences and the shot count makes each case start anew.
        world->Sequences.clear();
        gunner->ProjectilesFired = 0;
        Aim().Fire(*gunner, nullptr, 0, true);
        ASSERT_NE(Sequence(), nullptr);
        SCOPED_TRACE(each.nearPriority * 10 + each.farPriority);
        EXPECT_EQ(Sequence()->FocusTargetId, each.nearWins ? nearCrate.Id : farCrate.Id);
        EXPECT_EQ(Sequence()->FocusPriority, std::max(each.nearPriority, each.farPriority));
        for (Projectile* shot : LiveShots())
            Entities().RemoveEntity(*shot, true);
        Entities().RemoveEntity(nearCrate, true);
        Entities().RemoveEntity(farCrate, true);
        // The crates of this case must be out of the way before the next pair is put in the same
        // places.
        world->FlushRemovals();
    }
}

TEST_F(AimFireTest, AContinuedVolleyKeepsTheSequenceAndABurstSendsNoFire)
{
    ScopedRow<WeaponDefinition> gun("scatter_gun", Gun(1));
    gunner->AnimationMachine =
        std::make_shared<BehaviorMachine>(*GetAnimationMachines().at("gunner_pose"), nullptr);
    gunner->AnimationMachine->SetState("Idle");
    Aim().Fire(*gunner, nullptr, 0, true);
    // A trigger sent to the machine shows in its state after a step, so without this call the
    // check would pass even if a Fire had been sent.
    gunner->AnimationMachine->Step();
    EXPECT_EQ(gunner->GetAnimationStateName(), "Idle") << "a burst leaves the animation to its action";
    SequenceProjectile* first = Sequence();
    ASSERT_NE(first, nullptr);
    // Copies, since the sequence object itself lives on and could be changed by the second volley.
    const fpRect bounds = first->Bounds;
    const fpRect camera = first->CameraRect;
    EXPECT_GT(bounds.width, 0.0f);

    // Another angle and another view would give a new sequence different bounds and a different
    // camera. Finding the old values shows that the second volley left both alone.
    gunner->AimAngle = -0.4f;
    world->ViewRect = {1.0f, 2.0f, 3.0f, 4.0f};
    Aim().Fire(*gunner, nullptr, 0, false);
    EXPECT_EQ(Sequence(), first) << "the volley continues the sequence";
    EXPECT_EQ(std::count_if(world->Sequences.begin(), world->Sequences.end(),
                            [](const SequencePtr& s) { return s->GetTypeName() == "projectile"; }),
              1);
    EXPECT_EQ(first->Bounds.width, bounds.width);
    EXPECT_EQ(first->Bounds.y, bounds.y);
    EXPECT_EQ(first->CameraRect.x, camera.x);
    gunner->AnimationMachine->Step();
    EXPECT_EQ(gunner->GetAnimationStateName(), "Fire");
}

TEST_F(AimFireTest, TheShotSequenceWaitsWhileTheShooterPerforms)
{
    ScopedRow<WeaponDefinition> gun("scatter_gun", Gun(1));
    Aim().Fire(*gunner, nullptr, 0, true);
    SequenceProjectile* sequence = Sequence();
    ASSERT_NE(sequence, nullptr);
    // With its shots gone the sequence has nothing left to follow, so the shooter's action is what
    // holds it open.
    for (Projectile* shot : LiveShots())
        Entities().RemoveEntity(*shot, true);
    world->FlushRemovals();
    gunner->Shooting = true;
    ASSERT_FALSE(gunner->Actions.empty());
    // The wait needs an action that is really under way, so the action, its state and the shooting
    // flag are all set.
    gunner->CurrentAction = gunner->Actions.front();
    gunner->ActionState = Actor::kActionPerforming;
    const float linger = sequence->LingerTime;
    Aim().UpdateSequences(0.5f);
    EXPECT_FLOAT_EQ(sequence->LingerTime, linger);
    gunner->ActionState = Actor::kActionSelected;
    // Once the action is merely selected the linger time runs again, and a step longer than the
    // whole of it ends the sequence at once.
    Aim().UpdateSequences(linger + 0.1f);
    EXPECT_TRUE(sequence->Done);
}

TEST_F(AimFireTest, AComputerActorsAimReachesItsGoalFromAnyFacing)
{
    // Enemies join inactive, so the grunt is woken by hand.
    grunt->Active = true;
    for (const float start : {0.0f, 1.2f, -1.4f}) {
        // 0.2 and 6.0 point right while 2.9 and 4.6 point left, so each start is tried both with
        // and without a turn to the other side.
        for (const float target : {0.2f, 2.9f, 4.6f, 6.0f}) {
            grunt->Facing = start > 0.0f ? fpVector2(-1.0f, 0.0f) : fpVector2(1.0f, 0.0f);
            grunt->AimAngle = start;
            Aim().AimAt(*grunt, target);
            for (int i = 0; i < 30; ++i)
                Frame(1.0f / 30.0f);
            SCOPED_TRACE(start * 100 + target);
            // The goal and the current angle are both relative to the facing; the next check turns
            // the angle into an absolute one, which must match the target whichever way the actor
            // ended up facing.
            EXPECT_LE(std::abs(grunt->AimGoal - grunt->AimAngle), 1e-5f);
            EXPECT_NEAR(Actor::GetNormalizedAimAngle(*grunt), target, 1e-4f);
        }
    }
}

TEST_F(AimFireTest, ThePreviewEndsAtItsFirstEventAfterTheLaunchElseAtItsLastPoint)
{
    ScopedRow<WeaponDefinition> gun("scatter_gun", Gun(1));
    Projectile* preview = Aim().GetOrCreateAimPreview(*gunner);
    ASSERT_NE(preview, nullptr);
    const auto point = [](float x) { return Projectile::PathPoint{{}, 0.0f, {x, 5.0f}}; };
    const auto event = [](int32_t kind, int32_t index) {
        ProjectileEvent made;
        made.Kind = kind;
        made.PointIndex = index;
        return made;
    };
    struct Case
    {
        const char* name;
        std::vector<ProjectileEvent> events;
        bool found;
        float x;
    };
    // The bounce refers to point 1, so the preview ends at x = 20. A launch does not count as an
    // end, so the other two cases fall back to the last point at x = 30.
    const Case cases[] = {
        {"a launch and a bounce",
         {event(ProjectileEvent::kLaunch, 0), event(ProjectileEvent::kBounce, 1)},
         true,
         20.0f},
        {"the launch alone", {event(ProjectileEvent::kLaunch, 0)}, true, 30.0f},
        {"no events", {}, true, 30.0f},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Path and events are written by hand, so the end point is tested without tracing a real
        // shot.
        preview->RecordedPath = {point(10.0f), point(20.0f), point(30.0f)};
        preview->Events = each.events;
        fpVector2 end;
        ASSERT_EQ(Aim().GetPreviewEndPoint(*gunner, end), each.found);
        EXPECT_EQ(end, fpVector2(each.x, 5.0f));
    }
    preview->RecordedPath.clear();
    // When nothing has been traced the call reports false and must leave the caller's point as it
    // was.
    fpVector2 untouched(-1.0f, -1.0f);
    EXPECT_FALSE(Aim().GetPreviewEndPoint(*gunner, untouched)) << "nothing traced yet";
    EXPECT_EQ(untouched, fpVector2(-1.0f, -1.0f));
}

TEST_F(AimFireTest, AMuzzleAtThePivotIsClearInTheRoomAndBlockedInsideAWall)
{
    // Nothing measured the aim curve: the muzzle is the pivot itself, and the trace between them has no
    // length.
    gunner->AimCurve = {};
    // Confirms the premise: without an offset in the curve the muzzle and the pivot coincide,
    // whatever the angle.
    ASSERT_EQ(gunner->AimCurve.GetMuzzlePosition(At(2.5f, 2.5f), 0.3f),
              gunner->AimCurve.GetPivot(At(2.5f, 2.5f)));
    Crate(At(3.5f, 2.5f));
    struct Case
    {
        const char* name;
        fpVector2 position;
        bool clear;
    };
    // A trace without length cannot meet the crate's box, so standing inside it counts as clear.
    // The hull wall must block all the same, which a test of the trace alone would miss.
    const Case cases[] = {
        {"in the room", At(2.5f, 2.5f), true},
        {"inside a crate's box (no length to meet it)", At(3.5f, 2.5f), true},
        {"inside the hull wall", At(9.5f, 2.5f), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(Aim().IsMuzzleClearAt(*gunner, each.position, 0.3f), each.clear);
    }
}

TEST_F(AimFireTest, AttackStatsOfAnUnlistedNameAndTheModifiersThatCount)
{
    // A name the actor has no attack for yields neutral stats instead of a failure: no damage, a
    // multiplier of 1 and critical hits allowed.
    const DamageInfo none = GetAttackStats(*grunt, const_string_ref("Headbutt"));
    EXPECT_EQ(none.amount, 0);
    EXPECT_FLOAT_EQ(none.damageMultiplier, 1.0f);
    EXPECT_TRUE(none.canCrit);

    DamageInfo bonus;
    bonus.amount = 2;
    gunner->DamageModifiers[const_string_ref("Default")].push_back({const_string_ref("focus"), bonus});
    const int32_t base = GetAttackStats(*gunner, const_string_ref("Default")).amount;
    EXPECT_EQ(GetModifiedAttackStats(*gunner, const_string_ref("Default")).amount, base)
        << "a weapon of its own in hand takes no modifiers";
    gunner->Weapon = {};
    // Compared with stats read anew, not with the earlier base, because taking the weapon away can
    // change the base as well. The modifier's 2 points come on top.
    EXPECT_EQ(GetModifiedAttackStats(*gunner, const_string_ref("Default")).amount,
              GetAttackStats(*gunner, const_string_ref("Default")).amount + 2);
}

} // namespace
} // namespace vek::test
