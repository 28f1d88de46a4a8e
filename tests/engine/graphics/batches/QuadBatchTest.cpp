/*
 * Checks how quads handed to a batch become vertices, texture runs and finally device draws. The
 * fixture installs a device whose draws can be read back, so a test adds quads, inspects vertices
 * and runs in the batch, and after End compares the recorded commands. Quads stay in the batch
 * until End, or a further Begin, turns its runs into draws; vertices and runs therefore have to be
 * inspected before that. The corners come in the order top-left, bottom-left, top-right,
 * bottom-right, with y growing downwards.
 */
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/batches/QuadBuilder.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/view/Screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace vek {
namespace {

// A 256 x 128 physical texture with the given GL name and a region of it.
Texture MakeTexture(uint32_t glName, const fpRect& region = fpRect(0.0f, 0.0f, 256.0f, 128.0f))
{
    auto physical = std::make_shared<PhysicalTexture>("page", 256, 128);
    // The name is set by hand, so a test can give two separate physical textures the same name or
    // different ones.
    physical->glName = glName;
    return {physical, region, const_string_ref("t")};
}

void ExpectVertex(const CommonBatchVertexFormat& v, float x, float y, float u, float vv)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, vv);
}

class QuadBatchTest : public ::testing::Test
{
protected:
    // Declared before m_installed, so it is destroyed after it: the device must outlive its
    // installation.
    RecordingDevice m_device;
    ScopedGraphicsDevice m_installed{m_device};
    // Room for four quads, few enough for a test to fill the batch and reach the spare quad.
    QuadBatch m_batch{4};
};

TEST_F(QuadBatchTest, TextureRectCornersGoDownThenAcrossWithTexelUv)
{
    const Texture texture = MakeTexture(7);
    // The second rectangle is in texels of the 256 x 128 page: u runs from 64 / 256 = 0.25 to (64
    // + 128) / 256 = 0.75, v from 32 / 128 = 0.25 to (32 + 64) / 128 = 0.75. The destination is x,
    // y, width, height, so its far corner is (10 + 30, 20 + 40) = (40, 60).
    m_batch.AddTextureRect(texture, fpRect(10.0f, 20.0f, 30.0f, 40.0f), fpRect(64.0f, 32.0f, 128.0f, 64.0f),
                           0x80402010u, 5.0f);
    ASSERT_EQ(m_batch.GetQuadCount(), 1);
    const auto& v = m_batch.GetQuad(0).vertices;
    ExpectVertex(v[0], 10.0f, 20.0f, 0.25f, 0.25f);
    ExpectVertex(v[1], 10.0f, 60.0f, 0.25f, 0.75f);
    ExpectVertex(v[2], 40.0f, 20.0f, 0.75f, 0.25f);
    ExpectVertex(v[3], 40.0f, 60.0f, 0.75f, 0.75f);
    for (const auto& vertex : v) {
        EXPECT_EQ(vertex.z, 5.0f);
        EXPECT_EQ(vertex.color, 0x80402010u);
    }
}

TEST_F(QuadBatchTest, ARunStartsOnlyWhenThePhysicalTexturesNameChanges)
{
    const Texture a = MakeTexture(1);
    // Another region of the same page, so it must not split the run that a started.
    const Texture aRegion = {a.physical, fpRect(0.0f, 0.0f, 8.0f, 8.0f), const_string_ref("a2")};
    const Texture b = MakeTexture(2);
    // A separate PhysicalTexture object that shares the name 2: runs are split by name and not by
    // pointer, so it joins b's run.
    const Texture sameNameAsB = MakeTexture(2);
    // Quads 0 and 1 fall into the first run, 2 and 3 into the second, which fills the batch
    // exactly.
    for (const Texture* t : {&a, &aRegion, &b, &sameNameAsB})
        m_batch.AllocateQuad(*t);
    const auto& runs = m_batch.GetCommands();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].firstQuad, 0);
    EXPECT_EQ(runs[0].texture, a.physical);
    EXPECT_EQ(runs[1].firstQuad, 2);
    EXPECT_EQ(m_batch.GetCurrentTextureId(), 2u);

    m_batch.End();
    const auto& draws = m_device.GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].command.textures[0], 1u);
    // Two quads of four vertices each.
    EXPECT_EQ(draws[0].command.vertexCount, 8);
    EXPECT_EQ(draws[1].command.textures[0], 2u);
    EXPECT_EQ(m_batch.GetQuadCount(), 0) << "End empties the batch";
}

