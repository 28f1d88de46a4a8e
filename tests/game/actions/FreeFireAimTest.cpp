// Aiming a free fire, frame by frame at 1/30 s: key acceleration, the stick's speed, its mirror and turn,
// the clamp, the aim gizmo's tap, drag and release, and the burst plans.
#include "engine/foundation/math/Angle.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/System.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"

#include "../../support/MenuFlagOverride.h"
#include "FreeFireFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vek::test {
namespace {

// Drives a free fire action against the crew member of a headless battle and reads the outcome off
// the actor, above all its aim goal, angle and sway. AimFrame puts the key delta and stick
// straight into the action and runs one selected frame, so its tests bypass input handling. The
// gizmo tests go through HandleInput instead, most of them on the action selected on the actor
// rather than on the fixture's own. The burst plan tests need no battle: they call the static
// planner with a seeded generator.
class FreeFireAimTest : public FreeFireFixture
{
protected:
    void SetUp() override
    {
        FreeFireFixture::SetUp();
        fire = std::make_unique<ActionFreeFire>(Changed("attack", {}));
        ActionContext context = Context(*crew);
        fire->Begin(context);
        // Cleared after Begin so that Begin cannot overwrite it; the tests count their frames from
        // the first AimFrame.
        fire->AimAnimationPending = false;
    }
    // One selected frame of the player's aim with the frame's keys and stick.
    void AimFrame(float keyDelta, fpVector2 stick = {0.0f, 0.0f})
    {
        // Both inputs are written on each call, so a stick left out means a centred stick and
        // nothing carries over from the frame before.
        fire->KeyAimDelta = keyDelta;
        fire->Stick = stick;
        // A new context for each frame, so that flags raised in one, such as Proceed, do not leak
        // into the next.
        ActionContext context = Context(*crew);
        fire->UpdateSelected(kDt, context);
    }

