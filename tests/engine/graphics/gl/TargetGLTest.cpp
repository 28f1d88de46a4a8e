/*
 * Checks clipping, render targets and texture repeat by drawing flat colours into a 64 x 64 window
 * and probing single pixels. A fixture gives each test a black frame and two batches whose cameras
 * match the screen, then resets the clip and the screen list. Much of what is tested is
 * orientation: callers count rows from the top while GL counts from the bottom, and the scissor,
 * the target and the capture must agree.
 */
#include "GLTestContext.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/batches/CommonPrimitiveBatch.h"
#include "engine/graphics/textures/DynamicTexture.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RenderTarget.h"
#include "engine/graphics/device/Scissor.h"
#include "engine/graphics/view/Screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {
namespace {

using test::GLTestContext;
using test::PixelNear;

constexpr uint8_t kRed[4] = {255, 0, 0, 255};
constexpr uint8_t kGreen[4] = {0, 255, 0, 255};
constexpr uint8_t kBlue[4] = {0, 0, 255, 255};
constexpr uint8_t kBlack[4] = {0, 0, 0, 255};
constexpr uint8_t kWhite[4] = {255, 255, 255, 255};

// The batches are members, so they are built before SetUp runs and get their cameras there, once
// the screen exists.
class TargetGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The screen comes first because the framebuffer binding and both cameras read it.
        Screen::SetScreens({Screen(iVector2(GLTestContext::kWindowSize, GLTestContext::kWindowSize))});
        BindDefaultFramebuffer(Screen::Get(0));
        ClearFramebuffer(nullptr, true, ColorBlack(), false);
        m_fills.SetOrthoCamera(Screen::Get(0));
        m_quads.GetCamera() =
            Camera::CreateOrthoForScreen(fpMatrix4::Identity(), Screen::Get(0), true, -1.0f, 1.0f);
    }
    void TearDown() override
    {
        // A test may end with a clip still set, as the first one does; left active, it would cut
        // the drawing of later tests.
        ResetScissor();
        Screen::SetScreens({});
    }

    // Each fill has its own Begin and End so that it is drawn under the clip in force at the time
    // of the call.
    void Fill(const fpRect& rect, uint32_t color)
    {
        m_fills.Begin(kBlendOpaque, 0, fpMatrix4::Identity());
        m_fills.AddFilledRect(rect, color);
        m_fills.End();
    }
    RgbaImage Frame() const
    {
        return CaptureFrame(iVector2(GLTestContext::kWindowSize, GLTestContext::kWindowSize));
    }

    CommonPrimitiveBatch m_fills{64};
    QuadBatch m_quads{16};
};

TEST_F(TargetGLTest, TheScissorCountsRowsFromTheTopOfTheScreen)
{
    // Sixteen rows from the top are GL rows 48 to 63. Without the conversion the white area would
    // sit at the bottom and the probe at 5,5 would be black.
    SetScissorRect(fpRect(0.0f, 0.0f, 32.0f, 16.0f), Screen::Get(0));
    Fill(fpRect(0.0f, 0.0f, 64.0f, 64.0f), ColorWhite());
    const RgbaImage frame = Frame();
    EXPECT_TRUE(PixelNear(frame, 5, 5, kWhite));
    EXPECT_TRUE(PixelNear(frame, 5, 40, kBlack));
    EXPECT_TRUE(PixelNear(frame, 40, 5, kBlack));
}

TEST_F(TargetGLTest, ANestedClipDrawsInsideBothAndItsEndRestoresTheOuterOne)
{
    SetScissorRect(fpRect(0.0f, 0.0f, 32.0f, 32.0f), Screen::Get(0));
    // The inner rect reaches 48 but the outer ends at 32, so drawing is limited to 16 to 32 both
    // ways.
    SetScissorRect(fpRect(16.0f, 16.0f, 32.0f, 32.0f), Screen::Get(0));
    Fill(fpRect(0.0f, 0.0f, 64.0f, 64.0f), PackedColorRed());
    // Ends the inner clip alone. The green fill is 64 high yet must stop at row 32, the outer
    // clip's edge.
    DisableScissor();
    Fill(fpRect(0.0f, 0.0f, 16.0f, 64.0f), PackedColorGreen());
    DisableScissor();
    const RgbaImage frame = Frame();
    EXPECT_TRUE(PixelNear(frame, 20, 20, kRed));
    EXPECT_TRUE(PixelNear(frame, 40, 40, kBlack)) << "outside the outer clip";
    EXPECT_TRUE(PixelNear(frame, 20, 10, kBlack)) << "outside the inner clip";
    EXPECT_TRUE(PixelNear(frame, 8, 8, kGreen));
    EXPECT_TRUE(PixelNear(frame, 8, 40, kBlack)) << "the outer clip again";
}

