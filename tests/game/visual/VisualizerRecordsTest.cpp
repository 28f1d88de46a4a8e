/*
 * Checks the records the visualizer keeps per entity: health bars, bounds, effects, beams, world
 * texts, trails, physical objects and shots. The tests add entities to the fixture's world, change
 * them as the game would, step time with Frame or Frames and read the records back by entity id.
 * Records appear when an entity is added, follow its changes on the next frame and go once
 * RemoveEntity is followed by FlushRemovals. Some visuals outlast their cause for a while, such as
 * a shot's trail or a beam no longer listed.
 */
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/text/Font.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/definitions/presentation/WorldTextDefinition.h"
#include "game/world/entities/Effect.h"
#include "game/world/entities/PhysicalObject.h"
#include "game/world/entities/Projectile.h"
#include "game/world/entities/WorldText.h"

#include "VisualizerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vek {
namespace {

// Twenty frames a second. Steps in the tests are multiples of it, and tolerances on timers allow
// for one frame.
constexpr float kFrame = 0.05f;

class VisualizerRecordsTest : public test::VisualizerFixture
{
protected:
    // The id has to be assigned before the world takes the entity, since the records are looked up
    // by it. The world owns the entity from then on; the reference holds until it is removed.
    template <class T> T& Add(std::unique_ptr<T> made)
    {
        world->AssignEntityId(*made);
        return static_cast<T&>(world->AddEntity(std::move(made)));
    }
    // 40 hit points, its box 60 by 100 above its position.
    GameObject& AddObject(const fpVector2& position, int32_t hitPoints = 40)
    {
        // A definition of its own for each object, so one test can mix objects of different
        // maximum hit points.
        auto definition = std::make_shared<GameObjectDefinition>();
        definition->hitPoints = hitPoints;
        auto made = std::make_unique<GameObject>(GameObject::kPlain, definition, Random::GetGlobal());
        made->Body.SetPosition(position);
        made->Body.BoxOrigin = fpVector2(-30.0f, -100.0f);
        made->Body.BoxSize = fpVector2(60.0f, 100.0f);
        return Add(std::move(made));
    }
    // Entries of particle effects of the in-game set: "map_ping" bursts once, "spacegame_node_glow" loops.
    Effect& AddEffect(std::vector<const char*> names, const char* constantSound = "")
    {
        auto definition = std::make_shared<EffectDefinition>();
        // One entry per name, in order; a visual's particle slots are read by the same index.
        for (const char* name : names)
            definition->particleEffects.push_back({const_string_ref(name)});
        definition->constantSound.sound = const_string_ref(constantSound);
        auto made = std::make_unique<Effect>(definition, Random::GetGlobal());
        made->Body.SetPosition(fpVector2(500.0f, 500.0f));
        return Add(std::move(made));
    }
    // For objects still in the world: once an object's removal is flushed, the lookup gives null
    // and there is no record to return.
    const GameObjectVisual& VisualOf(const GameObject& object) const
    {
        const GameObjectVisual* visual = visualizer->FindGameObjectVisual(object.Id);
        EXPECT_NE(visual, nullptr);
        return *visual;
    }
    // Runs whole frames until the time is covered, so 0.25 s is five frames and 0.12 s would be
    // three.
    void Frames(float seconds)
    {
        // The small margin absorbs rounding: if five steps of 0.05 added up to a hair under 0.25,
        // a sixth frame would otherwise run.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
            Frame(kFrame);
    }
};

TEST_F(VisualizerRecordsTest, EachEntityWithAVisibleFormGetsItsRecordUntilItIsRemoved)
{
    GameObject& object = AddObject(fpVector2(100.0f, 100.0f));
    Effect& effect = AddEffect({"spacegame_node_glow"});
    auto shot = std::make_unique<Projectile>(std::make_shared<ProjectileDefinition>(), Random::GetGlobal());
    Projectile& projectile = Add(std::move(shot));
    // No Frame has run yet: the records are made as the entities are added, not on the next
    // update.
    EXPECT_NE(visualizer->FindGameObjectVisual(object.Id), nullptr);
    EXPECT_NE(visualizer->FindEffectVisual(effect.Id), nullptr);
    EXPECT_NE(visualizer->FindProjectileVisual(projectile.Id), nullptr);
    // Copied out beforehand, because the entities must not be read once the removals are flushed.
    const uint32_t ids[] = {object.Id, effect.Id, projectile.Id};
    for (Entity* entity : std::initializer_list<Entity*>{&object, &effect, &projectile})
        world->RemoveEntity(*entity, false);
    world->FlushRemovals();
    EXPECT_EQ(visualizer->FindGameObjectVisual(ids[0]), nullptr);
    EXPECT_EQ(visualizer->FindEffectVisual(ids[1]), nullptr);
    EXPECT_EQ(visualizer->FindProjectileVisual(ids[2]), nullptr);
}

TEST_F(VisualizerRecordsTest, TheHealthBarGlidesAtHalfTheHitPointsASecondAndStaysUpAfter)
{
    GameObject& object = AddObject(fpVector2(500.0f, 500.0f));
    // Lets the bar settle at the full 40 before the loss, so that the glide starts from there.
    Frame(kFrame);
    object.HitPoints = 30;
    struct Step
    {
        float after;
        float shown;
        bool up;
    };
    // 40 hit points: 20 a second, so the 10 lost take 0.5 s; the bar stays 1.5 s after the last change.
    const Step steps[] = {
        {0.25f, 35.0f, true}, {0.25f, 30.0f, true}, {1.4f, 30.0f, true}, {0.15f, 30.0f, false}};
    for (const Step& step : steps) {
        Frames(step.after);
        SCOPED_TRACE(step.after);
        EXPECT_NEAR(VisualOf(object).shownHitPoints, step.shown, 1e-3f);
        EXPECT_EQ(VisualOf(object).barTimer > 0.0f, step.up);
    }
}

TEST_F(VisualizerRecordsTest, AnObjectOffScreenOrWithoutMaximumShowsItsTrueHitPointsAtOnce)
{
    struct Case
    {
        const char* name;
        fpVector2 position;
        int32_t maximum;
    };
    // The view is 1920 wide, so x = 5000 is well outside. With a maximum of 0, a glide at half the
    // maximum a second would never move at all.
    for (const Case& each : {Case{"off screen", fpVector2(5000.0f, 500.0f), 40},
                             Case{"no maximum", fpVector2(500.0f, 500.0f), 0}}) {
        SCOPED_TRACE(each.name);
        GameObject& object = AddObject(each.position, each.maximum);
        object.HitPoints = 25;
        Frame(kFrame);
        // Exact after a single frame of 0.05 s; a bar gliding from 40 at 20 a second would still
        // show 39.
        EXPECT_EQ(VisualOf(object).shownHitPoints, 25.0f);
    }
    // Back in view, the bar starts from the true value.
    GameObject& away = AddObject(fpVector2(5000.0f, 500.0f));
    away.HitPoints = 10;
    Frame(kFrame);
    // Moved into view with its hit points unchanged since the last frame.
    away.Body.SetPosition(fpVector2(500.0f, 500.0f));
    Frame(kFrame);
    EXPECT_EQ(VisualOf(away).shownHitPoints, 10.0f);
    // Nothing is left to glide, so the loss suffered out of view does not raise the bar.
    EXPECT_EQ(VisualOf(away).barTimer, 0.0f);
}

TEST_F(VisualizerRecordsTest, TheCurrentPlayerActorsBarIsHeldUpWhileOthersDrop)
{
    Actor& actor = AddCurrentActor(fpVector2(400.0f, 500.0f));
    GameObject& other = AddObject(fpVector2(800.0f, 500.0f));
    // Makes the player's faction the one whose turn it is; together with the selected actor from
    // AddCurrentActor this makes the actor the current one.
    world->TurnFactions = {world->PlayerFaction};
    world->CurrentFactionIndex = 0;
    actor.HitPoints -= 1;
    // One of 40 points glides away in 0.05 s at 20 a second, so this bar is due down after about
    // 1.55 s, long before the 5 s are over.
    other.HitPoints -= 1;
    // The actor's single hit point glides away in 2 s; its bar would be down 1.5 s later.
    Frames(5.0f);
    // Without the hold the timer would have run out at about 3.5 s. It is held near 0.5 instead,
    // give or take one frame.
    EXPECT_NEAR(visualizer->FindGameObjectVisual(actor.Id)->barTimer, 0.5f, kFrame + 1e-4f);
    EXPECT_LE(VisualOf(other).barTimer, 0.0f);
}

TEST_F(VisualizerRecordsTest, BoundsCoverTheCharacterAndLeaveRoomUnderTheBodyForLabelAndBar)
{
    // A simulator with an empty registry, so the first object has no character bounds and its
    // record rests on the body box alone.
    world->Characters = std::make_unique<RigidCharacterSimulator>();
    GameObject& bare = AddObject(fpVector2(500.0f, 500.0f));
    // Read from the font in use, so the expected room for the label follows the font's real line
    // height.
    const float line =
        static_cast<float>(m_assets.FindFont(const_string_ref("ingame_small"))->GetLineHeight());
    // Body box (-30, -100, 60, 100): the body's bottom is the top candidate, so the box starts there.
    EXPECT_EQ(VisualOf(bare).bounds, fpRect(-30.0f, -100.0f, 60.0f, 100.0f + line + 40.0f));

    GameObject& tall = AddObject(fpVector2(700.0f, 500.0f));
    // The character reaches from 180 above the position to 70 below it and is wider than the body
    // on both sides.
    world->Characters->Registry[tall.Id].bounds = fpRect(-50.0f, -180.0f, 120.0f, 250.0f);
    Frame(kFrame);
    // The lower edge is the lower of the character's bottom, -180 + 250 = 70, and the room for
    // label and bar, line + 40. The height runs from -180 down to it, hence the 180 added below.
    const float bottom = std::max(70.0f, line + 40.0f);
    EXPECT_EQ(VisualOf(tall).bounds, fpRect(-50.0f, -180.0f, 120.0f, bottom + 180.0f));
}

TEST_F(VisualizerRecordsTest, EffectsPlayUntilStoppedAndReportFinishedOnlyWhilePlaying)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> entries;
        const char* constantSound;
        bool finishedLater;
    };
    // An effect counts as finished when nothing in it is still going. A loop beside a burst keeps
    // it unfinished, and so does a constant sound with no particles, while an effect with neither
    // finishes at once.
    const Case cases[] = {
        {"a burst", {"map_ping"}, "", true},
        {"a loop", {"spacegame_node_glow"}, "", false},
        {"a burst beside a loop", {"map_ping", "spacegame_node_glow"}, "", false},
        {"no entries", {}, "", true},
        {"no entries but a constant sound", {}, "reactor_loop", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Effect& effect = AddEffect(each.entries, each.constantSound);
        // Long enough for the map_ping burst to run out, so an effect still unfinished here is
        // held by its loop or its sound.
        Frames(2.0f);
        EXPECT_EQ(effect.Finished, each.finishedLater);
        // Stopping takes hold on the next frame, which clears the slots but keeps the effect's
        // record, so it can still be looked up.
        effect.Playing = false;
        Frame(kFrame);
        const EffectVisual& visual = *visualizer->FindEffectVisual(effect.Id);
        for (const std::shared_ptr<ParticleEffect>& slot : visual.effects)
            EXPECT_EQ(slot, nullptr) << "stopping drops every particle effect at once";
        EXPECT_FALSE(effect.Finished) << "not playing, not finished";
    }
}

