/*
 * Runs the camera simulator frame by frame against a built battle and checks the focus point, the
 * zoom and the time scale it leaves behind. A test first places its inputs in the shared world,
 * such as actors, script sequences, the pan flag or the bullet time state. It then calls Step or
 * Run to advance frames, or Press to send one input without a frame. Results are read back from
 * world->View, world->Camera, world->BulletTimeState and session->timeScale. Some tests carry
 * state from one table row to the next, so the order of those rows matters.
 */
#include "game/mission/presentation/CameraSimulator.h"

#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/BasicPopup.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/encounters/GeneratorDefinition.h"
#include "game/definitions/objects/GameObjectModes.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/hud/minimap/MiniMapFrame.h"
#include "game/mission/entities/MissionSpawnRequests.h"
#include "game/script/sequences/SequenceActorEffect.h"
#include "game/script/sequences/SequenceConversation.h"
#include "game/script/sequences/SequenceEnemyIntro.h"
#include "game/script/sequences/SequenceProjectile.h"
#include "game/script/sequences/SequenceTeleport.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/ShipExtent.h"

#include "../../../support/BattleFixture.h"
#include "../../../support/GridTileMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace vek {
namespace {

class CameraSimulatorTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
        // The ship test at the end passes the same 1920 by 1080 to ClampToShips; changing one size
        // without the other makes its expected focus wrong.
        world->Camera.viewport = {0.0f, 0.0f, 1920.0f, 1080.0f};
    }

    CameraSimulator& Camera() const { return simulator->GetCameraSimulator(); }
    // One frame of the camera on its own, dt seconds of real time.
    float Step(float dt)
    {
        // The camera gets both clocks: the real frame time through the session and the slowed one
        // through UpdateInfo. At a time scale of 0.5, Step(0.1f) hands over 0.1 and 0.05. The
        // scale is read before the update, so a change made by this frame slows only the next one.
        session->frameTime = dt;
        return Camera().Update(UpdateInfo{dt * session->timeScale, 0.0, false});
    }
    void Run(float seconds, float dt = 1.0f / 60.0f)
    {
        // Rounded, not truncated: 0.5 s over a float 1/60 can come out just below 30, and a cast
        // alone would then drop a frame.
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i)
            Step(dt);
    }
    Actor& Placed(fpVector2 position)
    {
        // The focus tests rely on the box, because the focus point is taken from its centre. Each
        // call spawns a further actor from the same definition.
        Actor& actor = SpawnActor("ava", position);
        GiveBox(actor);
        return actor;
    }
    fpVector2 Focus() const { return world->View.FocusPoint; }
    void Press(const char* action)
    {
        UserInput input;
        // The input object is local, so each press is a fresh one and nothing stays held for the
        // next call. No frame runs here: effects that need time, such as the zoom easing, wait for
        // a Step.
        input.GetAction(action).flags = kActionPressed | kActionDown;
        Camera().HandleInput(input);
    }
    const Constants& constants = Constants::GetDefault();
};

// The follow must shrink the remaining distance by cameraDamping^dt each frame. Thirty factors of
// damping^(1/30) and 144 factors of damping^(1/144) both multiply to the damping itself, so the
// frame rate drops out. A fixed share per frame would fail here.
TEST_F(CameraSimulatorTest, OneSecondOfFollowLeavesTheDistanceTimesTheDampingAtAnyFrameRate)
{
    for (const float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        // Starting from the origin makes the length of the target vector the whole distance to
        // cover.
        world->View.FocusPoint = {};
        Actor& actor = Placed({1000.0f, 0.0f});
        Camera().ResumeAutoCamera(&actor);
        const fpVector2 target = Camera().GetEntityFocusPoint(actor);
        const float distance = target.Length();
        Run(1.0f, 1.0f / fps);
        EXPECT_NEAR((target - Focus()).Length(), distance * constants.cameraDamping, 0.05f);
        // Each frame rate spawns its own actor, so this one is removed and flushed before the next
        // pass; the reference must not be used after that.
        simulator->GetEntitySimulator().RemoveEntity(actor, true);
        simulator->GetEntitySimulator().FlushPendingRemovals();
    }
}

