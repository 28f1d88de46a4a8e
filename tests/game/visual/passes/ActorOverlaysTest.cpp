/*
 * Draws single frames of a small combat scene and checks where the overlay quads land: health bars
 * and their numbers, modifier icons, aim markers and lines, blast rings and target icons. The
 * fixture prepares the combat state, the player's turn and an explored ship; a test then adds
 * objects, sets their state by hand and calls DrawFrame. The helpers search the quads recorded by
 * the last DrawFrame, so they must be called after it. Expected rectangles come mostly from
 * texture sizes and object positions. Tests that add objects per case remove them again, because
 * leftovers at the same place would be counted too.
 */
#include "engine/foundation/math/fpRect.h"
#include "game/actions/attacks/ActionMelee.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/world/entities/ActorModifier.h"
#include "game/world/entities/Projectile.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/GridTileMap.h"
#include "../../../support/RecordedShapes.h"
#include "PassFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// In pixels, for edges and sizes that should agree up to rounding.
constexpr float kTolerance = 0.01f;

// Where a quad lies, whichever way it was mirrored.
fpRect Bounds(const test::RecordedQuad& quad)
{
    // A mirrored quad has a negative size, so its position is the right or bottom edge. For
    // example x = 500 with width -150 ends at 350 and gives a rectangle from 350, 150 wide.
    const fpVector2 end = quad.position + quad.size;
    return fpRect(std::min(quad.position.x, end.x), std::min(quad.position.y, end.y), std::abs(quad.size.x),
                  std::abs(quad.size.y));
}

bool Near(const fpRect& a, const fpRect& b)
{
    // The four values are compared one by one, so a wrong width can't be balanced by a shifted
    // corner.
    return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance &&
           std::abs(a.width - b.width) < kTolerance && std::abs(a.height - b.height) < kTolerance;
}

// Holds the ship and the builders and searches shared by the tests. The world owns what the
// builders add; the references they return last until the object is removed.
class ActorOverlaysTest : public test::PassFixture
{
protected:
    void SetUp() override
    {
        PassFixture::SetUp();
        // Combat and the player's own turn are the starting state; tests of other states change it
        // themselves.
        session->SetGameState(GameState::Combat);
        world->TurnFactions = {world->PlayerFaction};
        // A ship of 8 x 2 tiles at the origin, every cell explored.
        auto map = test::GridTileMap({"........", "________"});
        // Only the one bit is set, so the rest of each cell stays as the map text made it.
        for (uint32_t& cell : map->layers[0]->cells)
            cell |= TileCell::kHoleOrNoFog;
        // The id is assigned while the pointer is still owned here. After the move the ship is
        // reachable only through the reference that AddEntity returns.
        world->AssignEntityId(*map);
        ship = &static_cast<TileMap&>(world->AddEntity(std::move(map)));
        // The signal is sent by hand, after the ship has entered the world and its cells have been
        // marked, so listeners get the finished map.
        world->TileMapBuilt.Emit(*ship);
    }