TEST_F(VisualizerRecordsTest, ARestartRequestMakesTheParticlesAnewAndIsCleared)
{
    Effect& effect = AddEffect({"spacegame_node_glow"});
    Frames(0.5f);
    // Kept for comparing addresses; after the restart it must not be dereferenced, as the
    // particles it points to may be gone.
    const ParticleEffect* before = visualizer->FindEffectVisual(effect.Id)->effects.at(0).get();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->GetSettings().gravityDirection, fpVector2(0.0f, 1.0f));
    // A one-time request: the next frame carries it out and clears the flag, or the particles
    // would be made anew on each frame after it.
    effect.Restart = true;
    Frame(kFrame);
    EXPECT_NE(visualizer->FindEffectVisual(effect.Id)->effects.at(0).get(), before);
    EXPECT_FALSE(effect.Restart);
}

TEST_F(VisualizerRecordsTest, ABeamFadesOutUnlistedAndAPairListedAgainComesBackAtFullStrength)
{
    GameObject& source = AddObject(fpVector2(100.0f, 500.0f));
    GameObject& target = AddObject(fpVector2(900.0f, 500.0f));
    GameObject& third = AddObject(fpVector2(900.0f, 300.0f));
    world->BeamPairs = {{source.Id, target.Id}};
    Frame(0.1f);
    ASSERT_EQ(visualizer->GetBeams().size(), 1u);
    // Body centres: 50 above the positions.
    EXPECT_EQ(visualizer->GetBeams()[0].start, fpVector2(100.0f, 450.0f));
    EXPECT_EQ(visualizer->GetBeams()[0].end, fpVector2(900.0f, 450.0f));

    struct Step
    {
        std::vector<std::pair<uint32_t, uint32_t>> listed;
        std::vector<std::pair<float, float>> ageAndFade; // per beam, in (source, target) order
    };
    // Unlisted for 0.2 s, past 0.15, a beam is gone; listed again before, it keeps its age.
    const Step steps[] = {
        {{}, {{0.1f, 0.1f}}},
        {{{source.Id, target.Id}, {source.Id, third.Id}}, {{0.2f, 0.0f}, {0.0f, 0.0f}}},
        {{{source.Id, third.Id}}, {{0.3f, 0.1f}, {0.1f, 0.0f}}},
        {{{source.Id, third.Id}}, {{0.2f, 0.0f}}},
    };
    for (const Step& step : steps) {
        world->BeamPairs = step.listed;
        Frame(0.1f);
        const std::vector<Beam>& beams = visualizer->GetBeams();
        // The count has to match before the loop indexes both lists.
        ASSERT_EQ(beams.size(), step.ageAndFade.size());
        for (size_t i = 0; i < beams.size(); ++i) {
            EXPECT_NEAR(beams[i].age, step.ageAndFade[i].first, 1e-5f) << i;
            EXPECT_NEAR(beams[i].fade, step.ageAndFade[i].second, 1e-5f) << i;
        }
    }
}

