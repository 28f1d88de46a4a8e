#pragma once

#include "engine/runtime/system/GameHooks.h"
#include "platform/shell/GLView.h"
#include "platform/input/InputInjector.h"
#include "platform/shell/RendererGLES2.h"
#include "platform/input/SdlInputRouter.h"

#include <functional>
#include <memory>

namespace vek {

class InputHandler;

// The platform's driver of the engine: measures the view, sets up the screen table, the input handler
// with the "controls" context and the touch recogniser, initialises the engine, and then serves the view
// as tick and draw delegate: each frame turns touches and the desktop's held inputs into input, updates
// the input handler and ticks the engine, then brackets the engine's pre-draw and draw. Its destruction
// shuts the engine down. One per process; main thread only.
class SystemHandler : public ITickDelegate, public IDrawDelegate
{
public:
    static constexpr float kPhoneTwoFingerDistance = 830.0f;

    // The view must outlive the handler. quit: what the engine's request to end the program calls.
    SystemHandler(GLView& view, const GameHooks& gameHooks, std::function<void()> quit);
    SystemHandler(const SystemHandler&) = delete;
    SystemHandler& operator=(const SystemHandler&) = delete;
    ~SystemHandler() override;

    void Tick(float dt) override;
    void PreDraw() override;
    void Draw() override;
    void RegisterDefaultFramebuffer(uint32_t framebuffer) override;

    // The drawable changed size: the screen table is set up again for it.
    void OnResize();
    SdlInputRouter& GetInput() { return *m_router; }
    InputHandler& GetInputHandler() { return *m_inputHandler; }

private:
    GLView& m_view;
    bool m_isPhone = false;
    std::shared_ptr<InputHandler> m_inputHandler;
    std::unique_ptr<InputHandlerInjector> m_injector;
    std::unique_ptr<SdlInputRouter> m_router;
    float m_frameTime = 0.0f;
};

} // namespace vek
