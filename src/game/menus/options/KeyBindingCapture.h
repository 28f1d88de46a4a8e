#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/runtime/input/InputNames.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vek {

class InputContext;
class MenuMessage;
struct DrawContext;
struct MenuComponents;
struct UpdateInfo;
struct UserInput;

// A slot waiting for its new input: slot 0 the first, 1 the second; the input the slot showed when the
// capture began (empty for an empty slot); the input pressed (empty until then).
struct KeyBindingRequest
{
    int32_t slot = 0;
    std::string action;
    std::string shown;
    std::string newInput;
};

// The capture behind the key-binding rows of an options page: a set request opens a message and waits for
// the next input the input handler reports pressed, which then replaces the slot's input in the "controls"
// context, or is refused with a popup; a clear request removes the slot's input. Changes stay in memory
// until SaveControls writes them to the user's "controls.cfg". The options menu owns one and serves the
// rows' request function with it. Main thread only.
class KeyBindingCapture
{
public:
    static constexpr const char* kContextName = "controls";

    // The context must not be null; its input handler's "controls" context is the one rewritten.
    explicit KeyBindingCapture(MenuComponents* context);
    ~KeyBindingCapture();
    KeyBindingCapture(const KeyBindingCapture&) = delete;
    KeyBindingCapture& operator=(const KeyBindingCapture&) = delete;

    // Hears every press the context's input handler reports from now on; nothing without a handler.
    void ListenToInputHandler();
    // The device kind of the latest input event the menu received, which decides the kind of input a
    // capture takes and a clear removes.
    void SetInputDevice(int32_t device) { m_inputDevice = device; }
    int32_t GetInputDevice() const { return m_inputDevice; }

    // The rows' request function: a set (slot 0 or 1) or a clear (2 or 3) of the action's shown input.
    void OnKeyBindingRequest(int32_t slot, const std::string& action, const std::string& shown);
    // Every input code the input handler reports pressed.
    void OnInputPressed(ButtonEnum code);
    // Rewrites the pending request's action with its new input, or refuses it; the request is dropped.
    void ApplyKeyBinding();
    // Replaces and frees the pending request.
    void SetPendingKeyRequest(std::unique_ptr<KeyBindingRequest> request);
    const KeyBindingRequest* GetPendingKeyRequest() const { return m_request.get(); }

    // While the message is open it takes every input event whole (true), and the menu updates and draws
    // nothing behind it. UpdateMessage destroys it once it has finished and then returns false.
    bool HandleMessageInput(UserInput& input);
    bool UpdateMessage(const UpdateInfo& info);
    bool DrawMessage(DrawContext& context);
    // Null when no capture is shown.
    MenuMessage* GetMessage() const { return m_message.get(); }

    // Puts the "controls" context back to its presets (removing the user's file), as a change of bindings.
    void ResetControls();

    // Set by every change of bindings made here, never cleared.
    bool HaveControlsChanged() const { return m_controlsChanged; }
    // After a change, writes the "controls" context to the user's file; false when nothing changed or the
    // write failed, in which case the bindings stay as they are in memory and the log names the file.
    bool SaveControls();

private:
    std::shared_ptr<InputContext> GetControls() const;
    // The action's inputs of the pressed input's kind are replaced by it and the first of the others.
    void RewriteBindings(InputContext& controls, const KeyBindingRequest& request);
    void OnBindingsChanged();
    void PlayCue(const std::string& cue) const;

    MenuComponents* m_context;
    int32_t m_inputDevice;
    std::shared_ptr<MenuMessage> m_message;
    std::unique_ptr<KeyBindingRequest> m_request;
    bool m_controlsChanged = false;
    ConnectionHandle m_pressedConnection;
};

} // namespace vek