TEST_F(VisualizerRecordsTest, AWorldTextIsLaidOutOncePerTextAndLeavesWithEveryVisualOfItsId)
{
    auto definition = std::make_shared<WorldTextDefinition>();
    definition->Font = const_string_ref("ingame_small");
    auto made = std::make_unique<WorldText>(definition, Random::GetGlobal());
    // Set before the text is added, so that the first frame already finds it delayed. The visual
    // exists during the delay, just without a layout.
    made->text = "12";
    made->delay = 0.5f;
    WorldText& text = Add(std::move(made));
    Frame(kFrame);
    ASSERT_EQ(visualizer->GetWorldTexts().GetVisuals().size(), 1u);
    EXPECT_FALSE(visualizer->GetWorldTexts().GetVisuals()[0].layout) << "still delayed";
    text.delay = 0.0f;
    Frame(kFrame);
    // Held, so that a new layout cannot take the first one's memory.
    const FontLayoutPtr first = visualizer->GetWorldTexts().GetVisuals()[0].layout;
    ASSERT_NE(first, nullptr);
    Frame(kFrame);
    EXPECT_EQ(visualizer->GetWorldTexts().GetVisuals()[0].layout.get(), first.get()) << "the same text";
    // Changing the string is enough: the next frame sees that it differs and lays it out again.
    text.text = "13";
    Frame(kFrame);
    EXPECT_NE(visualizer->GetWorldTexts().GetVisuals()[0].layout.get(), first.get());

    world->RemoveEntity(text, false);
    world->FlushRemovals();
    EXPECT_TRUE(visualizer->GetWorldTexts().GetVisuals().empty());
}

