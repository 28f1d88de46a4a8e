/*
 * Checks the frame sequence of GLView against a real GL ES context in a 64x48 window, as well as
 * its resizing and its loop switches. A recorder acts as both tick and draw delegate and logs the
 * calls in order, together with the viewport and a pixel read at the start of the draw. The
 * fixture owns the window and the renderer that each view borrows.
 */
#include "platform/shell/GLView.h"
#include "platform/shell/RendererGLES2.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <boost/format.hpp>

#include <string>
#include <vector>

namespace vek {
namespace {

// Writes down every call a frame makes, with what the framebuffer held when the draw began.
class FrameRecorder : public ITickDelegate, public IDrawDelegate
{
public:
    void Tick(float dt) override { calls.push_back((boost::format("tick %1%") % dt).str()); }
    void PreDraw() override
    {
        calls.push_back("pre-draw");
        // Whatever the pre-draw leaves in the framebuffer, the clear replaces.
        glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
        // Leaves red with alpha 0, so a view that cleared before the pre-draw, or not at all,
        // would make Draw log 255 0 0 0.
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void Draw() override
    {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        unsigned char pixel[4] = {};
        glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        calls.push_back((boost::format("draw in %1%x%2% over %3% %4% %5% %6%") % viewport[2] % viewport[3] %
                         int(pixel[0]) % int(pixel[1]) % int(pixel[2]) % int(pixel[3]))
                            .str());
    }
    void RegisterDefaultFramebuffer(uint32_t framebuffer) override
    {
        calls.push_back((boost::format("framebuffer %1%") % framebuffer).str());
    }

    std::vector<std::string> calls;
};

class GLViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL applies GL attributes when a window is created, so they are requested before
        // SDL_CreateWindow, and the renderer needs the finished window.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        RendererGLES2::RequestContextAttributes();
        m_window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        m_renderer = std::make_unique<RendererGLES2>(m_window);
        ASSERT_TRUE(m_renderer->ResizeFromLayer());
    }
    void TearDown() override
    {
        // The renderer goes before the window it was built on. The window may be null here, as
        // googletest runs TearDown even when SetUp failed.
        m_renderer.reset();
        if (m_window)
            SDL_DestroyWindow(m_window);
        SDL_Quit();
    }

    SDL_Window* m_window = nullptr;
    std::unique_ptr<RendererGLES2> m_renderer;
};

TEST_F(GLViewTest, FrameTicksWithTheTimeSinceThePreviousThenClearsToOpaqueBlackAroundTheDraw)
{
    // One clock reading per frame: the first has no predecessor and ticks 0, then 5.25 - 5.0 =
    // 0.25, 0 and 6.0 - 5.25 = 0.75. These values are exact in binary, so they print without
    // rounding noise.
    std::vector<double> times = {5.0, 5.25, 5.25, 6.0};
    size_t next = 0;
    GLView view(m_window, *m_renderer, [&] { return times[next++]; });
    FrameRecorder recorder;
    view.SetDrawDelegate(&recorder);
    view.SetTickDelegate(&recorder);
    for (size_t frame = 0; frame < times.size(); ++frame)
        view.DrawView();
    const std::string draw = "draw in 64x48 over 0 0 0 255";
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"framebuffer 0", "tick 0", "pre-draw", draw, "tick 0.25", "pre-draw",
                                        draw, "tick 0", "pre-draw", draw, "tick 0.75", "pre-draw", draw}));
}

TEST_F(GLViewTest, ResizeReadsTheNewDrawableSizeAndTheLoopSwitchesAreIdempotent)
{
    GLView view(m_window, *m_renderer);
    SDL_SetWindowSize(m_window, 80, 60);
    view.LayoutSubviews();
    EXPECT_EQ(m_renderer->GetBackingSize(), iVector2(80, 60));
    EXPECT_EQ(view.GetSizeInPixels(), iVector2(80, 60));

    EXPECT_FALSE(view.IsAnimating());
    view.StartAnimation();
    view.StartAnimation();
    EXPECT_TRUE(view.IsAnimating());
    view.StopAnimation();
    view.StopAnimation();
    EXPECT_FALSE(view.IsAnimating());

    // Zero and negative intervals leave the initial 1 in place.
    for (const int ignored : {0, -1})
        view.SetAnimationFrameInterval(ignored);
    EXPECT_EQ(view.GetAnimationFrameInterval(), 1);
    view.SetAnimationFrameInterval(2);
    EXPECT_EQ(view.GetAnimationFrameInterval(), 2);
}

} // namespace
} // namespace vek
