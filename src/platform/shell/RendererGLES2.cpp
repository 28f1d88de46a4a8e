/*
 * Wraps an SDL window's GL ES 2.0 context and draws frames through a delegate. The attributes must
 * be requested before the window exists; the constructor then makes the context current and notes
 * which framebuffer belongs to the window. Render uses the backing size that ResizeFromLayer last
 * stored, which is 0 by 0 until its first call.
 */
#include "platform/shell/RendererGLES2.h"

#include "engine/foundation/settings/LogHandler.h"
#include "platform/shell/GLDriverLifetime.h"
#include "platform/shell/PlatformError.h"

#include <GLES2/gl2.h>

#include <boost/format.hpp>

#include <string>
#include <string_view>
#include <utility>

namespace vek {

void RendererGLES2::RequestContextAttributes()
{
    // SDL reads these when it creates the window and the context, so a later change does not
    // affect existing ones. The sizes are minimums.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

RendererGLES2::RendererGLES2(SDL_Window* window) : m_window(window)
{
    m_context = SDL_GL_CreateContext(window);
    if (m_context == nullptr)
        throw PlatformError(std::string("No OpenGL ES 2.0 context could be created: ") + SDL_GetError());
    if (SDL_GL_MakeCurrent(window, m_context) != 0) {
        // The message is copied before the context is deleted, because a later SDL call may
        // replace it. The deletion is done here since a constructor that throws never reaches the
        // destructor.
        const std::string reason = SDL_GetError();
        SDL_GL_DeleteContext(m_context);
        throw PlatformError("The OpenGL ES 2.0 context could not be made current: " + reason);
    }
    KeepGLDriverLoaded();
    // The window's own framebuffer; SDL binds it with the context.
    GLint framebuffer = 0;
    // The name is asked for and not taken to be 0, because some platforms give the window a
    // framebuffer object of its own.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    m_defaultFramebuffer = static_cast<uint32_t>(framebuffer);
    const char* driver = SDL_GetCurrentVideoDriver();
    m_finishBeforeSwap = driver != nullptr && std::string_view(driver) == "offscreen";
    LogHandler::Log(LogChannel::kScreen, LogHandler::kInfo,
                    std::string("GL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

RendererGLES2::~RendererGLES2()
{
    // Only this renderer's own context is detached; another one that is current stays so.
    if (SDL_GL_GetCurrentContext() == m_context)
        SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
}

bool RendererGLES2::ResizeFromLayer()
{
    SDL_GL_GetDrawableSize(m_window, &m_backingWidth, &m_backingHeight);
    LogHandler::Log(LogChannel::kScreen, LogHandler::kInfo,
                    (boost::format("Surface size: %1%x%2%") % m_backingWidth % m_backingHeight).str());
    // The status check applies to whatever is bound, so the window's framebuffer is bound first.
    glBindFramebuffer(GL_FRAMEBUFFER, m_defaultFramebuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    LogHandler::Log(LogChannel::kScreen, LogHandler::kError,
                    (boost::format("Failed to make complete framebuffer object %1$x") % status).str());
    return false;
}

void RendererGLES2::Render()
{
    if (SDL_GL_MakeCurrent(m_window, m_context) != 0)
        LogHandler::Log(LogChannel::kScreen, LogHandler::kError,
                        std::string("The GL context could not be made current: ") + SDL_GetError());
    if (m_drawDelegate)
        m_drawDelegate->PreDraw();
    // The delegate's pre-draw may have left another framebuffer bound, so target and viewport are
    // set again before the clear.
    glBindFramebuffer(GL_FRAMEBUFFER, m_defaultFramebuffer);
    glViewport(0, 0, m_backingWidth, m_backingHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_drawDelegate)
        m_drawDelegate->Draw();
    // The capture has to run before the swap, after which the back buffer's contents are
    // undefined.
    if (m_capture)
        m_capture(GetBackingSize());
    if (m_finishBeforeSwap)
        glFinish();
    SDL_GL_SwapWindow(m_window);
}

void RendererGLES2::SetDrawDelegate(IDrawDelegate* delegate)
{
    m_drawDelegate = delegate;
    // The framebuffer's name was read in the constructor, so a delegate set at any time gets a
    // valid one.
    if (delegate)
        delegate->RegisterDefaultFramebuffer(m_defaultFramebuffer);
}

bool RendererGLES2::SetVSync(bool on)
{
    // The interval counts display refreshes per swap: 1 waits for the next one, 0 does not wait.
    // It applies to the current context.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0)
        return true;
    LogHandler::Log(LogChannel::kScreen, LogHandler::kWarning,
                    std::string("The swap interval could not be set: ") + SDL_GetError());
    return false;
}

} // namespace vek