    // Never put on the actor: CurrentFreeFire reads the actor's CurrentAction, which is a
    // different object.
    std::unique_ptr<ActionFreeFire> fire;
};

TEST_F(FreeFireAimTest, HoldingAKeyAcceleratesTheAimAndLettingGoDrainsTheHoldThreeTimesAsFast)
{
    // Up to 0.13 s the samples fit the square of t / 0.13: 0.065 gives 0.5 * 0.5 = 0.25. At 0.5 s
    // the square would be about 14.8, so the expected 3 shows a slower rise from there on.
    EXPECT_FLOAT_EQ(ActionFreeFire::KeyAimAcceleration(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ActionFreeFire::KeyAimAcceleration(0.065f), 0.25f);
    EXPECT_FLOAT_EQ(ActionFreeFire::KeyAimAcceleration(0.13f), 1.0f);
    EXPECT_FLOAT_EQ(ActionFreeFire::KeyAimAcceleration(0.5f), 3.0f);

    // The rows share one running hold, so their order matters: 4 + 11 frames make 15/30 = 0.5 s, 5
    // more stay at the cap, 4 released ones take off 4 * 3/30 = 0.4 s, and the last takes the
    // remaining 0.1 s.
    struct Row
    {
        int32_t frames;
        float key;
        float hold;
    };
    // Frames of 1/30 s: four reach 0.133 s, fifteen the cap of 0.5 s; five released frames drain 0.5 s.
    const Row rows[] = {
        {4, 1.0f, 4.0f / 30.0f}, {11, 1.0f, 0.5f}, {5, 1.0f, 0.5f}, {4, 0.0f, 0.1f}, {1, 0.0f, 0.0f}};
    for (const Row& row : rows) {
        for (int32_t i = 0; i < row.frames; ++i)
            AimFrame(row.key);
        EXPECT_NEAR(fire->AimHoldTime, row.hold, 1e-5f);
    }
    // While the hold drains the aim stays where the keys left it.
    const float goal = crew->AimGoal;
    // Without this, an aim that had not moved at all would pass the equalities below.
    EXPECT_GT(goal, 0.3f);
    AimFrame(0.0f);
    EXPECT_FLOAT_EQ(crew->AimGoal, goal);
    EXPECT_FLOAT_EQ(crew->AimAngle, goal);
}

TEST_F(FreeFireAimTest, TheStickSpeedGrowsWithItsDeflectionFromAFifthToTheFull)
{
    // From 1 rad away the speed is capped at 6 rad/s, times 0.2 + 0.8 of the deflection past the dead zone.
    struct Row
    {
        float stick;
        float step;
    };
    // 0.55 is halfway from the dead zone's 0.1 to 1, so its factor is 0.2 + 0.8 * 0.5 = 0.6 and
    // its step 6 * 0.6 / 30 = 0.12 rad.
    const Row rows[] = {{0.1f, 6.0f * 0.2f / 30.0f}, {0.55f, 6.0f * 0.6f / 30.0f}, {1.0f, 6.0f / 30.0f}};
    for (const Row& row : rows)
        EXPECT_NEAR(ActionFreeFire::StepDirectAim(0.0f, 1.0f, row.stick, kDt), row.step, 1e-6f) << row.stick;
    // Close by, the speed falls with the square of the distance and the goal lands on the wanted angle.
    EXPECT_NEAR(ActionFreeFire::StepDirectAim(0.0f, 0.15f, 1.0f, kDt), 0.0125f, 1e-6f);
    // The check above implies a speed of 0.0125 * 30 = 0.375 rad/s at 0.15 rad, so about 0.67
    // rad/s at 0.2 rad. Over a whole second that overshoots, and the step is cut at the wanted
    // angle.
    EXPECT_FLOAT_EQ(ActionFreeFire::StepDirectAim(0.0f, 0.2f, 1.0f, 1.0f), 0.2f)
        << "a step past it lands on it";
    // The wanted 3 rad lies past the limit and a second at 6 rad/s would reach it, so the clamp
    // decides the result.
    EXPECT_FLOAT_EQ(ActionFreeFire::StepDirectAim(1.5f, 3.0f, 1.0f, 1.0f), ActionFreeFire::kAimLimit);
}

TEST_F(FreeFireAimTest, AStickAcrossTheVerticalMirrorsASteepAimAndTurnsTheActorForAShallowOne)
{
    struct Case
    {
        const char* name;
        float relative; // to the far side's facing
        float length;
        float facing;
        // False leaves the goal unchecked; it does not claim that the goal stays put.
        bool goalRises;
    };
    // The stick's reach across is cos(relative) * length: about 0.53 in the second case and 0.19
    // in the third, which is the whole difference between turning and not. The first reaches 0.36
    // but is too steep to turn.
    const Case cases[] = {
        {"steep: mirrored, the facing kept", 1.2f, 1.0f, 1.0f, true},
        {"shallow and far enough across: turns", 0.5f, 0.6f, -1.0f, false},
        {"shallow but hardly across: neither", 0.5f, 0.22f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        crew->Facing = {1.0f, 0.0f};
        crew->AimGoal = crew->AimAngle = 0.0f;
        // The action averages stick directions over frames; what the case before left there would
        // bend this case's single frame.
        fire->DirectionAverage.Reset();
        // The relative angle is measured from the negative x axis, so pi minus it gives the same
        // direction measured from the positive one.
        const float absolute = kPi - c.relative;
        AimFrame(0.0f, fpVector2(std::cos(absolute), std::sin(absolute)) * c.length);
        EXPECT_FLOAT_EQ(crew->Facing.x, c.facing);
        if (c.goalRises)
            EXPECT_GT(crew->AimGoal, 0.0f) << "towards pi - 1.2 on the facing's side";
    }
}

TEST_F(FreeFireAimTest, TheAimAngleNeverLeavesItsLimitsWhateverTheGoalSwayAndShake)
{
    RedefineActor(*crew, [](ActorDefinition& definition) {
        definition.aimShakeAmplitude = 0.5f;
        definition.aimShakeFrequency = 3.0f;
    });
    // The key is held the way the sway points, so both push the angle at the same limit. Forty
    // frames are 1.33 s, well past the 0.5 s that fills the hold.
    for (const float sway : {-4.0f, 4.0f}) {
        crew->AimSway = sway;
        for (int32_t i = 0; i < 40; ++i) {
            AimFrame(sway > 0.0f ? 1.0f : -1.0f);
            // Checked in every frame, because the shake swings and the last frame alone might
            // happen to lie inside.
            ASSERT_LE(std::abs(crew->AimAngle), ActionFreeFire::kAimLimit);
            ASSERT_LE(std::abs(crew->AimGoal), ActionFreeFire::kAimLimit);
        }
    }
    // The sway offset falls to a ten-millionth a second.
    RedefineActor(*crew, [](ActorDefinition& definition) { definition.aimShakeAmplitude = 0.0f; });
    crew->AimSway = 1.0f;
    for (int32_t i = 0; i < 30; ++i)
        AimFrame(0.0f);
    // Thirty frames make one second, each keeping about 0.58 of the offset. The tolerance is a
    // tenth of the expected value, so one frame too many or too few would fail.
    EXPECT_NEAR(crew->AimSway, 1e-7f, 1e-8f);
}

// Adds what the gizmo tests need: a known camera, an aim target 300 px to the right of the crew
// member and the menu flag switched on.
class FreeFireGizmoTest : public FreeFireAimTest
{
protected:
    void SetUp() override
    {
        FreeFireAimTest::SetUp();
        PutCameraAtOrigin();
        world->AimTimer = 1.0f;
        crew->AimTargetPoint = crew->Body.GetPosition() + fpVector2(300.0f, 0.0f);
    }
    // The pointer's frame at a world point (the camera maps the world one to one).
    bool Pointer(fpVector2 point, bool pressed, bool down, bool released)
    {
        // Each call is one whole frame of input: a press passes pressed and down, a drag down
        // alone, and a release released alone.
        UserInput input;
        input.pointer.position = point;
        input.pointer.pressed = pressed;
        input.pointer.down = down;
        input.pointer.released = released;
        ActionContext context = Context(*crew);
        // The cast behind CurrentFreeFire gives null unless a free fire is the actor's current
        // action, so a test has to select "attack" before it calls this.
        return CurrentFreeFire(*crew)->HandleInput(input, context);
    }

    // As a member it is constructed before SetUp runs, so the flag is set before any action
    // begins.
    MenuFlagOverride gizmo{&MenuDefinition::AlwaysShowAimGizmo, true};
};

TEST_F(FreeFireGizmoTest, ATapOnTheGizmoConfirmsAPressStartsADragAndAReleaseOutsideMovesTheAim)
{
    ASSERT_TRUE(Actions().SelectActionByName(*crew, "attack"));
    ActionFreeFire& selected = *CurrentFreeFire(*crew);
    // A copy, because the drag moves AimTargetPoint while the later points are measured from where
    // it started.
    const fpVector2 target = crew->AimTargetPoint;

    // A tap within 65 px of the aim target confirms the shot.
    EXPECT_TRUE(Pointer(target + fpVector2(60.0f, 0.0f), false, false, true));
    EXPECT_EQ(selected.FireTimer, 0.0f);
    // Takes the tap's confirmation back; otherwise the last check could not tell whether the
    // release had confirmed too.
    selected.FireTimer = std::numeric_limits<float>::infinity();

    // A press inside grips the gizmo where it was taken; the drag moves the aim by the pointer's way.
    EXPECT_TRUE(Pointer(target + fpVector2(10.0f, 5.0f), true, true, false));
    EXPECT_TRUE(crew->AimGizmoDragging);
    EXPECT_TRUE(crew->AimPointSet);
    EXPECT_TRUE(Pointer(target + fpVector2(10.0f, 45.0f), false, true, false));
    // The grip was 5 px below the target, so a pointer 45 px below shifts it by 45 - 5 = 40 px. A
    // target that jumped to the pointer would be off by 45.
    EXPECT_NEAR(crew->AimTargetPoint.y, target.y + 40.0f, 1e-3f);
    EXPECT_GT(crew->AimGoal, 0.0f) << "the goal follows the dragged point below";

    // A release far away leaves the drag and aims at the release point.
    const fpVector2 away = target + fpVector2(-200.0f, -100.0f);
    // This is about 224 px from the original target and 244 px from the dragged one, outside the
    // 65 px either way.
    EXPECT_TRUE(Pointer(away, false, false, true));
    EXPECT_FLOAT_EQ(crew->AimTargetPoint.x, away.x);
    EXPECT_FLOAT_EQ(crew->AimTargetPoint.y, away.y);
    EXPECT_EQ(selected.FireTimer, std::numeric_limits<float>::infinity()) << "not a confirmation";
}

TEST_F(FreeFireGizmoTest, OnAPhoneTheGizmoIsHalfAsLargeAgain)
{
    ASSERT_TRUE(Actions().SelectActionByName(*crew, "attack"));
    ActionFreeFire& selected = *CurrentFreeFire(*crew);
    const fpVector2 target = crew->AimTargetPoint;
    struct Case
    {
        bool phone;
        // 90 px is the telling distance: outside 65 but inside 97.5.
        float tapAt; // px from the aim target
        bool confirms;
    };
    // 65 px, and 97.5 px on a phone.
    const Case cases[] = {
        {false, 60.0f, true}, {false, 90.0f, false}, {true, 90.0f, true}, {true, 100.0f, false}};
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << each.phone << " " << each.tapAt);
        Screen::SetIsPhone(each.phone);
        // A release outside the gizmo moves the aim there, as in the second case, so the target is
        // put back for each one.
        crew->AimTargetPoint = target;
        crew->AimGizmoShown = true;
        selected.FireTimer = std::numeric_limits<float>::infinity();
        Pointer(target + fpVector2(0.0f, each.tapAt), false, false, true);
        EXPECT_EQ(selected.FireTimer == 0.0f, each.confirms);
        // A new use of the action sizes the gizmo again.
        ActionContext context = Context(*crew);
        selected.End(context);
        // Each use starts from the unscaled size. If a leftover 1.5 were scaled again, the radius
        // would be 65 * 2.25 = 146 px and the fourth tap, at 100 px, would confirm.
        selected.GizmoScale = 1.0f;
        selected.Begin(context);
    }
    // The flag is global and would otherwise reach later tests.
    Screen::SetIsPhone(false);
}

TEST_F(FreeFireGizmoTest, DraggingTheAimNearTheViewsEdgePansTowardsIt)
{
    ASSERT_TRUE(Actions().SelectActionByName(*crew, "attack"));
    ActionFreeFire& selected = *CurrentFreeFire(*crew);
    const fpVector2 target = crew->AimTargetPoint;
    // The view centred on the aim target, 1000 x 600.
    world->Camera.visibleRect = {target.x - 500.0f, target.y - 300.0f, 1000.0f, 600.0f};
    // Gripped at its exact centre, so the aim follows the pointer without an offset.
    ASSERT_TRUE(Pointer(target, true, true, false));
    struct Case
    {
        const char* name;
        fpVector2 to; // from the aim target
        fpVector2 pan;
    };
    // The side edges lie 500 px from the target and the margin reaches 100 px inwards: 450 gives
    // (450 - 400) / 100 = 0.5. Past an edge the pan stays at 1, as with 400 px down where the edge
    // is at 300.
    const Case cases[] = {
        {"the middle", {0.0f, 0.0f}, {0.0f, 0.0f}},
        {"just inside the margin", {399.0f, 0.0f}, {0.0f, 0.0f}},
        {"half into the right margin", {450.0f, 0.0f}, {1.0f * 0.5f, 0.0f}},
        {"on the left edge", {-500.0f, 0.0f}, {-1.0f, 0.0f}},
        {"beyond the bottom", {0.0f, 400.0f}, {0.0f, 1.0f}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(Pointer(target + each.to, false, true, false));
        EXPECT_NEAR(selected.Pan.x, each.pan.x, 1e-4f);
        EXPECT_NEAR(selected.Pan.y, each.pan.y, 1e-4f);
    }
}

TEST_F(FreeFireGizmoTest, TheStickAimsOnlyWithDirectAimOn)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    // The settings are one shared instance, so the old value is kept and put back at the end.
    const bool before = settings.GetBool("Game.DirectAim");
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct);
        settings.Set("Game.DirectAim", Variant(direct));
        UserInput input;
        input.GetAction("move_right").value = 0.6f;
        // Up is negative here: 0.8 gives a stick y of -0.8 and a key turn of -1.5 * 0.64 = -0.96.
        input.GetAction("move_up").value = 0.8f;
        ActionContext context = Context(*crew);
        fire->HandleInput(input, context);
        if (direct) {
            EXPECT_FLOAT_EQ(fire->Stick.x, 0.6f);
            EXPECT_FLOAT_EQ(fire->Stick.y, -0.8f);
        } else {
            EXPECT_EQ(fire->Stick, fpVector2(0.0f, 0.0f));
        }
        // The keys' turn goes by the square of the deflection either way.
        EXPECT_NEAR(fire->KeyAimDelta, -1.5f * 0.8f * 0.8f, 1e-5f);
    }
    settings.Set("Game.DirectAim", Variant(before));
}

