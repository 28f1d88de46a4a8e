/*
 * Draws one translucent quad over a known background in each listed blend mode and compares a
 * pixel with hand-computed results. A helper makes a fresh target for each draw, so no case sees
 * what an earlier one left behind. The expected bytes come from premultiplied blending arithmetic,
 * with a small tolerance for the driver's rounding.
 */
#include "GLTestContext.h"

#include "engine/graphics/textures/DynamicTexture.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RenderTarget.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using test::PixelNear;

// Draws one quad of premultiplied source colour over a 4 x 4 target cleared to the destination colour.
RgbaImage Blend(int32_t mode, uint32_t source, uint32_t destination)
{
    RenderTarget target(iVector2(4, 4), kTextureFormatRgba8, 0, false);
    ClearFramebuffer(&target, true, destination, false);
    const uint8_t white[4] = {255, 255, 255, 255};
    // A single white texel leaves the vertex colour unchanged, so the quad's output is exactly the
    // source colour.
    const Texture texel = DynamicTexture::Create(kTextureFormatRgba8, iVector2(1, 1), false, 0, white);
    QuadBatch batch(4);
    batch.SetCamera(Camera::CreateOrtho(fpMatrix4::Identity(), target.GetRect(), true, -1.0f, 1.0f));
    batch.Begin(mode, fpMatrix4::Identity());
    batch.AddTexture(texel, fpRect(0.0f, 0.0f, 1.0f, 1.0f), fpVector2(), source, fpVector2(),
                     fpVector2(4.0f, 4.0f), 0.0f, 0.0f);
    batch.End();
    return CaptureFrame(target.GetSize());
}

TEST(BlendModesGL, EachModeCombinesSourceAndDestinationAsItsFactorsSay)
{
    const uint32_t source = 0x80004080u;      // r 128, g 64, b 0, a 128, premultiplied
    const uint32_t destination = 0x40996633u; // r 51, g 102, b 153, a 64
    struct Case
    {
        int32_t mode;
        uint8_t expected[4];
    };
    // Worked for red, 128 over 51: mode 0 replaces, 128; modes 1 and 6 give 128 + 51 x 127 / 255 =
    // 153; modes 2 and 3 add, 179; mode 7 multiplies, 128 x 51 / 255 = 26; mode 10 keeps 51 and
    // takes the larger alpha, 128.
    const Case cases[] = {
        {0, {128, 64, 0, 128}},    {1, {153, 115, 76, 160}},  {6, {153, 115, 76, 160}},
        {2, {179, 166, 153, 192}}, {3, {179, 166, 153, 192}}, {7, {26, 26, 0, 32}},
        {10, {51, 102, 153, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_TRUE(PixelNear(Blend(c.mode, source, destination), 1, 1, c.expected));
    }
    EXPECT_TRUE(GetGraphicsDevice().SupportsBlendMinMax()) << "llvmpipe has GL_EXT_blend_minmax";
    const uint8_t keepsTheLargerAlpha[4] = {51, 102, 153, 64};
    // Source alpha 32 is below the destination's 64, so 64 must stay; the case above had the
    // source alpha winning.
    EXPECT_TRUE(PixelNear(Blend(10, 0x20000000u, destination), 1, 1, keepsTheLargerAlpha));
}

} // namespace
} // namespace vek
