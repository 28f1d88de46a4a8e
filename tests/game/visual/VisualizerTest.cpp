/*
 * Steps a Visualizer through frames of chosen length and checks what it exposes: fades, marker
 * colours, sprite placement, the speed trail, hull seeds and the backdrop. Most tests walk a table
 * of cases inside one test body, so world, session and settings carry over from case to case, and
 * so does the visualizer unless the loop makes a new one. Inputs are written straight into the
 * actor, world or session, then a frame lets the visualizer read them. What is drawn is checked
 * separately, by rendering the overlay into a recording device and reading the shapes back.
 */
#include "game/visual/Visualizer.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "game/script/Sequence.h"

#include "../../support/GridTileMap.h"
#include "../../support/RecordedShapes.h"
#include "VisualizerFixture.h"

#include <boost/format.hpp>

#include <cmath>
#include <functional>
#include <numbers>
#include <thread>

namespace vek {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class VisualizerTest : public test::VisualizerFixture
{
public:
    // What the overlay pass draws on the screen, in order.
    std::vector<test::RecordedShape> Overlay(int32_t screen = 0)
    {
        // The device is declared first and so destroyed last, after the batches and the scope that
        // installs it. The shapes are read from it before any of these go.
        RecordingDevice device;
        ScopedGraphicsDevice installed(device);
        QuadBatch quads(64);
        PrimitiveBatch primitives;
        DrawContext context;
        context.screenIndex = screen;
        context.quadBatch = &quads;
        context.primitiveBatch = &primitives;
        visualizer->RenderOverlay(context);
        return test::RecordedInOrder(device);
    }
    // The heights of the filled rectangles among them.
    std::vector<float> OverlayFills(int32_t screen = 0)
    {
        std::vector<float> heights;
        // Only filled shapes count. The trail's particles are recorded without a fill, so a flying
        // ship does not upset a test that expects exactly two bars.
        for (const test::RecordedShape& shape : Overlay(screen))
            if (shape.fill)
                heights.push_back(shape.quad.size.y);
        return heights;
    }
    // Done is set by hand, so a case can hold a finished step without running any sequence.
    static SequencePtr Queued(const char* kind, bool done)
    {
        auto sequence = std::make_shared<Sequence>(kind);
        sequence->Done = done;
        return sequence;
    }
};

TEST_F(VisualizerTest, AConversationAtTheHeadOfTheQueueFadesTheMarkersOut)
{
    struct Case
    {
        const char* name;
        std::vector<SequencePtr> queue;
        float fade;
    };
    const std::vector<Case> cases = {
        {"empty queue", {}, 0.9f},
        {"everything done", {Queued("conversation", true), Queued("wait", true)}, 0.9f},
        {"a done conversation first", {Queued("conversation", true), Queued("wait", false)}, 0.9f},
        {"another kind first", {Queued("wait", false), Queued("conversation", false)}, 0.9f},
        {"a conversation first", {Queued("conversation", false)}, 0.1f},
        {"a conversation after done steps", {Queued("wait", true), Queued("conversation", false)}, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new visualizer starts from full fade again. Without it, the 0.9 or 0.1 left by the
        // case before would break the assertion on 0.5 below.
        visualizer = Visualizer::Create(&m_assets, *world);
        world->Sequences = {Queued("conversation", false)};
        // The fade moves by 4 a second: 1 - 4 * 0.125 = 0.5. From this midpoint the 0.1 s that
        // follows shows the direction without reaching a limit, giving 0.5 + 0.4 = 0.9 or 0.5 -
        // 0.4 = 0.1.
        Frame(0.125f);
        ASSERT_FLOAT_EQ(visualizer->GetConversationFade(), 0.5f);
        world->Sequences = c.queue;
        Frame(0.1f);
        EXPECT_NEAR(visualizer->GetConversationFade(), c.fade, 1e-6f);
    }
    // The last case left the fade at 0.1, so a whole second at 4 a second would reach 4.1 if it
    // were not capped.
    world->Sequences.clear();
    Frame(1.0f);
    EXPECT_FLOAT_EQ(visualizer->GetConversationFade(), 1.0f) << "never above 1";
}

TEST_F(VisualizerTest, TheActorBarPointsAtAnActorOffScreenFromTheViewsInnerBorder)
{
    // The inner rectangle is the view less 60 on every side: (60, 60) to (1860, 1020).
    struct Case
    {
        const char* name;
        fpVector2 position;
        float safeArea;
        fpVector2 bar;
        float rotation;
    };
    // Off to the right: the box's centre (2500, 490) is seen from the middle (960, 540) across x = 1860.
    const float rightY = 490.0f + 50.0f * (2500.0f - 1860.0f) / (2500.0f - 960.0f);
    // With a tenth of the view kept free, the left edge moves to 156: the centre (100, 350) is beyond it.
    const float safeY = 350.0f + 190.0f * (156.0f - 100.0f) / (960.0f - 100.0f);
    // Inside the rectangle the bar sits at the actor's position, but off screen it aims at the
    // box's centre, 50 higher. By similar triangles rightY is 490 + 50 * 640 / 1540, about 510.8,
    // and safeY is 350 + 190 * 56 / 860, about 362.4. The quarter turn added to each angle makes
    // straight up zero, as the sprite points up unrotated. A safe area of 1 leaves no inner
    // rectangle, and the bar then stays with the actor, unrotated.
    const std::vector<Case> cases = {
        {"inside", {500, 400}, 0.0f, {500, 400}, 0.0f},
        {"off to the right", {2500, 540}, 0.0f, {1860, rightY}, std::atan2(-50.0f, 1540.0f) + kPi / 2},
        {"far above, pointing up", {960, -2000}, 0.0f, {960, 60}, 0.0f},
        {"beyond the safe area's margin",
         {100, 400},
         0.1f,
         {156, safeY},
         std::atan2(-190.0f, -860.0f) + kPi / 2},
        {"a safe area wider than the view", {3000, 400}, 1.0f, {3000, 400}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for every case, zero included, because the settings are a singleton and would
        // keep the previous case's value. A scale of 0.1 takes 192 off the width, 96 on each side,
        // which moves the left edge from 60 to 156.
        SettingsHandler::Instance()->Set("Screen.SafeAreaScale", Variant(c.safeArea));
        AddCurrentActor(c.position);
        Frame(0.0f);
        const Sprite* bar = visualizer->GetActorBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->GetPosition().x, c.bar.x, 1e-3f);
        EXPECT_NEAR(bar->GetPosition().y, c.bar.y, 1e-3f);
        EXPECT_NEAR(bar->GetRootRotation(), c.rotation, 1e-5f);
    }
}

TEST_F(VisualizerTest, TheActorBarShowsForAPlayerActorWithActionsLeftThatIsNotPerforming)
{
    struct Case
    {
        const char* name;
        std::function<void(Actor&)> arrange;
        float alpha;
    };
    const std::vector<Case> cases = {
        {"ready", [](Actor&) {}, 1.0f},
        {"an enemy", [](Actor& a) { a.Faction = const_string_ref("pirates"); }, 0.0f},
        {"performing", [](Actor& a) { a.ActionState = Actor::kActionPerforming; }, 0.0f},
        {"selected", [](Actor& a) { a.ActionState = Actor::kActionSelected; }, 1.0f},
        {"no actions left", [](Actor& a) { a.ActionsLeft = 0; }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case arranges a new actor, so a changed faction or action state does not reach the
        // next one.
        c.arrange(AddCurrentActor({500, 400}));
        Frame(0.0f);
        // The comparison is exact after a frame of zero seconds: the bar switches between shown
        // and hidden and does not fade.
        EXPECT_EQ(visualizer->GetActorBar()->worldColor.a, c.alpha);
    }
}

TEST_F(VisualizerTest, TheAimMarkerRisesToFullIn255Over900SecondsAndGoesAtOnceOnFiring)
{
    Actor& actor = AddCurrentActor({500, 400});
    // Lets the visualizer take the actor as current before aiming starts, so that the clearing
    // which comes with a change of actor is over before the frames are counted.
    Frame(0.0f);
    actor.Aiming = true;
    // At 900 a second each frame adds 15 to all four channels alike: 16 frames give 240, which is
    // 0xF0, and the 17th reaches 255.
    for (int frame = 0; frame < 16; ++frame)
        Frame(1.0f / 60.0f);
    EXPECT_EQ(visualizer->GetAimMarkerColour(), 0xF0F0F0F0u) << "15 a frame";
    Frame(1.0f / 60.0f);
    EXPECT_EQ(visualizer->GetAimMarkerColour(), 0xFFFFFFFFu) << "full after 17 frames, 0.283 s";

    actor.AimBlocked = true;
    // Falls at the same rate as it rises: 255 - 900 * 0.1 = 165, which is 0xA5.
    Frame(0.1f);
    EXPECT_EQ(visualizer->GetAimMarkerColour(), 0xA5A5A5A5u) << "blocked: down by 90";
    actor.AimBlocked = false;
    actor.Firing = true;
    // No time passes here, so dropping from 0xA5 to zero cannot be a fade.
    Frame(0.0f);
    EXPECT_EQ(visualizer->GetAimMarkerColour(), 0u);
    actor.Firing = false;
    actor.Aiming = false;
    Frame(0.1f);
    EXPECT_EQ(visualizer->GetAimMarkerColour(), 0u) << "not aiming";
}

TEST_F(VisualizerTest, TheAimPopJumpsWhenTheAimIsReadyAndDecaysAfterwards)
{
    Actor& actor = AddCurrentActor({500, 400});
    actor.AimReady = true;
    Frame(0.5f);
    EXPECT_FLOAT_EQ(visualizer->GetAimPop(), 1.0f);
    // AimReady stays set while the aim is blocked, yet the pop decays, by 3 a second: 1 - 0.3 =
    // 0.7, and the next whole second stops at 0 instead of going negative. The pulse clock runs on
    // regardless: 0.5 + 0.1 + 1.0 = 1.6, then 2.1 wraps to 0.1.
    actor.AimBlocked = true;
    Frame(0.1f);
    EXPECT_NEAR(visualizer->GetAimPop(), 0.7f, 1e-6f);
    Frame(1.0f);
    EXPECT_FLOAT_EQ(visualizer->GetAimPop(), 0.0f);
    EXPECT_NEAR(visualizer->GetAimPulseClock(), 1.6f, 1e-5f);
    Frame(0.5f);
    EXPECT_NEAR(visualizer->GetAimPulseClock(), 0.1f, 1e-5f) << "wrapping past 2 s";
}

TEST_F(VisualizerTest, AChangeOfCurrentActorClearsTheMarker)
{
    struct Case
    {
        const char* name;
        std::function<void(VisualizerTest&, Actor&)> change;
        bool cleared;
        bool hasActor;
    };
    const std::vector<Case> cases = {
        {"the same actor", [](VisualizerTest&, Actor&) {}, false, true},
        {"another actor",
         [](VisualizerTest& t, Actor&) {
             t.AddCurrentActor({700, 400});
         },
         true, true},
        {"the index past the list", [](VisualizerTest& t, Actor&) { t.world->SelectedTurnActor = 1; }, true,
         false},
        {"a negative index", [](VisualizerTest& t, Actor&) { t.world->SelectedTurnActor = -1; }, true, false},
        {"an id nobody has", [](VisualizerTest& t, Actor&) { t.world->TurnActorIds = {9999}; }, true, false},
        {"the actor marked removed", [](VisualizerTest&, Actor& a) { a.RemovalState = 1; }, true, false},
        {"its id taken over by another actor",
         [](VisualizerTest& t, Actor& a) {
             // The id is copied before the removal, after which the reference to the actor must
             // not be used.
             const uint32_t id = a.Id;
             t.world->RemoveEntity(a, true);
             t.world->FlushRemovals();
             auto made = std::make_unique<Actor>(std::make_shared<ActorDefinition>(), Random::GetGlobal());
             // With the id unchanged, comparing ids alone would see no change of actor. The marker
             // has to be cleared all the same, even though the newcomer is aiming too.
             made->Id = id;
             made->Aiming = true;
             t.world->AddEntity(std::move(made));
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also puts a valid selection back after a case that broke the index or the id list. The
        // assertion on the marker below depends on that.
        Actor& actor = AddCurrentActor({500, 400});
        actor.Aiming = true;
        Frame(0.0f);
        // The frame before took the actor on, and this one raises the marker by 900 * 0.1 = 90,
        // which is 0x5A.
        Frame(0.1f);
        ASSERT_EQ(visualizer->GetAimMarkerColour(), 0x5A5A5A5Au);
        c.change(*this, actor);
        // With zero seconds the marker can neither rise nor fade, so a colour of zero can only
        // come from clearing.
        Frame(0.0f);
        EXPECT_EQ(visualizer->GetAimMarkerColour() == 0u, c.cleared);
        EXPECT_EQ(visualizer->GetCurrentActorId() != 0u, c.hasActor);
    }
}

TEST_F(VisualizerTest, TheSpeedTrailBlowsFromTheSideTheShipFliesFrom)
{
    GameSession& flight = *session;
    // The screen reaches from x = -100 to 2020, wider than the 1920 view, so the expected offsets
    // tell the screen's edges from the view's. The spawn height, 540, is half of 1080.
    Screen::SetScreens({Screen(fpRect(-100.0f, 0.0f, 2120.0f, 1080.0f), 1920.0f, 1080.0f)});
    const ParticleEffect& trail = *visualizer->GetSpeedTrail();
    struct Case
    {
        float speed;
        float x;
    };
    for (const Case& c : {Case{300.0f, -100.0f}, Case{0.0f, -100.0f}, Case{-300.0f, 2020.0f}}) {
        SCOPED_TRACE(c.speed);
        flight.shipFlying = true;
        flight.shipFlightSpeed = c.speed;
        // Put back to zero for each case, so that one second gives 0.2 every time and does not
        // build on the last.
        flight.shipFlightLevel = 0.0f;
        Frame(1.0f);
        const ParticleEmitterSettings& emitter = const_cast<ParticleEffect&>(trail).GetSettings();
        EXPECT_FALSE(emitter.stopped);
        EXPECT_FLOAT_EQ(flight.shipFlightLevel, 0.2f) << "rising by 0.2 a second";
        EXPECT_FLOAT_EQ(emitter.emissionRateFactor, 0.2f);
        EXPECT_EQ(emitter.spawnOffset, fpVector2(c.x, 540.0f));
    }
    flight.shipFlying = false;
    Frame(0.1f);
    EXPECT_NEAR(flight.shipFlightLevel, 0.1f, 1e-6f) << "falling by 1 a second";
    // The emitter stops as soon as the ship no longer flies, while the level is still at 0.1 and
    // falling.
    EXPECT_TRUE(const_cast<ParticleEffect&>(trail).GetSettings().stopped);
    Frame(1.0f);
    EXPECT_FLOAT_EQ(flight.shipFlightLevel, 0.0f);
}

TEST_F(VisualizerTest, TheSpeedTrailsParticlesDriftWithTheShipsSpeed)
{
    // Two battles alike but for the speed of the last frame: their trails differ by that frame's drift.
    GameSession stillSession(persistent);
    World stillWorld(&stillSession);
    std::unique_ptr<Visualizer> still = Visualizer::Create(&m_assets, stillWorld);
    for (GameSession* flight : {session.get(), &stillSession})
        flight->shipFlying = true;
    // Both trails take the same 30 steps, 1.5 s in all, at the same speed, so that particle i of
    // one corresponds to particle i of the other.
    for (int frame = 0; frame < 30; ++frame) {
        Frame(0.05f);
        still->Update(UpdateInfo{0.05f, 0.0, false});
    }
    const ParticleEffect& moved = *visualizer->GetSpeedTrail();
    ASSERT_GT(moved.GetParticles(0).size(), 0u);
    // Only the last frame differs: 400 * 0.05 = 20 px. Each particle must therefore be shifted by
    // either 0 or 20, with nothing in between.
    session->shipFlightSpeed = 400.0f;
    Frame(0.05f);
    still->Update(UpdateInfo{0.05f, 0.0, false});
    const std::vector<Particle>& a = moved.GetParticles(0);
    const std::vector<Particle>& b = still->GetSpeedTrail()->GetParticles(0);
    ASSERT_EQ(a.size(), b.size());
    int drifted = 0, born = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const float shift = a[i].position.x - b[i].position.x;
        EXPECT_TRUE(std::abs(shift) < 1e-2f || std::abs(shift - 20.0f) < 1e-2f) << i << ": " << shift;
        drifted += std::abs(shift - 20.0f) < 1e-2f ? 1 : 0;
        born += std::abs(shift) < 1e-2f ? 1 : 0;
    }
    // Both counts are needed, as the loop above would also pass if every particle had drifted or
    // none had.
    EXPECT_GT(drifted, 0) << "400 px/s for 0.05 s moved the particles already alive";
    EXPECT_GT(born, 0) << "and not those born in that frame";
}

TEST_F(VisualizerTest, TheLetterboxFollowsTheFreezeLevelAndTheEncounterState)
{
    struct Case
    {
        const char* name;
        int32_t freeze;
        int32_t encounterState;
        // 0: none; the bars of the normal 2.0 and thick 2.4 aspects are 60 and 140 high.
        float bar;
    };
    // The bars share the height the aspect leaves over in a 1920 x 1080 view: (1080 - 1920 / 2.0)
    // / 2 = 60 and (1080 - 1920 / 2.4) / 2 = 140. They need a freeze level of at least 2, and
    // encounter states 1 and 2 choose the thick ones.
    const std::vector<Case> cases = {
        {"not frozen", 0, 0, 0.0f},
        {"frozen without bars", 1, 1, 0.0f},
        {"frozen", 2, 0, 60.0f},
        {"an encounter starting", 2, 1, 140.0f},
        {"an encounter ending", 2, 2, 140.0f},
        {"an encounter over", 2, 3, 60.0f},
        {"frozen deeper", 3, 0, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made afresh so that no bars carry over from the previous case.
        visualizer = Visualizer::Create(&m_assets, *world);
        Freeze(c.freeze);
        world->EncounterState = c.encounterState;
        Frame(1.0f);
        const std::vector<float> fills = OverlayFills();
        if (c.bar == 0.0f)
            EXPECT_TRUE(fills.empty());
        else
            EXPECT_EQ(fills, (std::vector<float>{c.bar, c.bar}));
    }
}

TEST_F(VisualizerTest, OnTheSpaceMapOnlyTheFadeAndTheBackdropRun)
{
    // Everything that would show in battle is set up first: an aiming actor, a freeze deep enough
    // for bars and a flying ship. Values left at zero below then mean the step was skipped, not
    // that it had nothing to do.
    Actor& actor = AddCurrentActor({500, 400});
    actor.Aiming = true;
    Freeze(2);
    session->shipFlying = true;
    session->EnterSpaceMap();
    world->Sequences = {Queued("conversation", false)};
    Frame(0.1f);
    EXPECT_NEAR(visualizer->GetConversationFade(), 0.6f, 1e-6f);
    EXPECT_EQ(visualizer->GetViewRect(), fpRect(0.0f, 0.0f, 1920.0f, 1080.0f));
    EXPECT_EQ(session->shipFlightLevel, 0.0f);
    EXPECT_EQ(visualizer->GetCurrentActorId(), 0u);
    EXPECT_EQ(visualizer->GetAimPulseClock(), 0.0f);
    EXPECT_TRUE(OverlayFills().empty()) << "no letterbox";

    // Nothing is arranged again. The same state now yields the current actor and both bars, which
    // shows that the map alone held them back.
    session->LeaveSpaceMap();
    Frame(1.0f);
    EXPECT_EQ(visualizer->GetCurrentActorId(), actor.Id);
    EXPECT_EQ(OverlayFills().size(), 2u);
    EXPECT_TRUE(OverlayFills(1).empty()) << "the overlay is screen 0's";
}

TEST_F(VisualizerTest, TheOverlayDrawsTheSpeedTrailUnderTheBarsAndAloneOnTheSpaceMap)
{
    Screen::SetScreens({Screen(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f)});
    session->shipFlying = true;
    Freeze(2);
    // One second in small steps gives the emitter time to have particles alive, without which the
    // order below could not be seen.
    for (int frame = 0; frame < 30; ++frame)
        Frame(1.0f / 30.0f);
    ASSERT_GT(visualizer->GetSpeedTrail()->GetLiveParticleCount(), 0u);
    // Runs of one kind collapse to a single letter, so the number of particles does not matter
    // while any interleaving does: t, t, b, b gives "tb", but t, b, t gives "tbt".
    const auto kinds = [](const std::vector<test::RecordedShape>& shapes) {
        std::string drawn;
        for (const test::RecordedShape& shape : shapes) {
            const char kind = shape.fill ? 'b' : 't';
            if (drawn.empty() || drawn.back() != kind)
                drawn += kind;
        }
        return drawn;
    };
    EXPECT_EQ(kinds(Overlay()), "tb") << "the trail's particles, then the bars";
    EXPECT_TRUE(Overlay(1).empty());

    // No frame runs between entering the map and drawing, so the bars have to go without waiting
    // for an update.
    session->EnterSpaceMap();
    EXPECT_EQ(kinds(Overlay()), "t") << "the trail still, the battle's bars not";
}

TEST_F(VisualizerTest, EachShipsHullSeedIsReportedOnce)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    // The expected seed is the global generator's two state words as text. It must be taken just
    // before the step that reports, since any number drawn in between would change it.
    const auto state = [] {
        uint32_t z = 0, w = 0;
        Random::GetGlobal().GetState(z, w);
        return (boost::format("%1%,%2%") % z % w).str();
    };
    auto own = test::GridTileMap({"..."});
    world->AssignEntityId(*own);
    // Set before the ship joins the world, so that it is already known as the player's when it is
    // added.
    world->PlayerShipId = own->Id;
    TileMap& player = static_cast<TileMap&>(world->AddEntity(std::move(own)));
    const std::string playerSeed = state();
    Frame(0.0f);
    EXPECT_EQ(settings.GetString("Game.PlayerHullSeed"), playerSeed);
    EXPECT_EQ(settings.GetString("Game.EnemyHullSeed"), "");

    // Moves the generator on, so that the enemy's seed cannot equal the player's by standing
    // still.
    Random::GetGlobal().NextUInt32();
    auto other = test::GridTileMap({"..."});
    world->AssignEntityId(*other);
    TileMap& enemy = static_cast<TileMap&>(world->AddEntity(std::move(other)));
    const std::string enemySeed = state();
    world->TileMapBuilt.Emit(enemy);
    EXPECT_EQ(settings.GetString("Game.EnemyHullSeed"), enemySeed) << "reported when the ship is built";

    Random::GetGlobal().NextUInt32();
    // Overwrites the reported value, so that a second report, whether from the build signal or
    // from the next frame, would show.
    settings.Set("Game.PlayerHullSeed", Variant(std::string()));
    world->TileMapBuilt.Emit(player);
    Frame(0.0f);
    EXPECT_EQ(settings.GetString("Game.PlayerHullSeed"), "") << "a rebuilt ship keeps its hull";
}

// The space map resets on entering a territory and after a load; a load enters no territory, so the
// reset alone must bring the backdrop.
TEST_F(VisualizerTest, TheMapsResetChoosesTheTerritorysBackdrop)
{
    const struct
    {
        const char* territory;
        const char* backdrop;
    } cases[] = {{"outer_rim", "nebula"}, {"no_such_territory", "default"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.territory);
        // The territory is written directly, which is not the same as entering it, so only the
        // event below can bring the change. The visualizer is shared by both cases, so the
        // fallback "default" has to replace the "nebula" chosen before it.
        persistent->Territory = c.territory;
        session->spaceMapResetEvent.Emit();
        EXPECT_EQ(visualizer->GetBackdrop().GetBackdropName(), c.backdrop);
    }
}

TEST_F(VisualizerTest, BuiltOnAnotherThreadItTouchesNoDevice)
{
    RecordingDevice device;
    ScopedGraphicsDevice installed(device);
    std::unique_ptr<Visualizer> built;
    // Joined at once, so the new object is handed over before this thread reads it.
    std::thread([&] { built = Visualizer::Create(&m_assets, *world); }).join();
    EXPECT_TRUE(device.GetDraws().empty());
    EXPECT_TRUE(device.GetClears().empty());
    EXPECT_TRUE(device.GetTextures().empty());
    EXPECT_TRUE(device.GetFramebuffers().empty());
    EXPECT_EQ(built->GetLightBatch(), nullptr);
    EXPECT_EQ(built->GetOverlayEffect(), nullptr);
    EXPECT_NE(built->GetActorBar(), nullptr) << "the sprites were made there";

    // What needs the device, the light batch and the overlay effect, stays null after construction
    // and is made by this call. It may be repeated, and a light batch must exist afterwards each
    // time.
    built->RecreateRenderTargets();
    const LightOverlayBatch* first = built->GetLightBatch();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(built->GetOverlayEffect(), nullptr);
    built->RecreateRenderTargets();
    EXPECT_NE(built->GetLightBatch(), nullptr);
}

TEST_F(VisualizerTest, WhatTheInGameSetDidNotLoadIsLoggedAndLeftOut)
{
    EXPECT_FALSE(m_log.Has({"Visualizer", "is not loaded"})) << "the in-game set holds all it takes";
    // Declared before the visualizer made from it, so it outlives that visualizer. The log capture
    // likewise has to be in place before Create, which is when the missing assets are reported.
    AssetHandler bare;
    const test::LogCapture log;
    const std::unique_ptr<Visualizer> without = Visualizer::Create(&bare, *world);
    for (const char* name : {"UI/ui", "ingame_small", "header_medium", "Tiles/special/black_soft",
                             "Icons/Symbols/aim_blocked", "Textures/IngameMisc/crystal_shield_beam"})
        EXPECT_TRUE(log.Has({"Visualizer", name})) << name;
    EXPECT_FALSE(log.Has({"Visualizer", "target_icon"})) << "no set, no sprite to look for";
    EXPECT_EQ(without->GetActorBar(), nullptr);
    AddCurrentActor({500, 400});
    Frame(0.1f);
    // Frame steps the fixture's own visualizer, so this one is updated by hand with the same 0.1
    // s.
    without->Update(UpdateInfo{0.1f, 0.0, false});
    EXPECT_NE(without->GetCurrentActorId(), 0u) << "the frame runs without them";
}

} // namespace
} // namespace vek
