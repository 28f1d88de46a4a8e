/*
 * Spawns floating texts at a point or above an actor, steps them by chosen times and reads the
 * text entities directly to check delay, place, scale, fading and mutual push. Texts above an
 * actor are staggered through a delay kept on that actor, so one spawn affects the next. Where a
 * test needs fixed numbers, it rewrites a definition row for the life of a local object before
 * spawning. Time passes through the fixture's Update, which also flushes removed entities, so a
 * text pointer must not be used once its text has ended.
 */
#include "game/battle/presentation/WorldTextSimulator.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/presentation/WorldTextDefinition.h"
#include "game/world/entities/WorldText.h"

#include "../../../support/LogCapture.h"
#include "../../../support/ScopedRow.h"
#include "../../../support/WorldTexts.h"
#include "../actors/ActorSimulatorFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vek {
namespace {

class WorldTextSimulatorTest : public test::ActorSimulatorFixture
{
protected:
    WorldTextSimulator& Texts() const { return simulator->GetWorldTextSimulator(); }
    // Flushes after the simulation, so a text that ends in this step is already out of the
    // registry when the call returns.
    void Update(float dt)
    {
        Texts().Update(UpdateInfo{dt, 0.0, false});
        Entities().FlushPendingRemovals();
    }
    // An actor whose 40 by 80 box has its top edge's middle at (120, 100).
    Actor& BoxedActor()
    {
        Actor& actor = SpawnActor("ava", {100.0f, 100.0f});
        actor.Body.BoxOrigin = {0.0f, 0.0f};
        actor.Body.BoxSize = {40.0f, 80.0f};
        return actor;
    }
    // A text of plain motion: no velocity, no fade within the test, pushed apart within 24 pixels.
    static void Still(WorldTextDefinition& d)
    {
        d.Velocity = {0.0f, 0.0f};
        d.FadeDelay = 100.0f;
        d.PushApartDistance = 24.0f;
        // Detached, so the push can be measured straight from the spawn point.
        d.AttachToEntity = false;
        d.Offset = {0.0f, 0.0f};
    }
};

TEST_F(WorldTextSimulatorTest, TextsAboveOneActorStartOneAfterAnotherUntilTooFarBehind)
{
    struct Case
    {
        const char* name;
        float spawnDelay;
        float ignoreWhenOver;
        std::vector<std::optional<float>> delays; // per spawn; none when dropped
    };
    // In the first row the actor's wait grows by 0.2 with each text: 0, 0.2, 0.4 and then 0.6,
    // which is over 0.5, so the fourth is dropped. Negative steps do not add up: the wait stays at
    // -0.1 instead of reaching -0.2. A limit of 0 still lets a wait of 0 through, because it has
    // to be exceeded.
    const std::vector<Case> cases = {
        {"staggered, the fourth dropped", 0.2f, 0.5f, {0.0f, 0.2f, 0.4f, std::nullopt}},
        {"never dropped when negative", -0.1f, 0.0f, {0.0f, -0.1f, -0.1f, -0.1f}},
        {"no stagger", 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ScopedRow<WorldTextDefinition> row("action_performed", [&](WorldTextDefinition& d) {
            d.SpawnDelay = c.spawnDelay;
            d.IgnoreWhenOver = c.ignoreWhenOver;
        });
        Actor& actor = BoxedActor();
        for (size_t i = 0; i < c.delays.size(); ++i) {
            SCOPED_TRACE(i);
            WorldText* text = Texts().SpawnForActor(actor, const_string_ref("action_performed"), "hit");
            // Has to stop the test on a mismatch, because the lines below dereference both the
            // text and the expected delay.
            ASSERT_EQ(text != nullptr, c.delays[i].has_value());
            if (!text)
                continue;
            EXPECT_FLOAT_EQ(text->delay, *c.delays[i]);
            EXPECT_EQ(text->Body.GetPosition(), fpVector2(120.0f, 100.0f)) << "the top of the box, centred";
            EXPECT_EQ(text->text, "hit");
        }
        // The next case spawns its own actor with a fresh wait; the flush inside Update clears
        // this one away first.
        Entities().RemoveEntity(actor, true);
        Update(5.0f);
    }
}

TEST_F(WorldTextSimulatorTest, TheActorsDelayRunsDownSoALaterTextStartsAtOnce)
{
    Actor& actor = BoxedActor();
    const const_string_ref name("action_performed"); // 0.3 s apart in the sample
    ASSERT_NE(Texts().SpawnForActor(actor, name, "one"), nullptr);
    WorldText* second = Texts().SpawnForActor(actor, name, "two");
    ASSERT_NE(second, nullptr);
    Update(0.2f);
    EXPECT_NEAR(second->delay, 0.1f, 1e-5f) << "a waiting text only counts down";
    EXPECT_EQ(second->Body.GetPosition(), fpVector2(120.0f, 100.0f));
    // Two spawns left the actor waiting 0.6 s, and after 0.2 and 0.5 s that is used up, so the
    // third text need not queue.
    Update(0.5f);
    WorldText* third = Texts().SpawnForActor(actor, name, "three");
    ASSERT_NE(third, nullptr);
    EXPECT_LE(third->delay, 0.0f);
}

TEST_F(WorldTextSimulatorTest, AnAttachedTextFollowsItsActorAndDriftsOnWhenTheActorGoes)
{
    const test::ScopedRow<WorldTextDefinition> row("speak_bark", [](WorldTextDefinition& d) {
        d.Velocity = {0.0f, -10.0f};
        d.SpawnDelay = 0.0f;
        d.Offset = {0.0f, -24.0f};
        d.FadeDelay = 100.0f;
    });
    Actor& actor = BoxedActor();
    WorldText* text = Texts().SpawnForActor(actor, const_string_ref("speak_bark"), "hello");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->attachedEntityId, actor.Id);
    Update(1.0f);
    // From the box top at 100 the offset takes 24 and one second at -10 takes 10, giving 66.
    EXPECT_EQ(text->Body.GetPosition(), fpVector2(120.0f, 66.0f)) << "top, offset, one second of drift";
    actor.Body.SetPosition({300.0f, 100.0f});
    Update(1.0f);
    // The actor's move of 200 to the right is added to the text, while the drift gathered so far
    // is kept and goes on from 66 to 56.
    EXPECT_EQ(text->Body.GetPosition(), fpVector2(320.0f, 56.0f)) << "carried along";
    Entities().RemoveEntity(actor, true);
    // Flushed by hand because Update flushes only after the texts have run, and the actor has to
    // be gone when the text looks for it.
    Entities().FlushPendingRemovals();
    Update(1.0f);
    EXPECT_EQ(text->Body.GetPosition(), fpVector2(320.0f, 46.0f)) << "on by its own velocity";
    EXPECT_EQ(text->attachedEntityId, 0u);
}

TEST_F(WorldTextSimulatorTest, ATextGrowsToItsScaleThenFadesAndGoes)
{
    const test::ScopedRow<WorldTextDefinition> row("damage_actor", [](WorldTextDefinition& d) {
        d.ScaleStart = 2.0f;
        d.Scale = 1.0f;
        d.ScaleTime = 0.2f;
        d.PopTime = 0.15f;
        d.FadeDelay = 1.0f;
        d.Fade = 0.5f;
    });
    WorldText* text = Texts().Spawn(const_string_ref("damage_actor"), {0.0f, 0.0f}, "7");
    ASSERT_NE(text, nullptr);
    // Kept by value, since the text is destroyed by the last Update and its pointer may not be
    // read after that.
    const uint32_t id = text->Id;
    EXPECT_FLOAT_EQ(text->currentScale, 2.0f);
    Update(0.1f);
    // Half of the 0.2 s scale time has passed, so the scale is halfway from 2 to 1. The pop timer
    // counts up and later stops at its limit of 0.15.
    EXPECT_FLOAT_EQ(text->currentScale, 1.5f);
    EXPECT_FLOAT_EQ(text->popTimer, 0.1f);
    Update(0.2f);
    EXPECT_FLOAT_EQ(text->currentScale, 1.0f) << "held at the end scale";
    EXPECT_FLOAT_EQ(text->popTimer, 0.15f);
    // Brings the age to 1.3 s. Fading runs from 1.0 to 1.5, so the text still exists here and is
    // gone after the next step, at 1.6.
    Update(1.0f);
    EXPECT_TRUE(world->Registry.Contains(id)) << "still fading";
    Update(0.3f);
    EXPECT_FALSE(world->Registry.Contains(id));
}

TEST_F(WorldTextSimulatorTest, TextsCloseTogetherArePushedApart)
{
    constexpr float kDt = 0.1f;
    constexpr float kH = 24.0f;
    struct Case
    {
        const char* name;
        fpVector2 second; // the first stands at the origin
        fpVector2 firstAfter;
        fpVector2 secondAfter;
    };
    // The first moves before the second, which then feels it at its new place.
    const float atOne = kDt * 0.5f * 25.0f;
    // At 12 of 24 pixels the factor is 1 - 12 / 24 = 0.5, so the first text moves 0.1 * 0.5 * 25 =
    // 1.25. The second then sees 13.25 pixels, a factor of about 0.448, and ends near x = 13.12.
    const float half = kDt * 0.5f * 25.0f;
    const std::vector<Case> cases = {
        {"one point: sideways from the first frame",
         {0.0f, 0.0f},
         {-atOne, 0.0f},
         {kDt * (1.0f - atOne / kH) * 25.0f, 0.0f}},
        {"half the distance beside",
         {12.0f, 0.0f},
         {-half, 0.0f},
         {12.0f + kDt * (1.0f - (12.0f + half) / kH) * 25.0f, 0.0f}},
        {"half the distance below: sideways at least half", {0.0f, 12.0f}, {-half * 0.5f, -half * 0.5f}, {}},
        {"beyond the distance", {30.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ScopedRow<WorldTextDefinition> row("action_performed", Still);
        WorldText* first = Texts().Spawn(const_string_ref("action_performed"), {0.0f, 0.0f}, "a");
        WorldText* second = Texts().Spawn(const_string_ref("action_performed"), c.second, "b");
        ASSERT_TRUE(first && second);
        Update(kDt);
        EXPECT_NEAR(first->Body.GetPosition().x, c.firstAfter.x, 1e-4f);
        EXPECT_NEAR(first->Body.GetPosition().y, c.firstAfter.y, 1e-4f);
        // For the text placed below, only the downward direction is checked; its secondAfter is
        // left empty and is not read.
        if (c.second.y == 0.0f) {
            EXPECT_NEAR(second->Body.GetPosition().x, c.secondAfter.x, 1e-4f);
            EXPECT_NEAR(second->Body.GetPosition().y, c.secondAfter.y, 1e-4f);
        } else {
            EXPECT_GT(second->Body.GetPosition().y, c.second.y) << "the lower one goes down";
        }
        // A text left over from this case could push those of the next one, which start around the
        // same origin.
        Entities().RemoveEntity(*first, true);
        Entities().RemoveEntity(*second, true);
        Entities().FlushPendingRemovals();
    }
}

TEST_F(WorldTextSimulatorTest, AnUnknownDefinitionGivesNoTextAndOneLogLine)
{
    const test::LogCapture log;
    Actor& actor = BoxedActor();
    EXPECT_EQ(Texts().Spawn(const_string_ref("no_such_text"), {}, "x"), nullptr);
    EXPECT_EQ(Texts().SpawnForActor(actor, const_string_ref("no_such_text"), "x"), nullptr);
    EXPECT_EQ(Texts().SpawnAtActor(actor, const_string_ref("no_such_text")), nullptr);
    // Three failing spawns share one line, so a missing name is reported once and not per call.
    // Matching by name keeps other log output out of the count.
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& line) { return line.find("no_such_text") != std::string::npos; }),
        1);
    EXPECT_TRUE(test::WorldTextLines(*world).empty());
    // A failed spawn must not add to the actor's wait, or the next real text above it would start
    // late.
    EXPECT_FLOAT_EQ(actor.WorldTextDelay, 0.0f) << "nothing staggered";
}

} // namespace
} // namespace vek
