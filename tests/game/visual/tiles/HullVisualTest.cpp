/*
 * Draws hand-made hull quads and decals into a LightOverlayBatch and reads the vertices back. This
 * pins down the drawing order, the culling against the view, the order of the corners, the texture
 * coordinates and the slot that each vertex carries in color2.
 */
#include "game/visual/tiles/HullVisual.h"

#include "engine/graphics/batches/LightOverlayBatch.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

TEST(HullQuads, QuadsInTheViewGoLastFirstWithTheirCornersAndTheSlot)
{
    HullVisual hull;
    for (float x : {0.0f, 5000.0f, 200.0f}) {
        HullQuad& quad = hull.quads.emplace_back();
        quad.texture.physical = std::make_shared<PhysicalTexture>();
        quad.p3 = fpVector2(x, 100);      // anchor
        quad.p2 = fpVector2(x + 50, 100); // along the side
        quad.p0 = fpVector2(x + 50, 120); // and out
        quad.p1 = fpVector2(x, 120);
        quad.s0 = 0.1f;
        quad.t0 = 0.9f;
        quad.s1 = 0.4f;
        quad.t1 = 0.2f;
        quad.bounds = fpRect(x, 100, 50, 20);
    }
    LightOverlayBatch batch(8);
    DrawHullQuads(batch, hull, fpRect(0, 0, 1920, 1080), 3);
    // The quad at x 5000 lies outside the 1920 px wide view, so two of the three remain. Walking
    // the list backwards puts the one at 200 before the one at 0.
    ASSERT_EQ(batch.GetQuadCount(), 2);
    const LightOverlayVertex* last = batch.GetQuad(0).vertices.data();
    EXPECT_EQ(last[0].x, 200.0f) << "the last quad first";
    EXPECT_EQ(last[0].y, 120.0f) << "vertex 0 is p1";
    EXPECT_EQ(last[1].y, 100.0f) << "vertex 1 is p3";
    EXPECT_EQ(last[2].x, 250.0f) << "vertex 2 is p0";
    EXPECT_EQ(last[3].y, 100.0f) << "vertex 3 is p2";
    // s follows the side and t runs across it: p1 on the anchor's end takes s0, p2 on the other
    // end takes s1, and p3 on the anchor's side takes t1.
    EXPECT_FLOAT_EQ(last[0].u, 0.1f);
    EXPECT_FLOAT_EQ(last[1].v, 0.2f);
    EXPECT_FLOAT_EQ(last[3].u, 0.4f);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(last[v].color2, 3u);
        EXPECT_EQ(last[v].color, 0xFFFFFFFFu);
    }
    EXPECT_EQ(batch.GetQuad(1).vertices[0].x, 0.0f);
}

TEST(HullDecals, ADecalIsPlacedAtItsPositionPlusTheDrawPositionAndMirroredByItsDefinition)
{
    HullDecalDefinition definition;
    definition.depth = 2.0f;
    HullDecal decal;
    decal.definition = &definition;
    decal.texture.physical = std::make_shared<PhysicalTexture>("", 64, 32);
    decal.texture.region = fpRect(0, 0, 64, 32);
    decal.position = fpVector2(100, 50);
    decal.pivot = fpVector2(32, 16);
    decal.bounds = fpRect(68, 34, 64, 32);
    const fpRect view(1000, 0, 1920, 1080);
    struct Case
    {
        bool flipX;
        bool flipY;
        float u0;
        float v0;
    };
    for (const Case& each : {Case{false, false, 0, 0}, Case{false, true, 1, 0}, Case{true, false, 0, 1}}) {
        definition.flipX = each.flipX;
        definition.flipY = each.flipY;
        LightOverlayBatch batch(4);
        batch.SetSlot(0);
        DrawHullDecal(batch, decal, fpVector2(1000, 0), view);
        ASSERT_EQ(batch.GetQuadCount(), 1);
        const LightOverlayVertex* v = batch.GetQuad(0).vertices.data();
        // The pivot lands on position plus draw position: 100 + 1000 - 32 = 1068 and 50 + 0 - 16 =
        // 34. The right side is the picture's width further, at 1068 + 64 = 1132.
        EXPECT_FLOAT_EQ(v[0].x, 1068.0f);
        EXPECT_FLOAT_EQ(v[0].y, 34.0f);
        EXPECT_FLOAT_EQ(v[3].x, 1132.0f);
        EXPECT_FLOAT_EQ(v[0].z, 2.0f);
        EXPECT_FLOAT_EQ(v[0].u, each.u0) << "FlipY mirrors left to right";
        EXPECT_FLOAT_EQ(v[0].v, each.v0) << "FlipX mirrors top to bottom";
        EXPECT_EQ(v[0].color2, 0u);
    }
    LightOverlayBatch batch(4);
    // Without the draw position the bounds end at x 68 + 64 = 132, left of the view's start at
    // 1000.
    DrawHullDecal(batch, decal, fpVector2(), view);
    EXPECT_EQ(batch.GetQuadCount(), 0) << "outside the view";
}

} // namespace
} // namespace vek
