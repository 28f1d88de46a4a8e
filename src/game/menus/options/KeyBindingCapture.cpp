/*
 * Turns a row's request into changes of the controls context. A set request passes through
 * OnKeyBindingRequest, which opens the message and stores the request, then OnInputPressed, which
 * filters the press, then ApplyKeyBinding, which refuses it or rewrites the action's list; a clear
 * request changes the context at once. The message and the request have separate lives: the first
 * press uses up the request, while the message stays until UpdateMessage finds it closed. Until
 * then the owner has to keep passing input, updates and drawing to it.
 */
#include "game/menus/options/KeyBindingCapture.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/input/IInputHandler.h"
#include "engine/runtime/input/InputContext.h"
#include "engine/runtime/input/InputDevice.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/System.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/menus/options/OptionsKeyBinding.h"
#include "game/menus/popups/MenuMessage.h"

#include <boost/format.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace vek {
namespace {

// Inputs bound to these end a capture instead of being bound, so the menus can always be left.
constexpr const char* kCaptureEnders[] = {"cancel_or_pause", "menu_pause"};
// Its first input is the pointer itself, which no action may take.
constexpr const char* kPointerAction = "mouse_left";

bool IsGamepadInput(const std::string& input)
{
    return input.starts_with("Gamepad.");
}

// Compares codes instead of names, so two names that stand for the same input count as equal.
bool IsBoundTo(const InputContext& controls, const std::string& action, ButtonEnum code)
{
    std::vector<std::string> bindings;
    controls.GetBindings(action, bindings);
    return std::any_of(bindings.begin(), bindings.end(),
                       [code](const std::string& input) { return InputKeyFromName(input) == code; });
}

bool IsFirstBindingOf(const InputContext& controls, const std::string& action, ButtonEnum code)
{
    std::vector<std::string> bindings;
    controls.GetBindings(action, bindings);
    return !bindings.empty() && InputKeyFromName(bindings.front()) == code;
}

} // namespace

KeyBindingCapture::KeyBindingCapture(MenuComponents* context)
    : m_context(context), m_inputDevice(System::GetInputDevice())
{
    // The other methods use m_context without testing it, so a null one has to stop here.
    VEK_CHECK(context != nullptr, "A key-binding capture needs a menu context");
}

KeyBindingCapture::~KeyBindingCapture() = default;

void KeyBindingCapture::ListenToInputHandler()
{
    // The handler captures this, so the connection is kept as a member and must not outlive the
    // object.
    if (m_context->inputHandler != nullptr)
        m_pressedConnection = m_context->inputHandler->GetButtonEvent().Connect(
            [this](ButtonEnum code) { OnInputPressed(code); });
}

std::shared_ptr<InputContext> KeyBindingCapture::GetControls() const
{
    if (m_context->inputHandler == nullptr)
        return nullptr;
    return m_context->inputHandler->GetContext(kContextName);
}

void KeyBindingCapture::OnKeyBindingRequest(int32_t slot, const std::string& action, const std::string& shown)
{
    const bool gamepad = IsGamepadDevice(m_inputDevice);
    if (slot == OptionsKeyBinding::kSetFirst || slot == OptionsKeyBinding::kSetSecond) {
        m_message = std::make_shared<MenuMessage>(
            m_context,
            LocalizationHandler::LineOrKey(gamepad ? "popup_press_input_title_gamepad"
                                                   : "popup_press_input_title_keyboard"),
            LocalizationHandler::LineOrKey(gamepad ? "popup_press_input_text_gamepad"
                                                   : "popup_press_input_text_keyboard"));
        // Replaces a request left over from a message that closed without a press.
        SetPendingKeyRequest(std::make_unique<KeyBindingRequest>(KeyBindingRequest{slot, action, shown, {}}));
        return;
    }
    if (slot != OptionsKeyBinding::kClearFirst && slot != OptionsKeyBinding::kClearSecond)
        return;
    const std::shared_ptr<InputContext> controls = GetControls();
    // The shown input must be of the current device's kind: with a keyboard in use, a clear of a
    // "Gamepad." input changes nothing and makes no sound.
    if (!controls || shown.empty() || IsGamepadInput(shown) != gamepad)
        return;
    controls->RemoveBinding(action, shown);
    OnBindingsChanged();
    PlayCue(m_context->clickSound);
}

void KeyBindingCapture::OnInputPressed(ButtonEnum code)
{
    // Both are needed. Without a message this is an ordinary press outside a capture; without a
    // request the capture has already had its press and the message is merely finishing.
    if (!m_message || !m_request)
        return;
    m_message->Close();
    const std::string_view name = InputKeyFromId(code);
    if (name.empty()) {
        // Nothing could bind it, and the message is gone: end the capture as the player hears it.
        SetPendingKeyRequest(nullptr);
        PlayCue(m_context->cancelSound);
        return;
    }
    // Pressing the input the slot already shows leaves the bindings alone and ends the capture
    // without a sound.
    if (!m_request->shown.empty() && InputKeyFromName(m_request->shown) == code) {
        SetPendingKeyRequest(nullptr);
        return;
    }
    m_request->newInput = name;
    const std::shared_ptr<InputContext> controls = GetControls();
    // This test comes before ApplyKeyBinding, so an input that cancels or pauses the menus never
    // reaches the rewrite. Without a context the test is skipped and ApplyKeyBinding drops the
    // request itself.
    if (controls && std::any_of(std::begin(kCaptureEnders), std::end(kCaptureEnders),
                                [&](const char* action) { return IsBoundTo(*controls, action, code); })) {
        SetPendingKeyRequest(nullptr);
        PlayCue(m_context->cancelSound);
        return;
    }
    ApplyKeyBinding();
}

