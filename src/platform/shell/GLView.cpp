/*
 * Measures and paces the frames. DrawView takes the tick's time from m_clock, which may be
 * simulated, while WaitForNextFrame always sleeps by the real clock.
 */
#include "platform/shell/GLView.h"

#include "platform/shell/RendererGLES2.h"

#include <limits>
#include <utility>

namespace vek {
namespace {

constexpr double kRefreshInterval = 1.0 / 60.0;

} // namespace

double GLView::RealClock()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

GLView::GLView(SDL_Window* window, RendererGLES2& renderer, Clock clock)
    : m_window(window), m_renderer(renderer), m_clock(std::move(clock)),
      m_lastTime(std::numeric_limits<double>::max())
{
}

float GLView::CalculateDeltaTime()
{
    const double now = m_clock();
    // The first call compares with the largest double and yields 0; so does a clock that stands
    // still or steps back, so dt is never negative.
    const double dt = m_lastTime < now ? now - m_lastTime : 0.0;
    m_lastTime = now;
    return static_cast<float>(dt);
}

void GLView::DrawView()
{
    // Without a delegate the clock is not read, so the next tick covers the gap.
    if (m_tickDelegate)
        m_tickDelegate->Tick(CalculateDeltaTime());
    m_renderer.Render();
}

void GLView::WaitForNextFrame()
{
    if (!m_pacing || m_vsync)
        return;
    // An interval of 2 gives 2/60 s, about 33 ms per frame.
    const double interval = kRefreshInterval * m_animationFrameInterval;
    const double now = RealClock();
    // A late frame starts the steps anew instead of rushing to catch up.
    if (m_nextFrameDue < now - interval)
        m_nextFrameDue = now;
    // The delay is cut to whole milliseconds: 5.9 ms left sleeps 5.
    if (m_nextFrameDue > now)
        SDL_Delay(static_cast<Uint32>((m_nextFrameDue - now) * 1000.0));
    // Counts on from the due time, not from now, so small delays do not add up.
    m_nextFrameDue += interval;
}

void GLView::SetAnimationFrameInterval(int interval)
{
    if (interval >= 1)
        m_animationFrameInterval = interval;
}

void GLView::SetDrawDelegate(IDrawDelegate* delegate)
{
    m_renderer.SetDrawDelegate(delegate);
}

iVector2 GLView::GetSizeInPixels() const
{
    iVector2 size;
    SDL_GL_GetDrawableSize(m_window, &size.x, &size.y);
    return size;
}

iVector2 GLView::GetSizeInPoints() const
{
    iVector2 size;
    SDL_GetWindowSize(m_window, &size.x, &size.y);
    return size;
}

void GLView::LayoutSubviews()
{
    m_renderer.ResizeFromLayer();
}

} // namespace vek