    // A plain object of `maximum` hit points at (300, 50), its box 60 x 100 above that point.
    GameObject& AddObject(int32_t maximum, int32_t hitPoints, bool showAlways = false,
                          GameObject::GameObjectTypeEnum type = GameObject::kPlain)
    {
        // Held by its base type so that both kinds share the code below. An actor needs an
        // ActorDefinition, because the pointer is cast down to that type when the actor is made.
        std::shared_ptr<GameObjectDefinition> definition;
        if (type == GameObject::kActor)
            definition = std::make_shared<ActorDefinition>();
        else
            definition = std::make_shared<GameObjectDefinition>();
        definition->hitPoints = maximum;
        definition->showHealthAlways = showAlways;
        std::unique_ptr<GameObject> made;
        // This unchecked cast is valid only because the same type test above chose an
        // ActorDefinition.
        if (type == GameObject::kActor)
            made = std::make_unique<Actor>(std::static_pointer_cast<ActorDefinition>(definition),
                                           Random::GetGlobal());
        else
            made = std::make_unique<GameObject>(type, definition, Random::GetGlobal());
        made->Body.SetPosition(fpVector2(300.0f, 50.0f));
        // The offset is from the position, so the box runs from (270, -50) to (330, 50) and its
        // middle is (300, 0), half its height above the position.
        made->Body.BoxOrigin = fpVector2(-30.0f, -100.0f);
        made->Body.BoxSize = fpVector2(60.0f, 100.0f);
        // Set apart from the definition's maximum, so a case can combine values freely, such as 5
        // hit points with a maximum of 0.
        made->HitPoints = hitPoints;
        // The faction decides the colour of the hit point number, which one test compares exactly.
        made->Faction = const_string_ref("pirates");
        world->AssignEntityId(*made);
        return static_cast<GameObject&>(world->AddEntity(std::move(made)));
    }
    // The visual must already exist, since the result of the search is dereferenced directly;
    // callers draw a frame first.
    GameObjectVisual& VisualOf(const GameObject& object)
    {
        // The test stands in for the update's timers.
        return const_cast<GameObjectVisual&>(*visualizer->FindGameObjectVisual(object.Id));
    }
    // With the default step of 0 no time passes, so a timer or shown value that a test has set by
    // hand is drawn as set.
    void DrawFrame(float dt = 0.0f)
    {
        Frame(dt);
        visualizer->Render(context);
        // Drops what the main render recorded, so that the searches see overlay quads only.
        // Clearing after RenderOverlay instead would leave nothing to find.
        device.ClearRecords();
        visualizer->RenderOverlay(context);
    }
    // A quad counts only if it lies wholly inside the area, allowing the tolerance on each side;
    // one that merely crosses an edge is left out.
    std::vector<fpRect> QuadsWithin(const fpRect& area) const
    {
        std::vector<fpRect> found;
        for (const test::RecordedQuad& quad : test::RecordedQuads(device)) {
            const fpRect rect = Bounds(quad);
            if (rect.x >= area.x - kTolerance && rect.y >= area.y - kTolerance &&
                rect.Right() <= area.Right() + kTolerance && rect.Bottom() <= area.Bottom() + kTolerance)
                found.push_back(rect);
        }
        return found;
    }
    int32_t CountQuads(const fpRect& wanted) const
    {
        const auto quads = QuadsWithin(wanted);
        // Lying inside is not enough here: a fill bar within the background would pass
        // QuadsWithin, so position and size must match as well.
        return static_cast<int32_t>(std::count_if(quads.begin(), quads.end(),
                                                  [&](const fpRect& rect) { return Near(rect, wanted); }));
    }
    // Takes the first match in recording order and gives 0 if there is none. Its caller passes
    // rectangles that came from QuadsWithin, so a match exists.
    uint32_t QuadColourAt(const fpRect& wanted) const
    {
        for (const test::RecordedQuad& quad : test::RecordedQuads(device))
            if (Near(Bounds(quad), wanted))
                return quad.color;
        return 0;
    }
    // Takes the size from the texture itself, so the expected rectangle follows the picture if its
    // size changes.
    fpRect TextureRect(const char* name, const fpVector2& at, const fpVector2& scale = fpVector2(1, 1)) const
    {
        const Texture texture = m_assets.FindTexture(name);
        // An ASSERT can't be used in a function that returns a value, so a missing texture is
        // reported and the function carries on.
        EXPECT_FALSE(texture.IsEmpty()) << name;
        return fpRect(at.x, at.y, texture.region.width * scale.x, texture.region.height * scale.y);
    }
    // A preview along (100, 100), (300, 100), (500, 100).
    Projectile& AddPreview(float trace, float sightLine,
                           std::shared_ptr<const ProjectileDefinition> definition = nullptr,
                           bool preview = true)
    {
        // Without a definition the preview gets a default one of its own.
        auto made = std::make_unique<Projectile>(
            definition ? definition : std::make_shared<ProjectileDefinition>(), Random::GetGlobal());
        made->IsPreview = preview;
        made->TraceLength = trace;
        made->SightLineLength = sightLine;
        made->SightLineColor = Color4(1, 1, 1, 1);
        // The order matters: blast events refer to these points by index, 1 being the one at x =
        // 300 and 2 the one at x = 500. The whole path is 400 long.
        for (const float x : {100.0f, 300.0f, 500.0f})
            made->RecordedPath.push_back({fpVector2(), 0.0f, fpVector2(x, 100.0f)});
        world->AssignEntityId(*made);
        return static_cast<Projectile&>(world->AddEntity(std::move(made)));
    }
    // Where the aim line's ribbon, 13 px wide round the preview's line, ends; 0 when it is not drawn.
    float AimLineEnd() const
    {
        // The ribbon round y = 100 spans 93.5 to 106.5, inside the searched band of 93 to 107. The
        // height of 13 tells it from other quads there, and taking the furthest right edge works
        // even if the ribbon is drawn in several pieces.
        float end = 0.0f;
        for (const fpRect& quad : QuadsWithin(fpRect(90.0f, 93.0f, 500.0f, 14.0f)))
            if (std::abs(quad.height - 13.0f) < kTolerance)
                end = std::max(end, quad.Right());
        return end;
    }
    // The target icon's quads centred on the point.
    std::vector<test::RecordedQuad> TargetIconsAt(const fpVector2& centre) const
    {
        const uint32_t icon = m_assets.FindTexture("textures/ingamemisc/target_icon").GetGLName();
        // Whole quads are returned rather than their bounds, because the sign of the width, which
        // tells mirroring, is lost in Bounds.
        std::vector<test::RecordedQuad> found;
        for (const test::RecordedQuad& quad : test::RecordedQuads(device)) {
            const fpRect rect = Bounds(quad);
            if (quad.texture == icon && std::abs(rect.x + rect.width / 2.0f - centre.x) < 0.5f &&
                std::abs(rect.y + rect.height / 2.0f - centre.y) < 0.5f)
                found.push_back(quad);
        }
        return found;
    }
    // The bar's background of the object above: centred under the box, 20 px below it.
    fpRect Background() const { return TextureRect("healthbar_empty", fpVector2(250.0f, 70.0f)); }