TEST_F(QuadBatchTest, AFullBatchHandsOutTheSpareQuadWithoutSwitchingOrFlushing)
{
    const Texture a = MakeTexture(1);
    const Texture b = MakeTexture(2);
    for (int i = 0; i < 4; ++i)
        m_batch.AllocateQuad(a);
    // The fifth quad finds no room. The caller still gets a quad it may write to, but b neither
    // opens a run nor becomes the current texture.
    CommonQuad& spare = m_batch.AllocateQuad(b);
    spare.vertices[0].x = 99.0f;
    EXPECT_EQ(&spare, &m_batch.GetSpareQuad());
    EXPECT_EQ(m_batch.GetQuadCount(), 4);
    EXPECT_EQ(m_batch.GetCommands().size(), 1u);
    EXPECT_EQ(m_batch.GetCurrentTextureId(), 1u);
    EXPECT_TRUE(m_device.GetDraws().empty());

    // The second quad without room. The drop count grows for AllocateQuad and AddTexture alike,
    // hence 2.
    m_batch.AddTexture(b, fpVector2(0.0f, 0.0f));
    EXPECT_EQ(m_batch.GetDroppedQuads(), 2);
    m_batch.Begin(1, fpMatrix4::Identity());
    EXPECT_EQ(m_batch.GetDroppedQuads(), 2) << "a new Begin draws what is pending and keeps counting";
    EXPECT_EQ(m_batch.End(), 2) << "End hands over the quads lost to the spare";
    EXPECT_EQ(m_batch.GetDroppedQuads(), 0);
    // The single draw holds the four stored quads, 4 x 4 = 16 vertices. It was made by the second
    // Begin, so End had nothing left to draw.
    ASSERT_EQ(m_device.GetDraws().size(), 1u);
    EXPECT_EQ(m_device.GetDraws()[0].command.vertexCount, 16) << "the spare quad is never drawn";
}

TEST_F(QuadBatchTest, WriteQuadTakesTheCornersAndUvRectangleInOrder)
{
    CommonQuad quad;
    // The first rectangle is u, v, width, height, so its far edges are 0.1 + 0.3 = 0.4 and 0.2 +
    // 0.4 = 0.6. The two vectors are opposite corners, not a position and a size. No colour is
    // passed, and the vertices come out white.
    WriteQuad(quad, fpRect(0.1f, 0.2f, 0.3f, 0.4f), fpVector2(1.0f, 2.0f), fpVector2(3.0f, 4.0f), 7.0f);
    ExpectVertex(quad.vertices[0], 1.0f, 2.0f, 0.1f, 0.2f);
    ExpectVertex(quad.vertices[1], 1.0f, 4.0f, 0.1f, 0.6f);
    ExpectVertex(quad.vertices[2], 3.0f, 2.0f, 0.4f, 0.2f);
    ExpectVertex(quad.vertices[3], 3.0f, 4.0f, 0.4f, 0.6f);
    for (const auto& v : quad.vertices) {
        EXPECT_EQ(v.z, 7.0f);
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
    }
}

