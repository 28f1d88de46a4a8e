/*
 * Checks that the light pass hands the window back as the draw target, with later drawing the
 * right way up. A pass is run, two coloured halves are drawn without binding any target first, and
 * the window is read back. Halves that went elsewhere or came out flipped therefore fail the
 * probes.
 */
#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/device/Framebuffer.h"

#include "LitFrameFixture.h"

namespace vek {
namespace {

using test::GLTestContext;
using test::PixelNear;

constexpr int kSize = GLTestContext::kWindowSize;
constexpr uint8_t kRed[4] = {255, 0, 0, 255};
constexpr uint8_t kBlue[4] = {0, 0, 255, 255};

class LightPassBindingGLTest : public test::LitFrameFixture
{
protected:
    LightPassBindingGLTest() : LitFrameFixture(kSize, kSize) {}
    void SetUp() override
    {
        LitFrameFixture::SetUp();
        RecreateVisualizer();
        // The window starts black, so if the first pass left another target bound, neither colour
        // would be found at the probes.
        BindDefaultFramebuffer(Screen::Get(0));
        ClearFramebuffer(nullptr, true, ColorBlack(), false);
    }

    // The light pass as the frame runs it: before any screen, or for one.
    void RunLightPass(int32_t screenIndex)
    {
        DrawContext context;
        context.screenIndex = screenIndex;
        context.quadBatch = &m_quads;
        context.primitiveBatch = &m_primitives;
        visualizer->Render(context);
    }

    // Red over the top half, blue over the bottom, into whatever the pass left bound; then the window.
    RgbaImage DrawHalvesAndReadTheWindow()
    {
        m_primitives.SetOrthoCamera(Screen::Get(0));
        m_primitives.Begin(kBlendOpaque, 0, fpMatrix4::Identity());
        m_primitives.AddFilledRect(fpRect(0.0f, 0.0f, kSize, kSize / 2), PackedColorRed());
        m_primitives.AddFilledRect(fpRect(0.0f, kSize / 2, kSize, kSize / 2), PackedColorBlue());
        m_primitives.End();
        // Bound only now, for the reading. Binding the window before the halves are drawn would
        // hide a wrong target left by the pass.
        BindDefaultFramebuffer(Screen::Get(0));
        return CaptureFrame(iVector2(kSize, kSize));
    }

    QuadBatch m_quads{256};
    PrimitiveBatch m_primitives;
};

TEST_F(LightPassBindingGLTest, AfterThePassTheWindowIsBoundAndTheNextDrawIsUpright)
{
    for (const int32_t screenIndex : {-1, 0}) {
        SCOPED_TRACE(screenIndex);
        RunLightPass(screenIndex);
        const RgbaImage frame = DrawHalvesAndReadTheWindow();
        // Rows 4 and kSize - 5 are mirror images, each four rows from its edge, so a flipped draw
        // swaps red and blue and fails both.
        EXPECT_TRUE(PixelNear(frame, kSize / 2, 4, kRed)) << "the top";
        EXPECT_TRUE(PixelNear(frame, kSize / 2, kSize - 5, kBlue)) << "the bottom";
    }
}

} // namespace
} // namespace vek