    // Owned by the world; kept here so that a test can change the fog of its cells.
    TileMap* ship = nullptr;
};

TEST_F(ActorOverlaysTest, TheHealthBarShowsByItsRule)
{
    struct Case
    {
        const char* name;
        int32_t maximum;
        int32_t hitPoints;
        bool showAlways;
        bool explored;
        bool shown;
        // Defaults to 0, so rows that are not about pop-up covers can leave it out.
        int32_t occupancy = 0;
    };
    // A bar needs either lost hit points or the always-show flag, and one lost point is enough.
    // The flag doesn't override the other conditions: the rows with no hit points, no maximum or a
    // unit on the cover set it and still expect no bar.
    const Case cases[] = {
        {"full health", 10, 10, false, true, false},
        {"one point less", 10, 9, false, true, true},
        {"full health, always shown", 10, 10, true, true, true},
        {"no hit points left", 10, 0, true, true, false},
        {"in an unexplored room", 10, 5, false, false, false},
        {"no maximum", 0, 5, true, true, false},
        {"a lowered pop-up cover nobody uses", 10, 5, false, true, true, 2},
        {"a pop-up cover with a unit on its tile", 10, 5, true, true, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = AddObject(c.maximum, c.hitPoints, c.showAlways);
        object.OccupancyState = c.occupancy;
        // The bit is set or cleared afresh for each case, so the unexplored case doesn't leave its
        // fog to the ones after it.
        for (uint32_t& cell : ship->layers[0]->cells)
            cell = c.explored ? cell | TileCell::kHoleOrNoFog : cell & ~TileCell::kHoleOrNoFog;
        DrawFrame();
        EXPECT_EQ(CountQuads(Background()), c.shown ? 1 : 0);
        // The next object stands at the same place, so one left behind could add a second
        // background and break the count of 1.
        world->RemoveEntity(object, false);
        world->FlushRemovals();
    }
}

TEST_F(ActorOverlaysTest, AnAlertedTurretShowsItsBarOnlyWhileAiming)
{
    struct Case
    {
        const char* name;
        bool active;
        int32_t specialType;
        bool shown;
    };
    // These units have full health and no always-show flag, so by the plain rule they would have
    // no bar. Being alerted is what brings it up, and the turret type takes it away again.
    const Case cases[] = {
        {"an alerted unit", true, 0, true},
        {"a unit not alerted", false, 0, false},
        {"an alerted turret out of its aim", true, kSpecialTypeTurret, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast holds because AddObject makes an Actor for kActor.
        Actor& actor = static_cast<Actor&>(AddObject(10, 10, false, GameObject::kActor));
        actor.Active = c.active;
        // AddObject makes a new definition on each call, so changing it here affects this actor
        // alone.
        const_cast<GameObjectDefinition&>(*actor.Definition).specialType = c.specialType;
        DrawFrame();
        EXPECT_EQ(CountQuads(Background()), c.shown ? 1 : 0);
        world->RemoveEntity(actor, false);
        world->FlushRemovals();
    }
}

TEST_F(ActorOverlaysTest, TheLostHealthBarShowsOnlyWhileTheShownValueLagsAndBothBarsScaleFromTheLeft)
{
    GameObject& object = AddObject(10, 5);
    // The first frame is drawn before the visual is looked up; the values set below then take
    // effect in the next one.
    DrawFrame();
    GameObjectVisual& visual = VisualOf(object);
    // The shown value equals the real hit points, so there is no loss to show yet.
    visual.shownHitPoints = 5.0f;
    visual.barTimer = 0.0f;
    DrawFrame();
    const fpRect background = Background();
    const Texture lost = m_assets.FindTexture("Icons/Healthbar/damage");
    const Texture fill = m_assets.FindTexture("healthbar_filled");
    // The left edge is worked out from the full texture width, and only the width is multiplied by
    // the share. A bar at 0.5 therefore starts where a full one would and loses its right half;
    // centring the shortened bar would move its start.
    const auto centred = [&](const Texture& texture, float share) {
        return fpRect(background.x + (background.width - texture.region.width) / 2.0f,
                      background.y + (background.height - texture.region.height) / 2.0f,
                      texture.region.width * share, texture.region.height);
    };
    EXPECT_EQ(CountQuads(centred(fill, 0.5f)), 1) << "half the fill for half the hit points";
    EXPECT_EQ(CountQuads(centred(lost, 0.8f)), 0) << "no lost-health bar at the true value";

    // The real value stays 5 of 10 while the shown one is 8 of 10, which gives the lost bar a
    // share of 0.8. The frame's step of 0 keeps the shown value from moving.
    visual.shownHitPoints = 8.0f;
    DrawFrame();
    EXPECT_EQ(CountQuads(centred(lost, 0.8f)), 1) << "the lost bar reaches the shown value";
}

TEST_F(ActorOverlaysTest, TheNumberFadesInWithTheBarTimer)
{
    GameObject& object = AddObject(10, 7);
    DrawFrame();
    GameObjectVisual& visual = VisualOf(object);
    // Equal to the real hit points, so the bar is settled and only the timer differs between the
    // cases.
    visual.shownHitPoints = 7.0f;
    const fpRect background = Background();
    // Below the bar, one line of the small font.
    const fpRect numberArea(background.x, background.Bottom(), background.width, 60.0f);
    struct Case
    {
        float barTimer;
        float alpha;
    };
    // A timer of 0.25 gives half alpha and 1.0 gives full alpha; at 0 no glyph quads may be
    // recorded at all, not even transparent ones.
    for (const Case c : {Case{0.25f, 0.5f}, Case{1.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.barTimer);
        visual.barTimer = c.barTimer;
        DrawFrame();
        const std::vector<fpRect> glyphs = QuadsWithin(numberArea);
        if (c.alpha == 0.0f) {
            EXPECT_TRUE(glyphs.empty()) << "no number without the timer";
            continue;
        }
        // Needed before the loop, which would pass without checking anything if the list were
        // empty. At half alpha the expected colour is (0.5, 0.25, 0, 0.5).
        ASSERT_FALSE(glyphs.empty()) << "the digit 7";
        // The pirates' number colour is (1, 0.5, 0, 1), every channel times the alpha.
        for (const fpRect& glyph : glyphs)
            EXPECT_EQ(QuadColourAt(glyph), PackColor(Color4(1.0f * c.alpha, 0.5f * c.alpha, 0.0f, c.alpha)));
    }
}

TEST_F(ActorOverlaysTest, ModifierIconsSitSixtyPixelsApartFromLeftOfTheBox)
{
    Actor& actor = AddCurrentActor(fpVector2(400.0f, 110.0f));
    actor.HitPoints = 5;
    const std::shared_ptr<const ModifierDefinition> shielded =
        ModifierDefinition::GetTable().Find("shielded");
    // The pointer is handed to the modifiers below, so the test stops here if the table has no
    // such entry.
    ASSERT_NE(shielded, nullptr);
    // One definition under four keys gives four equal icons, so the test checks their places and
    // not which key comes first.
    for (const char* kind : {"a", "b", "c", "d"})
        actor.Modifiers[kind].push_back(ActorModifier(shielded));
    DrawFrame();
    const Texture icon = m_assets.FindTexture("Icons/modifier_shield");
    ASSERT_FALSE(icon.IsEmpty());
    // The box's corner is at (370, 10).
    for (const float dx : {-60.0f, 0.0f, 60.0f, 120.0f}) {
        SCOPED_TRACE(dx);
        // The row starts at x = 310, 370, 430 and 490, with its top at y = -50, which is 60 above
        // the top of the box.
        EXPECT_EQ(CountQuads(fpRect(370.0f + dx, -50.0f, icon.region.width, icon.region.height)), 1);
    }
}

TEST_F(ActorOverlaysTest, OutsideCombatAndRoamingOnlyTheAimMarkerIsDrawn)
{
    Actor& actor = AddCurrentActor(fpVector2(400.0f, 110.0f));
    // Half its hit points are gone, so it has a health bar in combat that can disappear later.
    GameObject& object = AddObject(10, 5);
    actor.Aiming = true;
    // The gun pivots 50 above the feet and its muzzle sits 40 ahead of that and 10 higher, at every angle.
    actor.AimCurve.pivotHeight = 50.0f;
    // The same offset in each pose makes the muzzle position independent of the aiming angle.
    for (AimPose& pose : actor.AimCurve.poses)
        pose.offset = fpVector2(40.0f, -10.0f);
    // The first frame takes the actor as the current one, which starts its marker from nothing.
    DrawFrame(0.1f);
    DrawFrame(0.1f);
    const Texture marker = m_assets.FindTexture("Icons/Symbols/aim_blocked");
    // Read after the timed frames, because the scale changes with time. The later frame has a step
    // of 0, so the same rectangle still fits it.
    const float scale = visualizer->GetAimMarkerScale();
    // From the feet at (400, 110): 40 ahead gives x = 440, and 50 up to the pivot plus 10 more
    // gives y = 50.
    const fpVector2 muzzle(440.0f, 50.0f);
    const fpRect markerRect(muzzle.x - marker.region.width * scale / 2.0f,
                            muzzle.y - marker.region.height * scale / 2.0f, marker.region.width * scale,
                            marker.region.height * scale);
    EXPECT_EQ(CountQuads(markerRect), 1) << "in combat";
    EXPECT_EQ(CountQuads(Background()), 1);
    ASSERT_NE(VisualOf(object).entity, nullptr);

    // Stands for a state that is neither combat nor roaming. Nothing else changes, so a difference
    // in the next frame comes from the state.
    session->SetGameState(GameState::Initial);
    DrawFrame();
    EXPECT_EQ(CountQuads(markerRect), 1) << "the aim marker stays";
    EXPECT_EQ(CountQuads(Background()), 0) << "the health bar goes";
}

TEST_F(ActorOverlaysTest, TheAimMarkerPulsesBetweenItsTwoScalesOverTwoSeconds)
{
    AddCurrentActor(fpVector2(400.0f, 110.0f));
    struct Step
    {
        float clock;
        float scale;
    };
    // Smoothstep between 0.85 and 0.9 up to the second, and back down.
    const Step steps[] = {{0.5f, 0.875f}, {1.0f, 0.9f}, {1.5f, 0.875f}, {1.75f, 0.85f + 0.05f * 0.15625f}};
    float clock = 0.0f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clock);
        // Frame takes a step and not a time, so it gets the difference from the previous clock:
        // 0.5 three times, then 0.25. Nothing is rendered, since the scale is read from the
        // visualizer.
        Frame(step.clock - clock);
        clock = step.clock;
        EXPECT_NEAR(visualizer->GetAimMarkerScale(), step.scale, 1e-5f);
    }
}

TEST_F(ActorOverlaysTest, AnAimPreviewsLineEndsAtItsLimit)
{
    struct Case
    {
        const char* name;
        bool preview;
        float trace;
        float sightLine;
        float end;
    };
    // The line starts at x = 100 and ends after the shorter of the two lengths: 100 + 300 = 400 in
    // the first row, 100 + 200 = 300 in the second. An end of 0 means that no line is drawn.
    const Case cases[] = {
        {"cut at the sight line", true, 1000.0f, 300.0f, 400.0f},
        {"cut where the trace ends", true, 200.0f, 2000.0f, 300.0f},
        {"no sight line", true, 1000.0f, 0.0f, 0.0f},
        {"a shot in flight", false, 1000.0f, 300.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Projectile& preview = AddPreview(c.trace, c.sightLine, nullptr, c.preview);
        DrawFrame();
        EXPECT_NEAR(AimLineEnd(), c.end, 0.01f);
        world->RemoveEntity(preview, false);
        world->FlushRemovals();
    }
}

TEST_F(ActorOverlaysTest, AnAimPreviewIsDrawnOnlyWhileItsShooterIsReadyAndNotFiring)
{
    struct Case
    {
        const char* name;
        bool shooter;
        bool ready;
        bool firing;
        bool drawn;
    };
    // A preview without a shooter is drawn freely. Once it has one, the shooter must be ready and
    // must not be firing.
    const Case cases[] = {
        {"no shooter", false, false, false, true},
        {"a ready shooter", true, true, false, true},
        {"a shooter not ready", true, false, false, false},
        {"a shooter firing", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Projectile& preview = AddPreview(1000.0f, 300.0f);
        Actor* shooter = nullptr;
        if (c.shooter) {
            // Placed 200 below the line, so its box stays clear of the band that AimLineEnd
            // searches. It is new for each case, so flags don't carry over.
            shooter = &AddCurrentActor(fpVector2(100.0f, 300.0f));
            shooter->AimReady = c.ready;
            shooter->Firing = c.firing;
            // Set only when there is a shooter; otherwise the preview keeps its default id.
            preview.ShooterId = shooter->Id;
        }
        DrawFrame();
        EXPECT_NEAR(AimLineEnd(), c.drawn ? 400.0f : 0.0f, 0.01f);
        // Both the preview and its shooter are removed before the flush, so the next case starts
        // without either.
        world->RemoveEntity(preview, false);
        if (shooter)
            world->RemoveEntity(*shooter, false);
        world->FlushRemovals();
    }
}

TEST_F(ActorOverlaysTest, BlastRingsSitAtTheEndAndAtHitsOfAShotThatBurstsOnHits)
{
    // These are the path points with index 2 and 1, which the events below refer to.
    const fpVector2 end(500.0f, 100.0f);
    const fpVector2 hit(300.0f, 100.0f);
    struct Case
    {
        const char* name;
        float sightLine;
        bool showRadius;
        float radius;
        bool burstsOnHits;
        int32_t endRings;
        int32_t hitRings;
    };
    // The end lies 400 along the path and the hit 200. A sight line of 300 therefore passes the
    // hit but stops short of the end, which is why the last row expects a ring at the hit only.
    const Case cases[] = {
        {"drawn to its end", 1000.0f, true, 150.0f, false, 1, 0},
        {"the line cut before the end", 300.0f, true, 150.0f, false, 0, 0},
        {"the radius not shown", 1000.0f, false, 150.0f, false, 0, 0},
        {"no radius", 1000.0f, true, 0.0f, false, 0, 0},
        {"bursting on hits", 1000.0f, true, 150.0f, true, 1, 1},
        {"bursting on hits, cut", 300.0f, true, 150.0f, true, 0, 1},
    };
    const Texture ring = m_assets.FindTexture("Textures/IngameMisc/explosion_radius");
    // The width is a divisor below, and an empty texture would make the expected height
    // meaningless.
    ASSERT_GT(ring.region.width, 0.0f);
    // Four mirrored quarters round the centre, each radius wide.
    const auto ringsAt = [&](const fpVector2& centre, float radius) {
        // The height follows the texture's proportions, so a quarter is as wide as the radius but
        // need not be as high.
        const float h = ring.region.height * radius / ring.region.width;
        int32_t quarters = 0;
        for (const fpRect& quarter :
             {fpRect(centre.x, centre.y, radius, h), fpRect(centre.x - radius, centre.y, radius, h),
              fpRect(centre.x, centre.y - h, radius, h), fpRect(centre.x - radius, centre.y - h, radius, h)})
            quarters += CountQuads(quarter);
        // Whole-number division, so a ring counts only when its four quarters are there; three of
        // them give 0.
        return quarters / 4;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the burst effect of one case doesn't reach the next.
        auto definition = std::make_shared<ProjectileDefinition>();
        if (c.burstsOnHits)
            definition->ExplodeEffect = const_string_ref("explosion");
        Projectile& preview = AddPreview(1000.0f, c.sightLine, definition);
        preview.ShowExplosionRadius = c.showRadius;
        preview.Damage.damageRadius = c.radius;
        ProjectileEvent passed;
        passed.Kind = ProjectileEvent::kHit;
        passed.PointIndex = 1;
        ProjectileEvent ended;
        ended.Kind = ProjectileEvent::kEnd;
        ended.PointIndex = 2;
        preview.Events = {passed, ended};
        DrawFrame();
        // With a radius of 0 the searched quarters would have no size, so that case looks for
        // rings of radius 1 and expects none.
        const float radius = std::max(c.radius, 1.0f);
        EXPECT_EQ(ringsAt(end, radius), c.endRings);
        EXPECT_EQ(ringsAt(hit, radius), c.hitRings);
        world->RemoveEntity(preview, false);
        world->FlushRemovals();
    }
}

TEST_F(ActorOverlaysTest, TargetMarkersSitOnTheSelectedTargetOrOnEveryTargetAroundTheActor)
{
    struct Case
    {
        const char* name;
        bool surround;
        int32_t state;
        bool playerTurn;
        int32_t freeze;
        float facing;
        std::vector<int32_t> marked; // indices of the two targets
    };
    // Index 1 is the selected target in each row. The last three rows each change one condition
    // from the first and expect no icon at all.
    const Case cases[] = {
        {"the selected one", false, Actor::kActionSelected, true, 0, 1.0f, {1}},
        {"all around", true, Actor::kActionSelected, true, 0, 1.0f, {0, 1}},
        {"facing left, mirrored", false, Actor::kActionSelected, true, 0, -1.0f, {1}},
        {"while performing", false, Actor::kActionPerforming, true, 0, 1.0f, {}},
        {"in the enemies' turn", false, Actor::kActionSelected, false, 0, 1.0f, {}},
        {"frozen", false, Actor::kActionSelected, true, 1, 1.0f, {}},
    };
    Actor& actor = AddCurrentActor(fpVector2(400.0f, 110.0f));
    const GameObject* targets[] = {&AddObject(10, 10), &AddObject(10, 10)};
    // Both targets start at (300, 50); moving the second to x = 600 keeps their icons apart, so
    // each can be told by its centre.
    const_cast<GameObject*>(targets[1])->Body.SetPosition(fpVector2(600.0f, 50.0f));
    ActionPtr melee(new ActionMelee(ActionDefinition::GetTable().Find("melee")));
    // The actor, targets and action stay for the whole test, so each case sets its state again in
    // full and nothing is removed in between.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& list = static_cast<ActionMelee&>(*melee);
        list.TargetIds = {targets[0]->Id, targets[1]->Id};
        // Comes after the target list is filled, so the chosen id is already among the targets.
        list.Select(targets[1]->Id, false);
        list.Surround = c.surround;
        actor.CurrentAction = melee;
        actor.ActionState = c.state;
        actor.Facing = fpVector2(c.facing, 0.0f);
        world->TurnFactions = {c.playerTurn ? world->PlayerFaction : std::string("pirates")};
        Freeze(c.freeze);
        DrawFrame();
        for (int32_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            // The middle of the target's box.
            const fpVector2 centre = targets[i]->Body.GetPosition() + fpVector2(0.0f, -50.0f);
            const bool wanted = std::find(c.marked.begin(), c.marked.end(), i) != c.marked.end();
            const std::vector<test::RecordedQuad> icons = TargetIconsAt(centre);
            // The other target is checked for having no icon as well, and the test must stop on a
            // wrong count because front() needs an element.
            ASSERT_EQ(icons.size(), wanted ? 1u : 0u);
            if (wanted)
                EXPECT_EQ(icons.front().size.x < 0.0f, c.facing < 0.0f) << "mirrored with the actor's facing";
        }
    }
    actor.CurrentAction.reset();
}

} // namespace
} // namespace vek