WeaponDefinition BurstGun(float lo, float hi, bool reset)
{
    WeaponDefinition weapon;
    weapon.AngleOffsetMin = lo;
    weapon.AngleOffsetMax = hi;
    weapon.AngleReset = reset;
    return weapon;
}

TEST(FreeFireBurstPlan, FourShotsWithAngleResetFanOutInPairsFromARandomSide)
{
    const WeaponDefinition weapon = BurstGun(-0.1f, 0.1f, true);
    // Four shots make two pairs, at half and at full reach. With a tenth of play, the first pair
    // lies 0.045 to 0.055 rad from the aim and the second 0.09 to 0.11.
    const float reach[] = {0.5f, 0.5f, 1.0f, 1.0f};
    bool startedBelow = false, startedAbove = false;
    // One generator runs through all twenty bursts so that they can start on different sides,
    // while the fixed seed makes the run repeatable. Created inside the loop, it would plan the
    // same burst each time.
    Random random(11);
    for (int32_t burst = 0; burst < 20; ++burst) {
        const std::vector<float> angles = ActionFreeFire::PlanBurst(weapon, 0.3f, 4, 1, random);
        ASSERT_EQ(angles.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const float offset = angles[i] - 0.3f;
            EXPECT_GE(std::abs(offset), 0.1f * reach[i] * 0.9f - 1e-6f);
            EXPECT_LE(std::abs(offset), 0.1f * reach[i] * 1.1f + 1e-6f);
            if (i > 0)
                EXPECT_NE(offset > 0.0f, angles[i - 1] - 0.3f > 0.0f) << "the sides alternate";
        }
        (angles[0] < 0.3f ? startedBelow : startedAbove) = true;
    }
    EXPECT_TRUE(startedBelow && startedAbove);
}

