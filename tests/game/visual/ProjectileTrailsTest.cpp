/*
 * Feeds projectile trails from a recorded flight path and checks the points that result, then
 * draws hand-placed trails through a recording device and checks the quads. Data starts in a
 * Projectile, with its recorded path, travel time and velocity, and in the position of its
 * VisualProjectile. Feed creates the trails on its first call and adds points to them, Update ages
 * the points and drops old ones, and DrawTrailStrip turns what is left into quads. The tests edit
 * one shared TrailDefinition record in place, so the fixture puts it back after each test.
 */
#include "game/visual/ProjectileTrails.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/Random.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/presentation/TrailDefinition.h"
#include "game/visual/VisualProjectile.h"
#include "game/world/entities/Projectile.h"

#include "VisualizerFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace vek {
namespace {

// "trail_bullet": spacing 8, life 0.25 s, fading out over its last 0.2 s, on "Trails/streak" (64 x 16).
class ProjectileTrailsTest : public test::VisualizerFixture
{
protected:
    void SetUp() override
    {
        VisualizerFixture::SetUp();
        definition = TrailDefinition::GetTable().Find("trail_bullet");
        ASSERT_TRUE(definition);
        // A copy by value, taken before a test edits the record. The pointer alone would not do,
        // since the edits go through it.
        saved = *definition;
        auto shot = std::make_shared<ProjectileDefinition>();
        // A single trail name, so a VisualProjectile of this shot gets at most one trail and index
        // 0 is the one to look at.
        shot->Trails = {const_string_ref("trail_bullet")};
        projectile = std::make_unique<Projectile>(shot, Random::GetGlobal());
        visual = std::make_unique<VisualProjectile>(*projectile);
    }
    void TearDown() override
    {
        // The table's record is shared by every test.
        *definition = saved;
        VisualizerFixture::TearDown();
    }

    // The shot reached this point at time, now being its simulation time.
    void Record(float time, const fpVector2& position, float speed = 100.0f)
    {
        // An entry is velocity, time and position, in that order. The speed decides how old
        // in-between points are: at 100 pixels a second, one lying 7.2 pixels short of this entry
        // is 0.072 s older than it.
        projectile->RecordedPath.push_back({fpVector2(speed, 0.0f), time, position});
    }
    void Feed() { trails.Feed(*visual, m_assets, random); }
    // Throws when no trail was made, so a test that expects one fails here instead of reading past
    // the end.
    const VisualTrail& Trail() const { return *visual->trails.at(0); }