TEST_F(VisualizerRecordsTest, AShotsTrailsGetALastFeedOnRemovalUnlessItOnlyPreviewedAnAim)
{
    auto definition = std::make_shared<ProjectileDefinition>();
    definition->Trails = {const_string_ref("trail_bullet")};
    // The real shot goes first, while no other trail is listed, so its trail can be counted as
    // exactly one.
    for (bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        auto made = std::make_unique<Projectile>(definition, Random::GetGlobal());
        made->IsPreview = preview;
        made->Body.SetPosition(fpVector2(100.0f, 100.0f));
        Projectile& shot = Add(std::move(made));
        Frame(kFrame);
        // Moved with no Frame after it, so a trail point near x = 200 can only come from the feed
        // made on removal.
        shot.Body.SetPosition(fpVector2(200.0f, 100.0f));
        // Counted just before the removal, as the first shot's trail may still be listed when the
        // preview's turn comes.
        const size_t before = visualizer->GetTrails().GetTrails().size();
        world->RemoveEntity(shot, false);
        world->FlushRemovals();
        const auto& trails = visualizer->GetTrails().GetTrails();
        if (preview) {
            EXPECT_EQ(trails.size(), before) << "a preview lays no trail";
            continue;
        }
        ASSERT_EQ(trails.size(), 1u) << "the trail outlives its shot";
        // The tolerance of 8 allows the last point to fall a little short of the end, while 100,
        // where the last frame saw the shot, would fail.
        EXPECT_NEAR(trails[0]->points.back().position.x, 200.0f, 8.0f) << "fed up to where the shot ended";
    }
}

