#pragma once

#include "engine/foundation/math/iVector2.h"

#include <SDL2/SDL.h>

#include <functional>

namespace vek {

class IDrawDelegate;
class RendererGLES2;

// Receives the frame tick; not owned.
class ITickDelegate
{
public:
    virtual ~ITickDelegate() = default;
    // dt: seconds since the previous frame, 0 for the first.
    virtual void Tick(float dt) = 0;
};

// The window's view and its frame loop: each frame ticks the tick delegate with the time since the
// previous frame, then renders. With vsync the swap paces the loop; without it the view waits for the next
// 1/60 s step (times the frame interval). Main thread only.
class GLView
{
public:
    // Seconds on a clock that only goes forward.
    using Clock = std::function<double()>;

    // The performance counter's clock.
    static double RealClock();

    // The window and the renderer must outlive the view.
    GLView(SDL_Window* window, RendererGLES2& renderer, Clock clock = &RealClock);

    // Seconds since the previous call, 0 on the first.
    float CalculateDeltaTime();
    // One frame: the tick delegate's tick, then the renderer's render.
    void DrawView();
    // Sleeps until the next frame is due, unless vsync paces the loop or pacing is off.
    void WaitForNextFrame();

    // Starting a running loop or stopping a stopped one does nothing. The frame time is not reset, so the
    // first frame after a restart measures the whole pause.
    void StartAnimation() { m_animating = true; }
    void StopAnimation() { m_animating = false; }
    bool IsAnimating() const { return m_animating; }
    // Display refreshes per frame; values below 1 are ignored.
    void SetAnimationFrameInterval(int interval);
    int GetAnimationFrameInterval() const { return m_animationFrameInterval; }
    // On: the swap waits for the display. Off: the 1/60 s timer. Pacing off: frames follow at once (runs of a
    // fixed number of frames).
    void SetVSync(bool on) { m_vsync = on; }
    bool IsVSync() const { return m_vsync; }
    void SetPacing(bool on) { m_pacing = on; }

    void SetTickDelegate(ITickDelegate* delegate) { m_tickDelegate = delegate; }
    void SetDrawDelegate(IDrawDelegate* delegate);

    iVector2 GetSizeInPixels() const;
    iVector2 GetSizeInPoints() const;
    // After a size change: the renderer reads the new drawable size.
    void LayoutSubviews();

private:
    SDL_Window* m_window;
    RendererGLES2& m_renderer;
    Clock m_clock;
    ITickDelegate* m_tickDelegate = nullptr;
    bool m_animating = false;
    int m_animationFrameInterval = 1;
    // Later than any reading, so the first frame measures 0.
    double m_lastTime;
    bool m_vsync = false;
    bool m_pacing = true;
    double m_nextFrameDue = 0.0;
};

} // namespace vek