// Y grows downwards, so raising the focus means subtracting: feet at 200 give a box centre at 175,
// and the height offset comes off that. The snap is checked without a Step, since it has to move
// the focus at once.
TEST_F(CameraSimulatorTest, TheFocusIsTheBoxCentreRaisedByTheHeightOffset)
{
    Actor& actor = Placed({300.0f, 200.0f});
    // The box reaches 50 above the feet: its centre is 25 above them.
    EXPECT_EQ(Camera().GetEntityFocusPoint(actor),
              fpVector2(300.0f, 200.0f - 25.0f - constants.cameraHeightOffset));
    Camera().SnapToEntity(actor);
    EXPECT_EQ(Focus(), Camera().GetEntityFocusPoint(actor));
}

TEST_F(CameraSimulatorTest, TheTargetIsThePanThenTheHeadStepThenTheFollowedActor)
{
    Actor& actor = Placed({2000.0f, 0.0f});
    auto intro = std::make_shared<SequenceEnemyIntro>();
    // The point lies straight below the starting focus while the actor stands far to the right.
    // Half a second at 600 gives y = 300, and an x still at 0 shows that the actor had no pull.
    intro->CameraPoint = {0.0f, 1000.0f};
    intro->CameraSpeed = 600.0f;

    // An intro moves at its speed, ahead of the followed actor.
    Camera().ResumeAutoCamera(&actor);
    world->Sequences.push_back(intro);
    Run(0.5f);
    EXPECT_NEAR(Focus().y, 300.0f, 1.0f);
    EXPECT_NEAR(Focus().x, 0.0f, 0.01f);

    // A pan beats it: the focus stays where the player put it.
    world->View.Panned = true;
    const fpVector2 panned = Focus();
    Run(0.5f);
    EXPECT_EQ(Focus(), panned);

    // With the step done and the pan over the camera follows the actor.
    intro->Done = true;
    // Nothing else in the test clears Panned, so this call has to end the pan as well as name the
    // actor.
    Camera().ResumeAutoCamera(&actor);
    // Three seconds leave the distance times the damping cubed. From about 2000 px away, ending
    // within 0.5 px needs a damping of roughly 0.06 or less.
    Run(3.0f);
    EXPECT_NEAR((Focus() - Camera().GetEntityFocusPoint(actor)).Length(), 0.0f, 0.5f);
}

TEST_F(CameraSimulatorTest, AShotIsFollowedOrItsFocusAndATeleportSaysWhenTheCameraArrived)
{
    Actor& target = Placed({800.0f, 0.0f});
    auto shot = std::make_shared<SequenceProjectile>();
    // No actor was handed to ResumeAutoCamera, so only the shot's focus id can bring the camera to
    // this target.
    shot->FocusTargetId = target.Id;
    world->Sequences.push_back(shot);
    Run(3.0f);
    EXPECT_NEAR((Focus() - Camera().GetEntityFocusPoint(target)).Length(), 0.0f, 0.5f);

    shot->Done = true;
    auto teleport = std::make_shared<SequenceTeleport>();
    // The target is half a second away at the teleport camera speed. After 0.25 s the camera is
    // half way and must not report arrival; after 0.55 s it must have reported it and stand
    // exactly on the target, without overshooting.
    teleport->CameraTarget = Focus() + fpVector2(constants.teleportCameraSpeed * 0.5f, 0.0f);
    world->Sequences.push_back(teleport);
    Run(0.25f);
    EXPECT_FALSE(teleport->CameraArrived);
    Run(0.3f);
    EXPECT_TRUE(teleport->CameraArrived);
    EXPECT_EQ(Focus(), teleport->CameraTarget);
}