TEST_F(VisualizerRecordsTest, APhysicalObjectsRopePartShowsTheBottomOfItsTextureAndItsQuadIsPlacedThenTurned)
{
    // "hanging_lamp" hangs from one "Ropes/chain" part, 16 x 32 texels.
    auto made = std::make_unique<PhysicalObject>(PhysicalObjectDefinition::GetTable().Find("hanging_lamp"),
                                                 Random::GetGlobal());
    made->TextureName = const_string_ref("Trails/streak");
    // Three numbers each for the x, y and z axes, then the offset: a scale of 2 across and down,
    // moved by (5, 6).
    made->Placement = {2.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 1.0f, 5.0f, 6.0f, 0.0f};
    made->Body.SetPosition(fpVector2(100.0f, 200.0f));
    made->Body.SetAngle(0.5f * 3.14159265f);
    // A vertical segment 20 long at x = 10, given in the object's own space; the part's vertices
    // stay in that space too.
    made->Segments = {{fpVector2(10.0f, 0.0f), fpVector2(10.0f, 20.0f)}};
    PhysicalObject& object = Add(std::move(made));
    Frame(kFrame);
    const PhysicalObjectVisual& visual = *visualizer->FindPhysicalObjectVisual(object.Id);
    EXPECT_TRUE(visual.visible) << "no character to cull by";
    ASSERT_EQ(visual.parts.size(), 1u);
    const PhysicalObjectVisual::Part& part = visual.parts[0];
    ASSERT_FALSE(part.texture.IsEmpty());
    // Half the texture's width either side of the segment; 20 of its 32 texels from the bottom, u from 0.
    struct Corner
    {
        float x, y, u, v;
    };
    // Left and right edges lie at 10 - 8 = 2 and 10 + 8 = 18. The corners go start then end of the
    // segment on the left side, then the same on the right. v is 1 at the start and 1 - 20 / 32 =
    // 0.375 at the end, so the texture is cut and not squeezed.
    const Corner corners[] = {{2.0f, 0.0f, 0.0f, 1.0f},
                              {2.0f, 20.0f, 0.0f, 1.0f - 20.0f / 32.0f},
                              {18.0f, 0.0f, 1.0f, 1.0f},
                              {18.0f, 20.0f, 1.0f, 1.0f - 20.0f / 32.0f}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const LightOverlayVertex& vertex = part.quad.vertices[i];
        EXPECT_FLOAT_EQ(vertex.x, corners[i].x);
        EXPECT_FLOAT_EQ(vertex.y, corners[i].y);
        EXPECT_FLOAT_EQ(vertex.u, corners[i].u);
        EXPECT_FLOAT_EQ(vertex.v, corners[i].v);
    }
    EXPECT_EQ(part.bounds, fpRect(2.0f, 0.0f, 16.0f, 20.0f));
    // The placement first, then the quarter turn and the body position: (5, 6) turned is (-6, 5).
    const fpMatrix4& m = visual.transform;
    // The x axis (2, 0) turned a quarter becomes (0, 2). The offset sits in elements 12 and 13:
    // (-6, 5) plus the body's (100, 200) gives (94, 205). Turning before placing would leave the
    // offset at (105, 206).
    EXPECT_NEAR(m.m[0], 0.0f, 1e-5f);
    EXPECT_NEAR(m.m[1], 2.0f, 1e-5f);
    EXPECT_NEAR(m.m[12], 94.0f, 1e-4f);
    EXPECT_NEAR(m.m[13], 205.0f, 1e-4f);
}

