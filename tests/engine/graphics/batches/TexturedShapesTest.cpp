/*
 * Checks the geometry that the shape helpers write into a batch: a rectangle placed by its pivot,
 * and a polyline turned into a strip of quads. Each test draws into the fixture's batch and reads
 * the vertices back without ending it, so no device draw is involved. In a polyline quad, vertices
 * 0 and 1 lie at the start of the segment and 2 and 3 at its end, on opposite sides of the line.
 */
#include "engine/graphics/batches/TexturedShapes.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vek {
namespace {

Texture MakeTexture()
{
    // The region used below covers the whole 64 x 32 page, so u = 1 is its right edge and 64 units
    // of polyline take one texture length.
    auto physical = std::make_shared<PhysicalTexture>("path", 64, 32);
    physical->glName = 1;
    return {physical, fpRect(0.0f, 0.0f, 64.0f, 32.0f), const_string_ref("p")};
}

class TexturedShapesTest : public ::testing::Test
{
protected:
    RecordingDevice m_device;
    ScopedGraphicsDevice m_installed{m_device};
    QuadBatch m_batch{16};
};

TEST_F(TexturedShapesTest, ATexturedRectPutsItsPivotAtThePosition)
{
    // The pivot (32, 16) is in texels and is scaled with the texture by (0.5, 2) to (16, 32). The
    // top-left is therefore (100 - 16, 50 - 32) = (84, 18), and the 32 x 64 result ends at (116,
    // 82).
    DrawTexturedRect(m_batch, MakeTexture(), fpVector2(100.0f, 50.0f), 0x80808080u, fpVector2(32.0f, 16.0f),
                     fpVector2(0.5f, 2.0f));
    ASSERT_EQ(m_batch.GetQuadCount(), 1);
    const auto& v = m_batch.GetQuad(0).vertices;
    EXPECT_EQ(fpVector2(v[0].x, v[0].y), fpVector2(84.0f, 18.0f));
    EXPECT_EQ(fpVector2(v[3].x, v[3].y), fpVector2(116.0f, 82.0f));
    EXPECT_EQ(v[0].color, 0x80808080u);
    EXPECT_EQ(v[3].u, 1.0f);
}

TEST_F(TexturedShapesTest, APolylineIsOneQuadPerSegmentWithUvAlongItsLength)
{
    const std::vector<PolylinePoint> points = {
        {{0.0f, 0.0f}, 0xFFu}, {{32.0f, 0.0f}, 0xFF00u}, {{96.0f, 0.0f}, 0xFF0000u}};
    // The 4 is the distance from the line to either edge, so the strip is 8 units wide. Over the
    // 64-texel texture, u reaches 32 / 64 = 0.5 at the second point and 96 / 64 = 1.5 at the
    // third. Colours belong to points, so the end of a quad takes the colour of its second point.
    DrawTexturedPolyline(m_batch, MakeTexture(), points, 4.0f, 0);
    ASSERT_EQ(m_batch.GetQuadCount(), 2);
    const auto& first = m_batch.GetQuad(0).vertices;
    const auto& second = m_batch.GetQuad(1).vertices;
    EXPECT_EQ(fpVector2(first[0].x, first[0].y), fpVector2(0.0f, 4.0f));
    EXPECT_EQ(fpVector2(first[1].x, first[1].y), fpVector2(0.0f, -4.0f));
    EXPECT_EQ(fpVector2(first[2].x, first[2].y), fpVector2(32.0f, 4.0f))
        << "a straight joint keeps the width";
    EXPECT_EQ(first[0].u, 0.0f);
    EXPECT_EQ(first[2].u, 0.5f);
    EXPECT_EQ(second[2].u, 1.5f) << "u runs on, so a repeating texture tiles";
    EXPECT_EQ(first[0].v, 0.0f);
    EXPECT_EQ(first[1].v, 1.0f);
    EXPECT_EQ(first[2].color, 0xFF00u);
    EXPECT_EQ(second[3].color, 0xFF0000u);
}

TEST_F(TexturedShapesTest, GentleTurnsAreMitredAndSharpOnesAreNot)
{
    struct Case
    {
        fpVector2 end;
        bool mitred;
    };
    // From (0, 0) to (10, 0), then on to end.
    const Case cases[] = {{{20.0f, 10.0f}, true}, {{10.0f, 10.0f}, false}, {{0.0f, 1.0f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.x);
        m_batch.Reset();
        const std::vector<PolylinePoint> points = {{{0.0f, 0.0f}, 0u}, {{10.0f, 0.0f}, 0u}, {c.end, 0u}};
        DrawTexturedPolyline(m_batch, MakeTexture(), points, 2.0f, 0);
        ASSERT_EQ(m_batch.GetQuadCount(), 2);
        const auto& a = m_batch.GetQuad(0).vertices;
        const auto& b = m_batch.GetQuad(1).vertices;
        // At a mitre the end corner of one quad is the start corner of the next; the tolerance
        // allows for rounding in the computed joint.
        const bool joined = fpVector2(a[2].x, a[2].y).EqualsWithin(fpVector2(b[0].x, b[0].y), 1e-4f);
        EXPECT_EQ(joined, c.mitred);
        if (!c.mitred) {
            // Without a mitre the end corner lies straight out from its own segment: 2 units from
            // (10, 0) along y.
            EXPECT_EQ(fpVector2(a[2].x, a[2].y), fpVector2(10.0f, 2.0f)) << "square-ended";
        }
    }
}

TEST_F(TexturedShapesTest, FewerThanTwoPointsAddNothing)
{
    const std::vector<PolylinePoint> one = {{{1.0f, 1.0f}, 0u}};
    // A quad needs two points to span, so both an empty list and a single point are accepted and
    // draw nothing.
    DrawTexturedPolyline(m_batch, MakeTexture(), {}, 4.0f, 0);
    DrawTexturedPolyline(m_batch, MakeTexture(), one, 4.0f, 0);
    EXPECT_EQ(m_batch.GetQuadCount(), 0);
}

} // namespace
} // namespace vek