TEST_F(CameraSimulatorTest, AConversationTakesLongerForFartherSpeakersWithinTheLimits)
{
    struct Case
    {
        float distance;
        float seconds;
    };
    // The sample's limits: 0.3 s at 100 px or nearer, 1 s at 1000 px or farther.
    const Case cases[] = {{50.0f, 0.3f}, {550.0f, 0.65f}, {1000.0f, 1.0f}, {3000.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // The previous row's conversation is never marked done, so it would stay at the head and
        // keep the camera if the list were not emptied.
        world->Sequences.clear();
        world->View.FocusPoint = {};
        auto conversation = std::make_shared<SequenceConversation>();
        conversation->FocusPoint = {c.distance, 0.0f};
        world->Sequences.push_back(conversation);
        const float dt = 0.005f;
        Run(c.seconds * 0.5f, dt);
        // A steady glide and a symmetric ease both pass this check, so it fixes the duration
        // without fixing the curve.
        EXPECT_NEAR(Focus().x, c.distance * 0.5f, c.distance * 0.03f) << "half way at half time";
        // One extra frame absorbs the rounding of many small float steps; the exact comparison
        // below needs the glide to have finished.
        Run(c.seconds * 0.5f + dt, dt);
        EXPECT_EQ(Focus(), conversation->FocusPoint);
    }
}

TEST_F(CameraSimulatorTest, AHoldKeepsThePointUntilTheAutomaticCameraResumes)
{
    Actor& actor = Placed({1000.0f, 0.0f});
    Camera().ResumeAutoCamera(&actor);
    // One frame sets the follow moving, so the hold has a motion to stop and the camera still has
    // a long way to go once it resumes.
    Step(1.0f / 60.0f);
    world->HoldCamera();
    const fpVector2 held = Focus();
    Run(1.0f);
    EXPECT_EQ(Focus(), held);
    Camera().ResumeAutoCamera(&actor);
    Run(1.0f);
    EXPECT_GT((Focus() - held).Length(), 100.0f);
}

TEST_F(CameraSimulatorTest, AHiddenActorDoesNotTakeTheCamera)
{
    Actor& seen = Placed({0.0f, 0.0f});
    Actor& hidden = Placed({1000.0f, 0.0f});
    GraphNode fogged;
    fogged.blockingFlags = kPathBlockFogOfWar;
    hidden.Node = &fogged;
    Camera().ResumeAutoCamera(&seen);
    // The second request names an actor on a fogged node and must leave the first one in charge;
    // otherwise the camera would end near x = 1000.
    Camera().ResumeAutoCamera(&hidden);
    Run(2.0f);
    EXPECT_NEAR((Focus() - Camera().GetEntityFocusPoint(seen)).Length(), 0.0f, 0.5f);
    // The node lives on this function's stack while the actor stays in the world until teardown,
    // so the pointer is cleared before the node goes.
    hidden.Node = nullptr;
}

TEST_F(CameraSimulatorTest, ZoomStepsByATenthWithinTheTacticsScaleAndEases)
{
    Camera2D& camera = world->Camera;
    struct Case
    {
        const char* action;
        float requested;
    };
    // The sample's limits are 0.75 to 1.5.
    const Case cases[] = {
        {"camera_zoom_in", 1.1f},           {"camera_zoom_in", 1.21f},
        {"camera_zoom_in", 1.331f},         {"camera_zoom_in", 1.4641f},
        {"camera_zoom_in", 1.5f},           {"camera_zoom_reset", 1.0f},
        {"camera_zoom_out", 1.0f / 1.1f},   {"camera_zoom_out", 1.0f / 1.21f},
        {"camera_zoom_out", 1.0f / 1.331f}, {"camera_zoom_out", 0.75f},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.requested);
        Press(step.action);
        EXPECT_NEAR(camera.requestedZoom, step.requested, 1e-4f);
        EXPECT_TRUE(world->View.Panned);
    }
    // The last row left 0.75 requested. Presses change only the request, so the drawn zoom is set
    // to a known start and a single frame eases it to 0.7525.
    camera.zoom = 1.0f;
    Step(0.5f);
    // 1 - 0.0001^0.5 = 0.99 of the way.
    EXPECT_NEAR(camera.zoom, 1.0f - 0.25f * 0.99f, 1e-3f);
}

TEST_F(CameraSimulatorTest, BulletTimeForcedSlowsAtOnceBlendsInAndEndsAfterMaxAndExtra)
{
    Camera().RequestBulletTime(kBulletTimeForce, 0.0f);
    EXPECT_TRUE(Camera().IsBulletTimeActive());
    Step(0.1f);
    const float forced = constants.bulletTimeForcedTimeFactor;
    EXPECT_NEAR(session->timeScale, 1.0f - 0.5f * (1.0f - forced), 1e-4f) << "half way through the blend";
    Step(0.1f);
    EXPECT_NEAR(session->timeScale, forced, 1e-4f);
    EXPECT_FLOAT_EQ(world->BulletTimeState.Cooldown, constants.bulletTimeGlobalCooldown - 0.2f)
        << "the cooldown runs on real time, not slowed time";
    const float length = constants.bulletTimeDurationMax + constants.bulletTimeForcedExtraDuration;
    // With 0.2 s already run, this stops about 0.05 s before the end. Run may round by half a
    // frame, 0.025 s, which still fits in that margin. The next 0.5 s covers both the end and the
    // return to full speed.
    Run(length - 0.25f, 0.05f);
    EXPECT_TRUE(Camera().IsBulletTimeActive());
    Run(0.5f, 0.05f);
    EXPECT_FALSE(Camera().IsBulletTimeActive());
    EXPECT_FLOAT_EQ(session->timeScale, 1.0f);
}

