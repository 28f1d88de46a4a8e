#pragma once

#include "engine/runtime/system/GameHooks.h"
#include "platform/input/InputInjector.h"
#include "platform/input/SdlInputRouter.h"
#include "platform/shell/GLView.h"
#include "platform/shell/RendererGLES2.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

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

    // Called each frame where the desktop's input is injected, before the input handler's update; dt in
    // seconds.
    using FrameInput = std::function<void(IInputInjector& input, float dt)>;

    // The view must outlive the handler. quit: what the engine's request to end the program calls.
    // randomSeed: the global generator's seed for a run that must repeat; none: from the clock.
    SystemHandler(GLView& view, const GameHooks& gameHooks, std::function<void()> quit,
                  std::optional<uint32_t> randomSeed = std::nullopt);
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
    // Input of a played-back script, after the desktop's own; empty: none.
    void SetFrameInput(FrameInput input) { m_frameInput = std::move(input); }
    InputHandler& GetInputHandler() { return *m_inputHandler; }

private:
    GLView& m_view;
    bool m_isPhone = false;
    std::shared_ptr<InputHandler> m_inputHandler;
    std::unique_ptr<InputHandlerInjector> m_injector;
    std::unique_ptr<SdlInputRouter> m_router;
    FrameInput m_frameInput;
    float m_frameTime = 0.0f;
};

} // namespace vek