void KeyBindingCapture::ApplyKeyBinding()
{
    // Taken out of the member first, so every return below leaves no request pending.
    const std::unique_ptr<KeyBindingRequest> request = std::move(m_request);
    const std::shared_ptr<InputContext> controls = GetControls();
    const ButtonEnum code = request ? InputKeyFromName(request->newInput) : kButtonNone;
    // A missing request gives kButtonNone above, so past this line the request is known to exist.
    if (!controls || code == kButtonNone)
        return;
    const bool newGamepad = IsGamepadInput(request->newInput);
    // Tested before the device kind, so the pointer's own input gets its own message even while a
    // gamepad is in use. An input bound to the pointer action in a later place is not refused
    // here.
    if (IsFirstBindingOf(*controls, kPointerAction, code)) {
        ShowPopupOk(LocalizationHandler::LineOrKey("popup_error_mouse_left_title"),
                    LocalizationHandler::LineOrKey("popup_error_mouse_left_text"), -1.0f);
        return;
    }
    // The new input has to match both the device in use and the input it replaces. A keyboard key
    // pressed while the gamepad is the current device is refused, and so is one meant for a slot
    // that showed a gamepad input.
    if (newGamepad != IsGamepadDevice(m_inputDevice) ||
        (!request->shown.empty() && newGamepad != IsGamepadInput(request->shown))) {
        ShowPopupOk(LocalizationHandler::LineOrKey("popup_wrong_input_type_title"),
                    LocalizationHandler::LineOrKey("popup_wrong_input_type_text"), -1.0f);
        return;
    }
    RewriteBindings(*controls, *request);
    PlayCue(m_context->clickSound);
    OnBindingsChanged();
}

// Clears the action's inputs of one kind, then adds at most two back in slot order. With keyboard
// inputs A and B, setting the first slot from A to C keeps B and adds C, B; setting the second
// from B to C keeps A and adds A, C. A third input of that kind is lost.
void KeyBindingCapture::RewriteBindings(InputContext& controls, const KeyBindingRequest& request)
{
    // A copy: the walk removes from the action's own list.
    std::vector<std::string> bindings;
    controls.GetBindings(request.action, bindings);
    const bool gamepad = IsGamepadInput(request.newInput);
    const ButtonEnum pressed = InputKeyFromName(request.newInput);
    const ButtonEnum shown = request.shown.empty() ? kButtonNone : InputKeyFromName(request.shown);
    std::string kept;
    for (const std::string& input : bindings) {
        // Inputs of the other kind stay bound, so a new key does not cost the action its gamepad
        // input.
        if (IsGamepadInput(input) != gamepad)
            continue;
        controls.RemoveBinding(request.action, input);
        const ButtonEnum code = InputKeyFromName(input);
        // Leaving out the pressed code prevents a duplicate: with A and B bound, pressing B for
        // the first slot leaves B alone.
        if (kept.empty() && code != shown && code != pressed)
            kept = input;
    }
    const bool second = request.slot == OptionsKeyBinding::kSetSecond;
    if (second && !kept.empty())
        controls.AddBinding(request.action, kept);
    controls.AddBinding(request.action, request.newInput);
    if (!second && !kept.empty())
        controls.AddBinding(request.action, kept);
}

void KeyBindingCapture::SetPendingKeyRequest(std::unique_ptr<KeyBindingRequest> request)
{
    m_request = std::move(request);
}

void KeyBindingCapture::ResetControls()
{
    if (const std::shared_ptr<InputContext> controls = GetControls())
        controls->ResetToDefaults();
    OnBindingsChanged();
}

void KeyBindingCapture::OnBindingsChanged()
{
    // Set before the event goes out, so a listener that asks HaveControlsChanged already gets
    // true.
    m_controlsChanged = true;
    if (SystemEvents* events = SystemEvents::Instance())
        events->GetChannel(SystemEvents::kControlBindingsChanged).Emit();
}

void KeyBindingCapture::PlayCue(const std::string& cue) const
{
    if (m_context->soundPlayer != nullptr && !cue.empty())
        m_context->soundPlayer->Play(cue, 0, fpVector3(), 1.0f, 1.0f);
}

bool KeyBindingCapture::HandleMessageInput(UserInput& input)
{
    if (!m_message)
        return false;
    m_message->HandleInput(input);
    // The message reads the event first; emptying it afterwards leaves nothing for the menu behind
    // to react to.
    input.ConsumeAll();
    return true;
}

bool KeyBindingCapture::UpdateMessage(const UpdateInfo& info)
{
    if (!m_message)
        return false;
    m_message->Update(info);
    // OnInputPressed just closes the message and leaves it in place, so this is where it is
    // released and the menu gets its turn again.
    if (!m_message->closed)
        return true;
    m_message.reset();
    return false;
}

bool KeyBindingCapture::DrawMessage(DrawContext& context)
{
    if (!m_message)
        return false;
    m_message->Draw(context);
    return true;
}

bool KeyBindingCapture::SaveControls()
{
    const std::shared_ptr<InputContext> controls = GetControls();
    // The flag stays set after a successful write, so a later call writes the file again.
    if (!m_controlsChanged || !controls)
        return false;
    if (controls->Save(false))
        return true;
    LogHandler::Log(
        LogChannel::kInput, LogHandler::kWarning,
        (boost::format("Input context '%1%': the changed key bindings were not saved and hold only "
                       "until the program ends") %
         controls->GetName())
            .str());
    return false;
}

} // namespace vek