    std::shared_ptr<TrailDefinition> definition;
    TrailDefinition saved;
    std::unique_ptr<Projectile> projectile;
    std::unique_ptr<VisualProjectile> visual;
    ProjectileTrails trails;
    // A fixed seed keeps the draws the same from run to run.
    Random random{11};
};

TEST_F(ProjectileTrailsTest, TheFirstFeedMakesTheTrailsOnceFromTheCachedTexture)
{
    Feed();
    ASSERT_EQ(visual->trails.size(), 1u);
    EXPECT_TRUE(visual->trailsMade);
    EXPECT_EQ(trails.GetTrails().size(), 1u);
    EXPECT_EQ(Trail().texture.region.width, 64.0f);
    // The visual remembers in trailsMade that its trails were set up, so a second feed must extend
    // the existing trail and not append another.
    Feed();
    EXPECT_EQ(visual->trails.size(), 1u) << "made once";
}

TEST_F(ProjectileTrailsTest, ATrailWithoutACachedTextureOrAUsableSpacingIsNeverMade)
{
    // Each case spoils one thing: the first names a texture that is not cached, the others keep
    // the good texture and give a spacing that no walk can use. NaN is a case of its own because
    // every ordered comparison with it is false, so a test such as "spacing <= 0" would let it
    // through.
    struct Case
    {
        const char* texture;
        float spacing;
    };
    for (const Case& each : {Case{"Trails/not_there", 8.0f}, Case{"Trails/streak", 0.0f},
                             Case{"Trails/streak", -3.0f}, Case{"Trails/streak", NAN}}) {
        SCOPED_TRACE(each.texture);
        SCOPED_TRACE(each.spacing);
        definition->Texture = const_string_ref(each.texture);
        definition->SegmentSpacing = each.spacing;
        // A new visual for each case, because trailsMade stays set after the first feed and would
        // hide the later cases.
        VisualProjectile fresh(*projectile);
        Record(0.0f, fpVector2(0.0f, 0.0f));
        projectile->TravelTime = 1.0f;
        // The shot is 5000 pixels from the recorded point, so a trail made by mistake would have a
        // long way to walk.
        fresh.position = fpVector2(5000.0f, 0.0f);
        trails.Feed(fresh, m_assets, random); // a zero spacing would step toward the shot forever
        // The attempt counts as done even though it gave nothing, so later feeds do not try again.
        EXPECT_TRUE(fresh.trailsMade);
        EXPECT_TRUE(fresh.trails.empty());
    }
    EXPECT_TRUE(trails.GetTrails().empty());
}

TEST_F(ProjectileTrailsTest, PathPointsBecomeTrailPointsWithInBetweenPointsAcrossLongJumps)
{
    // With no velocity of their own, points stay where they were put. Otherwise each would be
    // moved by its velocity times its age, and the positions below would not hold.
    definition->VelocityMin = definition->VelocityMax = fpVector2(0.0f, 0.0f);
    struct Case
    {
        const char* name;
        fpVector2 next;
        size_t added;
    };
    // Spacing 8: 3.6 spacings round to 4 steps, 1.7 spacings take no in-between point.
    for (const Case& each :
         {Case{"within 4 pixels", fpVector2(3.9f, 0.0f), 0}, Case{"a short step", fpVector2(6.0f, 0.0f), 1},
          Case{"1.7 spacings", fpVector2(13.6f, 0.0f), 1}, Case{"3.6 spacings", fpVector2(28.8f, 0.0f), 4}}) {
        SCOPED_TRACE(each.name);
        // Each case has its own projectile, as its recorded path replaces the fixture's.
        Projectile shot(projectile->Definition, Random::GetGlobal());
        shot.RecordedPath = {{fpVector2(100.0f, 0.0f), 0.0f, fpVector2(0.0f, 0.0f)},
                             {fpVector2(100.0f, 0.0f), 0.1f, each.next}};
        shot.TravelTime = 0.1f;
        VisualProjectile fresh(shot);
        fresh.position = each.next; // nothing to catch up
        trails.Feed(fresh, m_assets, random);
        const VisualTrail& trail = *fresh.trails.at(0);
        const std::vector<TrailPoint>& points = trail.points;
        ASSERT_EQ(points.size(), 1 + each.added);
        // A path point is as old as the time since it was recorded: travel time 0.1 less time 0.
        EXPECT_FLOAT_EQ(points[0].age, 0.1f);
        // Both path entries are used up in every case, also in the first, where the second entry
        // adds no point. It is skipped for good, not kept for the next feed.
        EXPECT_EQ(trail.nextSample, 2u);
        if (each.added < 4)
            continue;
        // The in-between points lie at 7.2, 14.4 and 21.6 pixels with ages 0.216, 0.144 and 0.072
        // s. The path point's own age is 0, so these are purely the way left divided by 100.
        for (size_t l = 1; l < 4; ++l) {
            EXPECT_NEAR(points[l].position.x, 28.8f * l / 4.0f, 1e-4f);
            // Older than the path point by the way still to go at its speed.
            EXPECT_NEAR(points[l].age, 28.8f * (1.0f - l / 4.0f) / 100.0f, 1e-5f);
        }
        EXPECT_FLOAT_EQ(points[4].position.x, 28.8f);
    }
}

TEST_F(ProjectileTrailsTest, APathPointAheadOfTheSimulationWaitsAndTheTrailCatchesUpToTheShot)
{
    definition->VelocityMin = definition->VelocityMax = fpVector2(0.0f, 0.0f);
    Record(0.0f, fpVector2(0.0f, 0.0f));
    Record(0.5f, fpVector2(100.0f, 0.0f));
    // At 0.2 s the first entry is due and the one at 0.5 s is not, so the rest of the trail must
    // come from the visual's position.
    projectile->TravelTime = 0.2f;
    projectile->Velocity = fpVector2(100.0f, 0.0f);
    visual->position = fpVector2(20.0f, 0.0f);
    Feed();
    EXPECT_EQ(Trail().nextSample, 1u) << "the second point's time has not come";
    // Two whole spacings toward the shot at 20, each aged by the way left at its speed.
    const std::vector<TrailPoint>& points = Trail().points;
    // From 0 to 20 there is room for steps to 8 and 16; the next, 24, would pass the shot. The
    // remaining 4 pixels stay open until the shot has moved on.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[1].position.x, 8.0f);
    EXPECT_FLOAT_EQ(points[2].position.x, 16.0f);
    EXPECT_FLOAT_EQ(points[2].age, 4.0f / 100.0f);
}

TEST_F(ProjectileTrailsTest, WithoutARecordedPathTheTrailStartsAtTheShot)
{
    projectile->Velocity = fpVector2(0.0f, 50.0f);
    // With nothing recorded, the visual's position is the only place to start from, and the point
    // is new, hence age 0.
    visual->position = fpVector2(7.0f, 9.0f);
    definition->VelocityMin = definition->VelocityMax = fpVector2(0.0f, 0.0f);
    Feed();
    ASSERT_EQ(Trail().points.size(), 1u);
    EXPECT_EQ(Trail().points[0].position, fpVector2(7.0f, 9.0f));
    EXPECT_EQ(Trail().points[0].age, 0.0f);
}

TEST_F(ProjectileTrailsTest, AJumpPastTheFeedsAllowanceStartsTheTrailAfreshAtTheNewPoint)
{
    definition->VelocityMin = definition->VelocityMax = fpVector2(0.0f, 0.0f);
    Record(0.0f, fpVector2(0.0f, 0.0f));
    projectile->TravelTime = 0.0f;
    // Leaves a point at the origin, so the next feed has something to jump away from.
    Feed();
    // 8000 pixels are 1000 spacings; then a catch-up of as many.
    Record(0.0f, fpVector2(8000.0f, 0.0f));
    visual->position = fpVector2(16000.0f, 0.0f);
    Feed();
    const std::vector<TrailPoint>& points = Trail().points;
    // The old point at the origin is gone as well: keeping it would stretch one segment across the
    // whole jump.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].position, fpVector2(16000.0f, 0.0f));
    // Within the allowance the walk is whole.
    visual->position = fpVector2(16000.0f + 8.0f * 200.0f, 0.0f);
    Feed();
    // 200 spacings of 8 are 1600 pixels, so 200 points follow the one left by the restart.
    EXPECT_EQ(Trail().points.size(), 201u);
}

TEST_F(ProjectileTrailsTest, APointDrawsItsRandomsInOrderAndIsAdvancedByItsAge)
{
    definition->VelocityMin = fpVector2(-10.0f, 5.0f);
    definition->VelocityMax = fpVector2(10.0f, 15.0f);
    definition->WidthDeltaMin = -2.0f;
    definition->WidthDeltaMax = 3.0f;
    definition->UFromDistance = false;
    definition->UMin = 4.0f;
    definition->UMax = 12.0f;
    definition->UDeltaFromSpeed = true;
    definition->UScale = 0.5f;
    // Makes the trail with its texture. The copy taken next is emptied, so AddTrailPoint starts
    // without a previous point and the fixture's trail is left alone.
    Feed();
    VisualTrail trail = Trail();
    trail.points.clear();
    // Copied before the call, so both generators are in the same state. The expected values must
    // be drawn in the order AddTrailPoint uses: velocity x, velocity y, width change, u. Swapping
    // two draws gives other numbers.
    Random expected = random;
    ProjectileTrails::AddTrailPoint(trail, fpVector2(100.0f, 200.0f), 40.0f, 0.5f, random);
    const float vx = expected.RangeFloat(-10.0f, 10.0f);
    const float vy = expected.RangeFloat(5.0f, 15.0f);
    const float widthChange = expected.RangeFloat(-2.0f, 3.0f);
    const float u = expected.RangeFloat(4.0f, 12.0f) / 64.0f;
    // A copy: the next point may move the list.
    const TrailPoint point = trail.points.at(0);
    EXPECT_FLOAT_EQ(point.velocity.x, vx);
    EXPECT_FLOAT_EQ(point.velocity.y, vy);
    EXPECT_FLOAT_EQ(point.widthChange, widthChange);
    // The point is half a second old when added, so position, width and u are each carried forward
    // by 0.5 times their rate.
    EXPECT_FLOAT_EQ(point.position.x, 100.0f + vx * 0.5f);
    EXPECT_FLOAT_EQ(point.position.y, 200.0f + vy * 0.5f);
    EXPECT_FLOAT_EQ(point.width, 6.0f + widthChange * 0.5f);
    // Speed 40 times UScale 0.5 is 20 texels a second, on a texture 64 wide 0.3125 of its length a
    // second.
    EXPECT_FLOAT_EQ(point.uChange, 0.5f * 40.0f / 64.0f);
    EXPECT_FLOAT_EQ(point.u, u + point.uChange * 0.5f);

    // By distance, u runs on from the point before.
    definition->UFromDistance = true;
    // The offset (30, 40) is 50 pixels long, which at UScale 0.5 is 25 of 64 texels. Age 0 keeps
    // the new point from being carried forward, so only the distance shows in u.
    ProjectileTrails::AddTrailPoint(trail, point.position + fpVector2(30.0f, 40.0f), 40.0f, 0.0f, random);
    EXPECT_FLOAT_EQ(trail.points.at(1).u, point.u + 50.0f * 0.5f / 64.0f);
}

TEST_F(ProjectileTrailsTest, PointsLiveTheirLifeTimeAndTakeOlderPointsWithThem)
{
    definition->VelocityMin = definition->VelocityMax = fpVector2(0.0f, 0.0f);
    definition->LifeTime = 0.25f;
    // Ages 0.125 and 0 at 0 and 5 pixels.
    Record(0.0f, fpVector2(0.0f, 0.0f));
    Record(0.125f, fpVector2(5.0f, 0.0f));
    projectile->TravelTime = 0.125f;
    visual->position = fpVector2(5.0f, 0.0f);
    Feed();
    ASSERT_EQ(Trail().points.size(), 2u);
    // The ages become 0.25 and 0.125. These are exact in binary floating point, so the first point
    // sits precisely on the limit, which still counts as alive.
    trails.Update(0.125f);
    ASSERT_EQ(Trail().points.size(), 2u) << "exactly its life time old, the first point lives";
    trails.Update(0.001f);
    ASSERT_EQ(Trail().points.size(), 1u);
    // The second point goes from 0.126 to 0.251 s and passes the limit too.
    trails.Update(0.125f);
    EXPECT_TRUE(Trail().points.empty());
    // The visual still holds the emptied trail, which is why Trail() can be read after
    // ProjectileTrails has dropped it.
    EXPECT_TRUE(trails.GetTrails().empty()) << "an empty trail leaves the list";
}

TEST_F(ProjectileTrailsTest, WithClampPointsGoOnceThePointAfterThemRunsPastTheTexturesLength)
{
    definition->VelocityMin = definition->VelocityMax = fpVector2(0.0f, 0.0f);
    definition->UClamp = true;
    definition->UScale = 1.0f; // a texel a pixel: the 64-texel texture spans 64 pixels of trail
    // Long enough that age removes nothing and only the clamp can.
    definition->LifeTime = 100.0f;
    struct Case
    {
        float reach;
        size_t left;
    };
    // Points every 8 pixels from 0, u 0.125 apart: to 64 the last u is 1.0, the texture's length; to 72
    // the last is past it, and every point before it goes.
    for (const Case& each : {Case{64.0f, 9}, Case{72.0f, 1}}) {
        SCOPED_TRACE(each.reach);
        Projectile shot(projectile->Definition, Random::GetGlobal());
        shot.RecordedPath = {{fpVector2(), 0.0f, fpVector2(0.0f, 0.0f)}};
        VisualProjectile fresh(shot);
        fresh.position = fpVector2(each.reach, 0.0f);
        ProjectileTrails own;
        own.Feed(fresh, m_assets, random);
        // A step of zero time runs the removal without ageing anything.
        own.Update(0.0f);
        ASSERT_EQ(fresh.trails.at(0)->points.size(), each.left);
        EXPECT_FLOAT_EQ(fresh.trails.at(0)->points.back().position.x, each.reach);
    }
}

// The strip's quads as the device is asked to draw them.
class TrailStripTest : public ProjectileTrailsTest
{
protected:
    // Takes the trail's texture and definition from a real feed, replaces its points by the given
    // positions and leaves the resulting quads in draw order. Capacity is the number of quads the
    // batch can hold.
    void Strip(std::initializer_list<fpVector2> at, int32_t capacity = 64)
    {
        definition->FadeInTime = 0.0f;
        definition->Color = Color4(1.0f, 1.0f, 1.0f, 1.0f);
        Feed();
        VisualTrail trail = Trail();
        trail.points.clear();
        for (const fpVector2& position : at) {
            TrailPoint point;
            point.position = position;
            point.width = 5.0f;
            // With a life of 0.25 s and a fade over the last 0.2 s, fading out begins at 0.05 s,
            // so alpha below 255 comes from the strip's shape and not from age.
            point.age = 0.02f; // clear of both fades
            trail.points.push_back(point);
        }
        RecordingDevice device;
        // Installed before the batch is made and until the function ends, so the draws go to the
        // recording device. They are read only after End.
        ScopedGraphicsDevice installed(device);
        QuadBatch batch(capacity);
        batch.Begin(kBlendAlpha, fpMatrix4::Identity());
        ProjectileTrails::DrawTrailStrip(trail, batch);
        batch.End();
        quads.clear();
        for (const RecordingDevice::RecordedDraw& draw : device.GetDraws()) {
            const std::vector<CommonBatchVertexFormat> vertices = draw.GetVertices<CommonBatchVertexFormat>();
            // Four vertices make a quad: 0 and 1 are the edge where its segment starts, 2 and 3
            // the edge where it ends. Writing the bound as i + 3 avoids subtracting from an
            // unsigned size.
            for (size_t i = 0; i + 3 < vertices.size(); i += 4)
                quads.push_back({vertices[i], vertices[i + 1], vertices[i + 2], vertices[i + 3]});
        }
    }
    uint8_t Alpha(size_t quad, size_t vertex) const
    {
        // Alpha is the top byte of the packed color.
        return static_cast<uint8_t>(quads.at(quad)[vertex].color >> 24);
    }

