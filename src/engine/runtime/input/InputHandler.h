#pragma once

#include "engine/runtime/input/IInputHandler.h"
#include "engine/runtime/input/InputNames.h"
#include "engine/runtime/input/UserInput.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

class InputContext;

// Turns the platform's injected button codes and axis values into the frame's UserInput through the
// active input contexts: the top-most active context that binds a code decides its actions. The
// platform injects a frame's input, then calls Update once, which emits the input event. Main thread only.
class InputHandler : public IInputHandler
{
public:
    InputHandler();
    InputHandler(const InputHandler&) = delete;
    InputHandler& operator=(const InputHandler&) = delete;
    ~InputHandler() override;

    void AddContext(const std::shared_ptr<InputContext>& context) override;
    void ActivateContext(const std::string& name) override;
    void DeactivateContext(const std::string& name) override;
    std::shared_ptr<InputContext> GetContext(const std::string& name) const override;
    bool GetInputDisplayName(const std::string& input, std::string& out) const override;
    Event<UserInput&>& GetInputEvent() override { return m_inputEvent; }
    Event<ButtonEnum>& GetButtonEvent() override { return m_buttonEvent; }

    // The per-frame step after the frame's injections; dt in seconds.
    void Update(float dt);

    // A button went down: its actions are down, pressed, repeating and marked as from the pointer.
    void InjectPress(ButtonEnum code);
    // A button went up.
    void InjectRelease(ButtonEnum code);
    // Called every frame for a button the platform tracks; held keeps its actions down.
    void InjectDown(ButtonEnum code, bool held);
    // An axis value, shaped by the top-most active context's curve whose dead zone it reaches. The stick
    // and trigger axes also press and release their direction codes beyond 0.3. False, with the axis
    // read as 0, when no context's dead zone is reached or no context is active.
    bool InjectAxis(AxisEnum axis, float value);
    // A direction code of an analogue axis, resolved in that one context; value in 0..1.
    void InjectKey(ButtonEnum code, bool down, const InputContext& context, float value);

    // The platform sets the device kind here; between frames it holds the last frame's axes and pointer.
    UserInput& GetUserInput() { return m_input; }
    const UserInput& GetUserInput() const { return m_input; }

    // The switch of the debug toggle "input": a text overlay of the active contexts and live actions.
    void SetDebugOverlay(bool on) { m_debugOverlay = on; }

private:
    // The actions of the top-most active context that binds the code, in m_scratch; empty when none does.
    const std::vector<std::string>& Resolve(ButtonEnum code);
    void UpdateAvailability();
    void AdvanceRepeats(float dt);
    void ShowDebugOverlay() const;

    Event<UserInput&> m_inputEvent;
    std::unordered_map<std::string, std::shared_ptr<InputContext>> m_contexts;
    std::vector<std::shared_ptr<InputContext>> m_active; // bottom first
    std::vector<std::string> m_scratch;
    bool m_debugOverlay = false;
    bool m_contextsChanged = false;
    UserInput m_input;
    Event<ButtonEnum> m_buttonEvent;
    // Direction codes of the sticks and triggers beyond the threshold this frame and the previous one, each
    // with the actions it holds: a lower context may have pressed them, and those same actions are the
    // ones released.
    using HeldCodes = std::map<ButtonEnum, std::set<std::string>>;
    HeldCodes m_axisHeldNow;
    HeldCodes m_axisHeldBefore;
};

} // namespace vek