TEST(FreeFireBurstPlan, SixShotsWithoutAngleResetDriftInTwoGroupsThatEachStartNearTheAim)
{
    const WeaponDefinition weapon = BurstGun(0.0f, 0.1f, false);
    Random random(5);
    const std::vector<float> angles = ActionFreeFire::PlanBurst(weapon, -0.2f, 6, 2, random);
    ASSERT_EQ(angles.size(), 6u);
    EXPECT_GE(angles[0] + 0.2f, 0.0f);
    EXPECT_LE(angles[0] + 0.2f, 0.1f);
    EXPECT_LE(std::abs(angles[3] + 0.2f), 0.01f) << "the second group restarts at the aim";
    // Six shots in two groups are 0 to 2 and 3 to 5. Shots 0 and 3 are left out because they start
    // a group; the others add up to 0.1 to the shot before, so a group may end as far as 0.3 from
    // the aim.
    for (const size_t i : {1u, 2u, 4u, 5u}) {
        EXPECT_GE(angles[i] - angles[i - 1], 0.0f) << i;
        EXPECT_LE(angles[i] - angles[i - 1], 0.1f) << i;
    }
    // Offsets centred on 0 always fan out in pairs, "AngleReset" or not.
    const std::vector<float> centred =
        ActionFreeFire::PlanBurst(BurstGun(-0.1f, 0.1f, false), 0.0f, 4, 1, random);
    EXPECT_NE(centred[0] > 0.0f, centred[1] > 0.0f);
    EXPECT_NEAR(std::abs(centred[3]), 0.1f, 0.011f);
}

TEST(FreeFireBurstPlan, GroupsAreClampedSoThatNoGroupIsEmpty)
{
    const WeaponDefinition weapon = BurstGun(-0.1f, 0.1f, true);
    struct Case
    {
        int32_t shots;
        int32_t groups;
    };
    // Five groups for two shots would leave some empty, and none at all would leave the three
    // shots without one; the last case does not divide evenly.
    for (const Case c : {Case{2, 2}, Case{2, 5}, Case{3, 0}, Case{5, 2}}) {
        Random random(3);
        const std::vector<float> angles = ActionFreeFire::PlanBurst(weapon, 0.0f, c.shots, c.groups, random);
        ASSERT_EQ(angles.size(), size_t(c.shots));
        for (const float angle : angles) {
            // A group size of zero that reached a division would show up here as infinity or NaN.
            EXPECT_TRUE(std::isfinite(angle)) << c.shots << " in " << c.groups;
            EXPECT_LE(std::abs(angle), 0.11f);
        }
    }
}

} // namespace
} // namespace vek::test