    std::vector<std::array<CommonBatchVertexFormat, 4>> quads;
};

TEST_F(TrailStripTest, AStraightStripIsTransparentAtItsEndsAndFullInTheMiddle)
{
    Strip({fpVector2(0.0f, 0.0f), fpVector2(20.0f, 0.0f), fpVector2(40.0f, 0.0f)});
    ASSERT_EQ(quads.size(), 2u);
    // Runs over both sides of each edge; adding 2 gives the matching vertex of the quad's far
    // edge.
    for (size_t vertex : {0u, 1u}) {
        EXPECT_EQ(Alpha(0, vertex), 0) << "the start";
        EXPECT_EQ(Alpha(1, vertex + 2), 0) << "the end";
        EXPECT_EQ(Alpha(0, vertex + 2), 255) << "the middle";
        EXPECT_EQ(Alpha(1, vertex), 255);
    }
    // Each edge stands across the line, width either side, v from the region's top to its bottom.
    const std::array<CommonBatchVertexFormat, 4>& first = quads[0];
    EXPECT_FLOAT_EQ(first[2].x, 20.0f);
    // Width 5 on either side of the line makes 10 across.
    EXPECT_FLOAT_EQ(std::abs(first[2].y - first[3].y), 10.0f);
    EXPECT_FLOAT_EQ(first[0].v, 0.0f);
    EXPECT_FLOAT_EQ(first[1].v, 1.0f);
}

TEST_F(TrailStripTest, TurnsFadeTheStripAndSharpOnesBreakIt)
{
    struct Case
    {
        const char* name;
        float degrees;
        bool broken;
    };
    // cos 40° 0.77 joins, cos 50° 0.64 and cos 90° 0 break (the gap: the quads meet at no edge).
    for (const Case& each :
         {Case{"gentle", 40.0f, false}, Case{"sharp", 50.0f, true}, Case{"square", 90.0f, true}}) {
        SCOPED_TRACE(each.name);
        const float radians = each.degrees * 3.14159265f / 180.0f;
        Strip({fpVector2(0.0f, 0.0f), fpVector2(40.0f, 0.0f),
               fpVector2(40.0f + 40.0f * std::cos(radians), 40.0f * std::sin(radians))});
        ASSERT_EQ(quads.size(), 2u);
        // In a joined strip the first quad's end edge is the second quad's start edge. In a broken
        // one each quad ends square to its own segment, so the corners at the turn lie apart.
        const bool shared = quads[0][2].x == quads[1][0].x && quads[0][2].y == quads[1][0].y;
        EXPECT_EQ(shared, !each.broken);
        if (each.broken)
            EXPECT_EQ(Alpha(0, 2), 0) << "both pieces fade out at the turn";
        else
            EXPECT_GT(Alpha(0, 2), 0);
    }
}

TEST_F(TrailStripTest, FewerThanThreePointsOrAFullBatchDrawNothingMore)
{
    // Two points make one segment, whose two ends would both be transparent.
    Strip({fpVector2(0.0f, 0.0f), fpVector2(20.0f, 0.0f)});
    EXPECT_TRUE(quads.empty());
    // Three points need two quads, one more than this batch holds.
    Strip({fpVector2(0.0f, 0.0f), fpVector2(20.0f, 0.0f), fpVector2(40.0f, 0.0f)}, 1);
    EXPECT_EQ(quads.size(), 1u) << "the quad that does not fit is dropped";
}

} // namespace
} // namespace vek