TEST_F(TargetGLTest, ATargetFilledByAYDownCameraDrawsUprightAndReadsTopRowFirst)
{
    RenderTarget target(iVector2(8, 8), kTextureFormatRgba8, 0, false);
    // The fills and the first capture go to the target until the default framebuffer is bound
    // again.
    RenderTarget::Bind(target, true);
    CommonPrimitiveBatch fills(16);
    fills.SetCamera(Camera::CreateOrtho(fpMatrix4::Identity(), target.GetRect(), true, -1.0f, 1.0f));
    fills.Begin(kBlendOpaque, 0, fpMatrix4::Identity());
    fills.AddFilledRect(fpRect(0.0f, 0.0f, 8.0f, 4.0f), PackedColorRed());
    fills.AddFilledRect(fpRect(0.0f, 4.0f, 8.0f, 4.0f), PackedColorBlue());
    fills.End();
    const RgbaImage inside = CaptureFrame(target.GetSize());
    // Read directly, before the target is used as a texture, so a flip in the capture cannot be
    // hidden by an opposite flip in the drawing.
    EXPECT_TRUE(PixelNear(inside, 2, 0, kRed));
    EXPECT_TRUE(PixelNear(inside, 2, 7, kBlue));

    // Needed before sampling the target: GL leaves the result undefined when a texture is read
    // while it is being drawn to.
    BindDefaultFramebuffer(Screen::Get(0));
    m_quads.Begin(kBlendOpaque, fpMatrix4::Identity());
    m_quads.AddTexture(target.GetTexture(), fpVector2(10.0f, 20.0f));
    m_quads.End();
    const RgbaImage frame = Frame();
    // The target's 8 rows land on screen rows 20 to 27, red in the first four and blue in the
    // rest.
    EXPECT_TRUE(PixelNear(frame, 12, 21, kRed));
    EXPECT_TRUE(PixelNear(frame, 12, 26, kBlue));
}

TEST_F(TargetGLTest, ARepeatingPowerOfTwoTextureTilesPastItsEdge)
{
    // Two rows of two texels: red, green, then green, red.
    const uint8_t checker[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255};
    struct Case
    {
        bool repeat;
        uint8_t atFour[4];
    };
    // Pixel 4 samples texel 2, one past the edge. Repeating wraps it to texel 0, red; clamping
    // holds it at texel 1, green.
    const Case cases[] = {{true, {255, 0, 0, 255}}, {false, {0, 255, 0, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        TextureDescription description;
        description.size = iVector2(2, 2);
        description.linear = false;
        description.repeat = c.repeat;
        const Texture texture = DynamicTexture::Create(description, checker);
        // Eight pixels across for four texels: two pixels per texel, two copies of the texture.
        m_quads.Begin(kBlendOpaque, fpMatrix4::Identity());
        // Both cases cover the same 8 x 8 pixels opaquely, so no clear is needed between them.
        m_quads.AddTextureRect(texture, fpRect(0.0f, 0.0f, 8.0f, 8.0f), fpRect(0.0f, 0.0f, 4.0f, 4.0f),
                               ColorWhite(), 0.0f);
        m_quads.End();
        const RgbaImage frame = Frame();
        EXPECT_TRUE(PixelNear(frame, 0, 0, kRed));
        EXPECT_TRUE(PixelNear(frame, 2, 0, kGreen));
        EXPECT_TRUE(PixelNear(frame, 4, 0, c.atFour));
    }
}

} // namespace
} // namespace vek
