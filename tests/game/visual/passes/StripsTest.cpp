/*
 * Feeds hand-made trails and beams to the strip builders and reads the quads straight from a light
 * overlay batch, with no device involved. In each quad, vertices 0 and 1 are the two sides of the
 * starting edge, and 2 and 3 those of the ending edge. Neighbouring quads meet at an edge, so the
 * tests read positions, alpha and texture coordinates edge by edge. A batch is begun before a
 * strip goes in, and its quads are read before End.
 */
#include "game/visual/passes/BeamStrip.h"

#include "engine/graphics/batches/LightOverlayBatch.h"
#include "game/definitions/presentation/TrailDefinition.h"
#include "game/visual/BeamList.h"
#include "game/visual/ProjectileTrails.h"
#include "game/visual/VisualTrail.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

// A 64 x 16 texture region at (0, 16) of a 128 x 64 page.
Texture StripTexture()
{
    // On this page the region covers u 0 to 0.5 and v 0.25 to 0.5, the numbers the tests expect.
    auto page = std::make_shared<PhysicalTexture>("strip", 128, 64);
    page->glName = 9;
    return Texture{page, fpRect(0, 16, 64, 16), const_string_ref("strip")};
}

uint8_t Alpha(const LightOverlayVertex& vertex)
{
    // The packed colour carries alpha in its top byte.
    return static_cast<uint8_t>(vertex.color >> 24);
}

TEST(TrailRibbonTest, AStraightTrailOfThreePointsIsTwoQuadsFullInTheMiddleAndClearAtTheEnds)
{
    VisualTrail trail;
    trail.texture = StripTexture();
    auto definition = std::make_shared<TrailDefinition>();
    // With no fade times, the alpha depends on a point's place in the trail and not on its age.
    definition->FadeInTime = 0.0f;
    definition->FadeOutTime = 0.0f;
    trail.definition = definition;
    trail.environment = 3;
    for (float x : {0.0f, 100.0f, 200.0f}) {
        TrailPoint point;
        point.position = fpVector2(x, 50);
        point.width = 8.0f;
        trail.points.push_back(point);
    }
    LightOverlayBatch batch(16);
    batch.Begin(1, fpMatrix4::Identity());
    ProjectileTrails::DrawTrailRibbon(trail, batch);
    ASSERT_EQ(batch.GetQuadCount(), 2);
    const auto& first = batch.GetQuad(0).vertices;
    const auto& second = batch.GetQuad(1).vertices;
    EXPECT_EQ(Alpha(first[0]), 0) << "transparent start";
    EXPECT_EQ(Alpha(first[2]), 255) << "full where the trail runs straight";
    EXPECT_EQ(Alpha(second[2]), 0) << "transparent end";
    // The width counts to each side of the line: 50 - 8 = 42 and 50 + 8 = 58.
    EXPECT_FLOAT_EQ(first[0].y, 42.0f);
    EXPECT_FLOAT_EQ(first[1].y, 58.0f);
    EXPECT_FLOAT_EQ(first[0].v, 0.25f) << "the region's top on the first side";
    EXPECT_FLOAT_EQ(first[1].v, 0.5f);
    for (const auto& vertex : first)
        EXPECT_EQ(vertex.color2, 3u << 24) << "lit as its environment, in no slot";
}

TEST(TrailRibbonTest, TwoPointsDrawNothingAndAFullBatchCountsWhatItDrops)
{
    VisualTrail trail;
    trail.texture = StripTexture();
    trail.definition = std::make_shared<TrailDefinition>();
    trail.points.resize(2);
    trail.points[1].position = fpVector2(10, 0);
    // Room for a single quad, so the three-point trail below overflows by one.
    LightOverlayBatch batch(1);
    batch.Begin(1, fpMatrix4::Identity());
    ProjectileTrails::DrawTrailRibbon(trail, batch);
    EXPECT_EQ(batch.GetQuadCount(), 0);
    // The third point starts as a copy of the second and is then moved on to x = 20, so the two do
    // not coincide.
    trail.points.push_back(trail.points[1]);
    trail.points.back().position = fpVector2(20, 0);
    ProjectileTrails::DrawTrailRibbon(trail, batch);
    EXPECT_EQ(batch.GetQuadCount(), 1);
    // End hands back the number of dropped quads and starts the count again from zero.
    EXPECT_EQ(batch.End(), 1) << "the second quad had no room";
    EXPECT_EQ(batch.GetDroppedQuads(), 0) << "counted until End";
}

TEST(BeamStripTest, ABeamOf50PixelsIsOneQuadBetweenItsTwoTransparentEdges)
{
    Beam beam;
    beam.start = fpVector2(100, 100);
    beam.end = fpVector2(150, 100);
    beam.age = 2.0f;
    LightOverlayBatch batch(16);
    batch.Begin(1, fpMatrix4::Identity());
    DrawBeamStrip(batch, StripTexture(), beam);
    ASSERT_EQ(batch.GetQuadCount(), 1);
    const auto& quad = batch.GetQuad(0).vertices;
    for (const auto& vertex : quad)
        EXPECT_EQ(Alpha(vertex), 0);
    EXPECT_FLOAT_EQ(quad[0].y, 92.0f) << "half the region's height across";
    EXPECT_FLOAT_EQ(quad[1].y, 108.0f);
    // u is the distance along the beam less 25 x age, over the page width of 128. At age 2 the
    // near end gives -50 / 128 and the far end, 50 pixels on, gives 0.
    EXPECT_FLOAT_EQ(quad[0].u, (0.0f - 50.0f) / 128.0f) << "scrolled back 25 texels a second";
    EXPECT_FLOAT_EQ(quad[2].u, (50.0f - 50.0f) / 128.0f);
    EXPECT_EQ(quad[0].color2, 0u);
}

TEST(BeamStripTest, ALongBeamHasAnEdgeEvery60PixelsFadingAlongItAndAsItGoes)
{
    Beam beam;
    beam.start = fpVector2(0, 0);
    beam.end = fpVector2(0, 200);
    beam.age = 1.0f;
    // The checks below take this fade as half strength.
    beam.fade = 0.075f;
    LightOverlayBatch batch(16);
    batch.Begin(1, fpMatrix4::Identity());
    DrawBeamStrip(batch, StripTexture(), beam);
    ASSERT_EQ(batch.GetQuadCount(), 4) << "edges at 0, 60, 120, 180 and 200";
    // Half strength from the fade; 1 - 0.6 x / len along it.
    EXPECT_NEAR(Alpha(batch.GetQuad(0).vertices[2]), 255 * 0.5 * (1 - 0.6 * 60 / 200), 1.5);
    EXPECT_NEAR(Alpha(batch.GetQuad(1).vertices[2]), 255 * 0.5 * (1 - 0.6 * 120 / 200), 1.5);
    EXPECT_FLOAT_EQ(batch.GetQuad(0).vertices[2].y, 60.0f);
    EXPECT_EQ(Alpha(batch.GetQuad(3).vertices[2]), 0);
}

TEST(BeamStripTest, NoLengthOrNoTextureDrawsNothing)
{
    LightOverlayBatch batch(16);
    batch.Begin(1, fpMatrix4::Identity());
    Beam beam;
    // The default beam starts and ends at one point. The second call has a length but a texture
    // without a page, and one count at the end covers both.
    DrawBeamStrip(batch, StripTexture(), beam);
    beam.end = fpVector2(100, 0);
    DrawBeamStrip(batch, Texture(), beam);
    EXPECT_EQ(batch.GetQuadCount(), 0);
}

} // namespace
} // namespace vek