TEST_F(CameraSimulatorTest, BulletTimeKindsAgainstTheCooldown)
{
    struct Case
    {
        const char* name;
        int32_t kind;
        float cooldown;
        bool starts;
    };
    // Only a forced request overrides a running cooldown, and a disabled one starts nothing even
    // when cooled down. A cooled-down chance has no row because its result is random; the next
    // test counts it.
    const Case cases[] = {
        {"prefer, cooled down", kBulletTimePrefer, 0.0f, true},
        {"prefer, cooling", kBulletTimePrefer, 5.0f, false},
        {"chance, cooling", kBulletTimeChance, 5.0f, false},
        {"force, cooling", kBulletTimeForce, 5.0f, true},
        {"disabled", kBulletTimeDisable, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->BulletTimeState = World::BulletTime{};
        world->BulletTimeState.Cooldown = c.cooldown;
        Camera().RequestBulletTime(c.kind, 0.0f);
        EXPECT_EQ(Camera().IsBulletTimeActive(), c.starts);
        if (c.starts) {
            // A start sets the full cooldown again, even when a forced one began with 5 s still
            // left.
            EXPECT_FLOAT_EQ(world->BulletTimeState.Cooldown, constants.bulletTimeGlobalCooldown);
            // EndTime is a point on the camera's own clock, so the length is the difference. No
            // frame runs in between, so nothing has elapsed yet. Only prefer is held to the
            // maximum, because force adds its extra duration.
            const double length = world->BulletTimeState.EndTime - Camera().GetClock();
            if (c.kind == kBulletTimePrefer) {
                EXPECT_GE(length, constants.bulletTimeDurationMin);
                EXPECT_LE(length, constants.bulletTimeDurationMax);
            }
        }
    }
}

TEST_F(CameraSimulatorTest, ChanceStartsAboutAsOftenAsTheKillshotChance)
{
    int started = 0;
    const int tries = 400;
    for (int i = 0; i < tries; ++i) {
        // Without this reset, the first start would leave a cooldown that refuses every later try.
        world->BulletTimeState = World::BulletTime{};
        Camera().RequestBulletTime(kBulletTimeChance, 0.0f);
        started += Camera().IsBulletTimeActive() ? 1 : 0;
    }
    // With 400 tries the standard deviation of the share is at most 0.025, so the tolerance of 0.1
    // is at least four of them.
    EXPECT_NEAR(started / float(tries), constants.bulletTimeKillshotChance, 0.1f);
}

TEST_F(CameraSimulatorTest, ALaterRequestExtendsAndSkipEndsOnlyAChance)
{
    Camera().RequestBulletTime(kBulletTimePrefer, 0.0f);
    const double end = world->BulletTimeState.EndTime;
    Camera().RequestBulletTime(kBulletTimePrefer, 10.0f);
    EXPECT_GT(world->BulletTimeState.EndTime, end + 5.0) << "extended despite the cooldown";
    Press("skip");
    EXPECT_TRUE(Camera().IsBulletTimeActive()) << "a prefer is not cut short";

    // A chance request, drawn until one starts.
    world->BulletTimeState = World::BulletTime{};
    for (int i = 0; i < 50 && !Camera().IsBulletTimeActive(); ++i)
        Camera().RequestBulletTime(kBulletTimeChance, 0.0f);
    // Repeated draws make a start very likely but not certain; without one, the skip below would
    // prove nothing.
    ASSERT_TRUE(Camera().IsBulletTimeActive());
    Press("skip");
    EXPECT_FALSE(Camera().IsBulletTimeActive());
}

TEST_F(CameraSimulatorTest, AKillingShotRequestsBulletTimeOnceAndAPopupStopsTime)
{
    auto shot = std::make_shared<SequenceProjectile>();
    shot->SlowMotion = 3;
    world->Sequences.push_back(shot);
    Step(0.2f);
    EXPECT_EQ(world->BulletTimeState.Kind, kBulletTimeForce);
    const double end = world->BulletTimeState.EndTime;
    Step(0.2f);
    // A request during bullet time moves the end, as the test above shows, so an unchanged end
    // means the second frame did not ask again.
    EXPECT_EQ(world->BulletTimeState.EndTime, end) << "the same step asks once";
    shot->Done = true;

    auto effect = std::make_shared<SequenceActorEffect>();
    world->Sequences.push_back(effect);
    effect->TutorialPopup =
        std::make_shared<BasicPopup>("title", "text", std::vector<std::string>{"ok"}, 0, 0.0f);
    Step(0.1f);
    EXPECT_EQ(session->timeScale, 0.0f);
    effect->TutorialPopup.reset();
    // The scale is still 0 when this frame begins, so UpdateInfo carries no time at all and the
    // recovery cannot depend on it. The check is only for above 0, as bullet time may still be
    // slowing the game.
    Step(0.1f);
    EXPECT_GT(session->timeScale, 0.0f);
}

TEST_F(CameraSimulatorTest, PanToGlidesThereInTheSecondsAsAPan)
{
    Camera().PanTo({600.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(world->View.Panned);
    // Half of the second covers half of the 600 px. The later 0.6 s runs past the end, where the
    // focus must rest exactly on the point.
    Run(0.5f);
    EXPECT_NEAR(Focus().x, 300.0f, 1.0f);
    Run(0.6f);
    EXPECT_EQ(Focus(), fpVector2(600.0f, 0.0f));
}

// The camera keeps the docked ships' rectangle between frames: after each way the ships change, a far pan
// must stop where a fresh rectangle puts it.
TEST_F(CameraSimulatorTest, TheFocusStaysNearTheShipsAsTheyJoinDockUndockAndLeave)
{
    const std::vector<std::string> rows = {"######", "#....#", "#____#", "######"};
    const GeneratorDefinition generator("ship", "", "", "", true);
    TileMap* own =
        Entities().SpawnShip(test::GridTileMap(rows), {}, generator, MissionSpawnRequests(), true, 0.0f);
    ASSERT_NE(own, nullptr);
    TileMap* visitor = nullptr;
    const auto farPan = [&] {
        // The point lies far outside the ships and zero seconds makes the pan a jump, so after one
        // frame the focus shows the bound itself.
        Camera().PanTo({20000.0f, 20000.0f}, 0.0f);
        Step(1.0f / 60.0f);
        return Focus();
    };
    const auto expected = [&]() -> std::optional<fpVector2> {
        fpRect ships;
        if (!DockedShipsRect(*world, ships))
            return std::nullopt;
        return ClampToShips({20000.0f, 20000.0f}, ships, {1920.0f, 1080.0f});
    };
    // The rows form one story and share the visitor pointer: each change starts from the ships the
    // last one left. The final argument of SpawnShip is the docking time, 0 for docked at once.
    const struct
    {
        const char* change;
        std::function<void()> apply;
        bool clamped;
    } cases[] = {
        {"the own ship alone", [] {}, true},
        {"a ship joins docked",
         [&] {
             visitor = Entities().SpawnShip(test::GridTileMap(rows), {}, generator, MissionSpawnRequests(),
                                            false, 0.0f);
         },
         true},
        {"it leaves docked",
         [&] {
             world->RemoveEntity(*visitor, true);
             world->FlushRemovals();
         },
         true},
        {"a ship docks in a second",
         [&] {
             visitor = Entities().SpawnShip(test::GridTileMap(rows), {}, generator, MissionSpawnRequests(),
                                            false, 1.0f);
             // Docking takes one second, or 60 updates; the cap of 600 keeps a ship that never
             // docks from hanging the test.
             for (int i = 0; i < 600 && visitor->dockingState != DockingState::Docked; ++i)
                 simulator->GetTileMapSimulator().Update(UpdateInfo{1.0f / 60.0f, 0.0, false});
             ASSERT_EQ(visitor->dockingState, DockingState::Docked);
         },
         true},
        {"it undocks", [&] { simulator->GetTileMapSimulator().UndockShip(*visitor); }, true},
        {"both leave",
         [&] {
             world->RemoveEntity(*own, true);
             world->RemoveEntity(*visitor, true);
             world->FlushRemovals();
         },
         false},
    };
    std::optional<fpVector2> last;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        const fpVector2 focus = farPan();
        const std::optional<fpVector2> fresh = expected();
        ASSERT_EQ(fresh.has_value(), c.clamped);
        EXPECT_EQ(focus, fresh.value_or(fpVector2(20000.0f, 20000.0f)));
        // The rows alternate between one and two docked ships and end with none, so neighbouring
        // bounds must differ; a rectangle kept too long would repeat the last focus. The first row
        // compares with an empty value and passes.
        EXPECT_NE(std::optional<fpVector2>(focus), last) << "each change moves the bound";
        last = focus;
    }
}

} // namespace
} // namespace vek
