#pragma once

#include "engine/foundation/math/iVector2.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>

namespace vek {

// Receives the renderer's frame calls; not owned.
class IDrawDelegate
{
public:
    virtual ~IDrawDelegate() = default;
    virtual void PreDraw() = 0;
    virtual void Draw() = 0;
    // The GL name of the framebuffer the window shows.
    virtual void RegisterDefaultFramebuffer(uint32_t framebuffer) = 0;
};

// The window's OpenGL ES 2.0 context and its framebuffer (RGBA8, no depth, stencil or multisampling,
// double-buffered), and one frame: make current, pre-draw, bind, viewport, clear to opaque black, draw,
// present. Under SDL's offscreen driver the present is a pbuffer swap that does not even flush, so each
// frame is finished first: otherwise the software rasterizer queues every frame's draws. Main thread only.
class RendererGLES2
{
public:
    // Asks SDL for that context; call before the window is created.
    static void RequestContextAttributes();

    // Creates the context on the window and makes it current; throws PlatformError when either fails.
    explicit RendererGLES2(SDL_Window* window);
    RendererGLES2(const RendererGLES2&) = delete;
    RendererGLES2& operator=(const RendererGLES2&) = delete;
    ~RendererGLES2();

    // Reads the drawable size into the backing size and checks the framebuffer; false, logged, when it is
    // not complete. Rendering carries on either way.
    bool ResizeFromLayer();
    void Render();
    // A non-null delegate is told the default framebuffer at once.
    void SetDrawDelegate(IDrawDelegate* delegate);
    // Called after the draw and before the present, with the backing size, while the frame can be read.
    void SetFrameCapture(std::function<void(const iVector2& size)> capture)
    {
        m_capture = std::move(capture);
    }
    // Swaps with the display's refresh when on; false when the driver refuses.
    bool SetVSync(bool on);

    iVector2 GetBackingSize() const { return {m_backingWidth, m_backingHeight}; }
    uint32_t GetDefaultFrameBuffer() const { return m_defaultFramebuffer; }

private:
    SDL_Window* m_window;
    SDL_GLContext m_context = nullptr;
    IDrawDelegate* m_drawDelegate = nullptr;
    std::function<void(const iVector2&)> m_capture;
    int32_t m_backingWidth = 0;
    int32_t m_backingHeight = 0;
    uint32_t m_defaultFramebuffer = 0;
    bool m_finishBeforeSwap = false;
};

} // namespace vek