TEST_F(VisualizerRecordsTest, AShotCarriesItsRigsCharacterScaledAndPlayingAndIsDrawnUnlessAPreview)
{
    struct Case
    {
        const char* name;
        bool playOnce;
        bool preview;
    };
    // "Characters/Projectiles/bolt" has one clip, "Idle", of 0.2 s.
    for (const Case& each :
         {Case{"looping", false, false}, Case{"once", true, false}, Case{"preview", false, true}}) {
        SCOPED_TRACE(each.name);
        auto definition = std::make_shared<ProjectileDefinition>();
        definition->Visuals.RigidCharacter = const_string_ref("Characters/Projectiles/bolt");
        definition->Visuals.Scale = fpVector2(2.0f, 3.0f);
        definition->Visuals.SimpleAnimation = const_string_ref("Idle");
        definition->Visuals.PlayOnce = each.playOnce;
        definition->Visuals.RenderPriority = 12;
        auto made = std::make_unique<Projectile>(definition, Random::GetGlobal());
        made->IsPreview = each.preview;
        made->Body.SetPosition(fpVector2(300.0f, 400.0f));
        made->Body.SetAngle(0.25f);
        Projectile& shot = Add(std::move(made));
        // Two and a half lengths of the 0.2 s clip, so one played once is surely over, while a
        // looping one is still running.
        Frames(0.5f);
        RigidCharacter* character = visualizer->FindProjectileVisual(shot.Id)->character.get();
        // A preview gets its character, scale and animation as well; it is left out later, when
        // the draw list is gathered.
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->scale, fpVector2(2.0f, 3.0f));
        EXPECT_EQ(character->GetAnimationPlayer().IsLayerDone(0), each.playOnce);
        visualizer->GatherWorld();
        const std::vector<DrawEntry>& list = visualizer->GetDrawList();
        // Finds the entry by the character's address, which also tells this shot apart from other
        // entries in the list.
        const auto drawn = std::find_if(list.begin(), list.end(),
                                        [&](const DrawEntry& entry) { return entry.item == character; });
        if (each.preview) {
            EXPECT_EQ(drawn, list.end()) << "an aim preview is never drawn";
        } else {
            ASSERT_NE(drawn, list.end());
            EXPECT_EQ(drawn->order, 12);
            // Position and rotation are read after gathering, and just for shots that are drawn;
            // they must equal the body's.
            EXPECT_EQ(character->position, fpVector2(300.0f, 400.0f));
            EXPECT_FLOAT_EQ(character->rotation, 0.25f);
        }
        // Clears the shot away so that the next case has just its own character in the world.
        world->RemoveEntity(shot, false);
        world->FlushRemovals();
    }
}

} // namespace
} // namespace vek