TEST_F(QuadBatchTest, TheRecordFormPlacesThePivotAndFlipsOrSnapsByItsFlags)
{
    Screen::SetScreens({Screen(iVector2(100, 50))});
    Screen::SetVirtualResolution(0, fpVector2(200.0f, 100.0f), 1, 1.0f); // 2 units per pixel
    const Texture texture = MakeTexture(3, fpRect(128.0f, 0.0f, 64.0f, 32.0f));
    struct Case
    {
        int32_t flags;
        float x0;
        float u0, u1, v0, v1;
    };
    // The left edge is 14.3 - 4 = 10.3, the translation less the pivot. The region starts at texel
    // 128 and the source is 32 x 16, so u runs from 128 / 256 = 0.5 to 160 / 256 = 0.625 and v
    // from 0 to 16 / 128 = 0.125. Flips swap the ends of one axis and leave the position alone;
    // snapping moves 10.3 to 10, which is 5 whole pixels of 2 units.
    const Case cases[] = {
        {0, 10.3f, 0.5f, 0.625f, 0.0f, 0.125f},
        {kQuadFlipU, 10.3f, 0.625f, 0.5f, 0.0f, 0.125f},
        {kQuadFlipV, 10.3f, 0.5f, 0.625f, 0.125f, 0.0f},
        {kQuadSnapToPixel, 10.0f, 0.5f, 0.625f, 0.0f, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Empties the batch so that the quad of this case is again number 0.
        m_batch.Reset();
        AffineTransform transform;
        transform.translation = fpVector3(14.3f, 8.0f, 2.0f);
        m_batch.AddQuad(transform, fpRect(0.0f, 0.0f, 32.0f, 16.0f), fpVector2(4.0f, 2.0f), texture, 0xFFu,
                        c.flags);
        ASSERT_EQ(m_batch.GetQuadCount(), 1);
        const auto& v = m_batch.GetQuad(0).vertices;
        EXPECT_NEAR(v[0].x, c.x0, 1e-4f);
        EXPECT_FLOAT_EQ(v[0].y, 6.0f);
        // The width is still 32 when the left edge has been snapped, so the quad is moved and not
        // stretched.
        EXPECT_NEAR(v[3].x, c.x0 + 32.0f, 1e-4f);
        EXPECT_FLOAT_EQ(v[3].y, 22.0f);
        EXPECT_FLOAT_EQ(v[0].u, c.u0);
        EXPECT_FLOAT_EQ(v[3].u, c.u1);
        EXPECT_FLOAT_EQ(v[0].v, c.v0);
        EXPECT_FLOAT_EQ(v[3].v, c.v1);
        EXPECT_EQ(v[0].z, 2.0f);
    }
    // The screens are set through static calls and would otherwise stay in place for later tests.
    Screen::SetScreens({});
}

TEST_F(QuadBatchTest, NonFinitePositionsDrawNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Texture texture = MakeTexture(1);
    // A NaN or infinity is put into a different argument of each call, since every way of adding a
    // quad has to reject it by itself.
    m_batch.AddTexture(texture, fpVector2(nan, 0.0f));
    m_batch.AddTexture(texture, fpRect(0.0f, 0.0f, 4.0f, 4.0f), fpVector2(), 0u, fpVector2(),
                       fpVector2(inf, 1.0f), 0.0f, 0.0f);
    m_batch.AddTextureRect(texture, fpRect(0.0f, 0.0f, 4.0f, 4.0f), fpRect(), 0u, nan);
    m_batch.DrawTexture(texture, fpVector2(), fpVector2(1.0f, 1.0f), fpVector2(1.0f, 1.0f), nan, 0u);
    AffineTransform transform;
    transform.linear[0] = inf;
    m_batch.AddQuad(transform, fpRect(0.0f, 0.0f, 4.0f, 4.0f), fpVector2(), texture, 0u, 0);
    EXPECT_EQ(m_batch.GetQuadCount(), 0);
    // No run may be left behind either: the values are refused without the texture having opened
    // one.
    EXPECT_TRUE(m_batch.GetCommands().empty());
}

TEST_F(QuadBatchTest, EndHandsTheBlendModeEffectAndCameraToTheDevice)
{
    Camera camera = Camera::CreateOrtho(MakeTranslation(5.0f, 0.0f, 0.0f), fpRect(0.0f, 0.0f, 100.0f, 50.0f),
                                        true, -1.0f, 1.0f);
    m_batch.SetCamera(camera);
    m_batch.Begin(kBlendAdditive, MakeScale(2.0f, 2.0f, 1.0f));
    m_batch.AddTexture(MakeTexture(4), fpVector2(0.0f, 0.0f));
    m_batch.End();
    ASSERT_EQ(m_device.GetDraws().size(), 1u);
    const DrawCommand& command = m_device.GetDraws()[0].command;
    EXPECT_EQ(command.program, ShaderProgramType::Quad);
    EXPECT_EQ(command.blendMode, kBlendAdditive);
    // The matrix given to Begin comes first, then the camera's modelView, then its projection. The
    // order matters because matrix products do not commute. Exact comparison works as the expected
    // values come from the same multiplications.
    const fpMatrix4 model = MultiplyMatrix4(MakeScale(2.0f, 2.0f, 1.0f), camera.modelView);
    EXPECT_EQ(command.uniforms.model, model);
    EXPECT_EQ(command.uniforms.mvp, MultiplyMatrix4(model, camera.projection));
}

} // namespace
} // namespace vek
