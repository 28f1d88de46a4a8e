/*
 * Draws four small quads through the light overlay batch and reads back where they landed and how
 * bright they are. The slot selects an offset that moves a quad, and the environment selects a row
 * of a lookup texture that scales its colour. Both are batch state set before a quad is added, and
 * the four quads go into one Begin and End pair, so the test also shows that each keeps its own
 * values.
 */
#include "GLTestContext.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/batches/LightOverlayBatch.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/textures/DynamicTexture.h"
#include "engine/graphics/view/Screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {
namespace {

using test::GLTestContext;
using test::PixelNear;

// The vector must hold size.x * size.y * 4 bytes, since only its pointer is handed on. Linear
// filtering is off so that neighbouring table rows do not mix.
Texture Solid(const iVector2& size, const std::vector<uint8_t>& pixels)
{
    TextureDescription description;
    description.size = size;
    description.linear = false;
    return DynamicTexture::Create(description, pixels.data());
}

// Row 0 of the environment table is white with no light factor; row 5 halves the colour.
Texture EnvironmentTable()
{
    std::vector<uint8_t> pixels(256 * 64 * 4, 0);
    for (int x = 0; x < 256; ++x) {
        for (int c = 0; c < 3; ++c) {
            // Four bytes per texel, 256 texels per row. The loop stops at c = 2, so the fourth
            // byte keeps the 0 it was filled with.
            pixels[(0 * 256 + x) * 4 + c] = 255;
            pixels[(5 * 256 + x) * 4 + c] = 128;
        }
    }
    return Solid(iVector2(256, 64), pixels);
}

TEST(LightOverlayGL, TheSlotOffsetMovesQuadsAndTheEnvironmentRowScalesTheirColour)
{
    Screen::SetScreens({Screen(iVector2(GLTestContext::kWindowSize, GLTestContext::kWindowSize))});
    BindDefaultFramebuffer(Screen::Get(0));
    ClearFramebuffer(nullptr, true, ColorBlack(), false);
    const Texture white = Solid(iVector2(1, 1), {255, 255, 255, 255});
    const Texture dark = Solid(iVector2(1, 1), {0, 0, 0, 255});
    const Texture table = EnvironmentTable();

    LightOverlayBatch batch(16);
    batch.SetCamera(Camera::CreateOrthoForScreen(fpMatrix4::Identity(), Screen::Get(0), true, -1.0f, 1.0f));
    batch.SetOverlayTexture(dark);
    batch.SetLightSettingLut(table);
    std::array<float, 4 * kLightOverlaySlots> offsets{};
    // Each slot owns four floats and the first is its x offset: index 4 belongs to slot 1 and
    // index 28 to slot 7. The other slots stay at zero.
    offsets[4] = 32.0f;
    offsets[28] = 32.0f;
    batch.SetOffsets(offsets);
    batch.Begin(kBlendOpaque, fpMatrix4::Identity());
    struct Placement
    {
        uint8_t slot;
        uint8_t environment;
        float y;
    };
    for (const Placement& p :
         {Placement{0, 0, 0.0f}, Placement{1, 0, 16.0f}, Placement{0, 5, 32.0f}, Placement{7, 0, 48.0f}}) {
        batch.SetSlot(p.slot);
        batch.SetEnvironment(p.environment);
        AffineTransform eightTimes;
        // The unit quad grows to 8 x 8 pixels, so probes 4 pixels in from its corner hit the
        // middle, away from edge rounding.
        eightTimes.linear = {8, 0, 0, 0, 8, 0, 0, 0, 1};
        eightTimes.translation = fpVector3(0.0f, p.y, 0.0f);
        batch.AddQuad(eightTimes, fpRect(0.0f, 0.0f, 1.0f, 1.0f), fpVector2(), white, ColorWhite(), 0);
    }
    batch.End();
    const RgbaImage frame = CaptureFrame(iVector2(GLTestContext::kWindowSize, GLTestContext::kWindowSize));
    const uint8_t white8[4] = {255, 255, 255, 255};
    const uint8_t black[4] = {0, 0, 0, 255};
    const uint8_t half[4] = {128, 128, 128, 255};
    EXPECT_TRUE(PixelNear(frame, 4, 4, white8)) << "environment 0 leaves the colour";
    // The quad spans x 0 to 8 before the offset and 32 to 40 after it; the next probe checks that
    // its old place is empty.
    EXPECT_TRUE(PixelNear(frame, 36, 20, white8)) << "slot 1 is moved by its offset";
    EXPECT_TRUE(PixelNear(frame, 4, 20, black));
    // White times 128 / 255 gives 128.
    EXPECT_TRUE(PixelNear(frame, 4, 36, half)) << "environment 5's ambient";
    EXPECT_TRUE(PixelNear(frame, 36, 52, white8)) << "the eighth slot has its own offset";
    EXPECT_TRUE(PixelNear(frame, 4, 52, black));
    Screen::SetScreens({});
}

} // namespace
} // namespace vek
