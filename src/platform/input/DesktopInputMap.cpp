/*
 * Translates SDL's key, mouse and controller codes into the engine's input codes, and its raw axis
 * readings into floats. Keys go through a table built on first use from single names and from runs
 * of consecutive codes. Mouse buttons, axes and controller types go through switches, while
 * controller buttons are an offset from the engine's first gamepad button. Nothing here keeps
 * state about what is pressed.
 */
#include "platform/input/DesktopInputMap.h"

#include "engine/runtime/input/InputDevice.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vek {
namespace {

// The keys whose names do not follow from a run of SDL's codes.
constexpr std::pair<SDL_Scancode, std::string_view> kNamedKeys[] = {
    {SDL_SCANCODE_UP, "Key.Up"},
    {SDL_SCANCODE_DOWN, "Key.Down"},
    {SDL_SCANCODE_LEFT, "Key.Left"},
    {SDL_SCANCODE_RIGHT, "Key.Right"},
    {SDL_SCANCODE_0, "Key.0"},
    {SDL_SCANCODE_BACKSPACE, "Key.Backspace"},
    {SDL_SCANCODE_TAB, "Key.Tab"},
    {SDL_SCANCODE_RETURN, "Key.Return"},
    {SDL_SCANCODE_PAUSE, "Key.Pause"},
    {SDL_SCANCODE_ESCAPE, "Key.Escape"},
    {SDL_SCANCODE_SPACE, "Key.Space"},
    {SDL_SCANCODE_COMMA, "Key.Comma"},
    {SDL_SCANCODE_MINUS, "Key.Minus"},
    {SDL_SCANCODE_PERIOD, "Key.Period"},
    {SDL_SCANCODE_EQUALS, "Key.Equals"},
    {SDL_SCANCODE_SLASH, "Key.Slash"},
    {SDL_SCANCODE_LEFTBRACKET, "Key.LeftBracket"},
    {SDL_SCANCODE_RIGHTBRACKET, "Key.RightBracket"},
    {SDL_SCANCODE_DELETE, "Key.Delete"},
    {SDL_SCANCODE_INSERT, "Key.Insert"},
    {SDL_SCANCODE_HOME, "Key.Home"},
    {SDL_SCANCODE_END, "Key.End"},
    {SDL_SCANCODE_PAGEUP, "Key.PageUp"},
    {SDL_SCANCODE_PAGEDOWN, "Key.PageDown"},
    {SDL_SCANCODE_KP_0, "Key.Numpad0"},
    {SDL_SCANCODE_KP_PERIOD, "Key.NumpadPeriod"},
    {SDL_SCANCODE_KP_DIVIDE, "Key.NumpadDivide"},
    {SDL_SCANCODE_KP_MULTIPLY, "Key.NumpadMultiply"},
    {SDL_SCANCODE_KP_MINUS, "Key.NumpadMinus"},
    {SDL_SCANCODE_KP_PLUS, "Key.NumpadPlus"},
    {SDL_SCANCODE_KP_ENTER, "Key.NumpadEnter"},
    {SDL_SCANCODE_KP_EQUALS, "Key.NumpadEquals"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "Key.NumLock"},
    {SDL_SCANCODE_CAPSLOCK, "Key.CapsLock"},
    {SDL_SCANCODE_SCROLLLOCK, "Key.ScrollLock"},
    {SDL_SCANCODE_PRINTSCREEN, "Key.PrintScreen"},
    {SDL_SCANCODE_RSHIFT, "Key.RightShift"},
    {SDL_SCANCODE_LSHIFT, "Key.LeftShift"},
    {SDL_SCANCODE_RCTRL, "Key.RightCtrl"},
    {SDL_SCANCODE_LCTRL, "Key.LeftCtrl"},
    {SDL_SCANCODE_RALT, "Key.RightAlt"},
    {SDL_SCANCODE_LALT, "Key.LeftAlt"},
};

// Runs of consecutive SDL codes named by a prefix and a running number or letter.
struct KeyRun
{
    SDL_Scancode first;
    int count;
    const char* prefix;
    // Stepped as a character, so a run of letters or digits must stay within one unbroken stretch
    // of the character set.
    char firstSuffix;
    int firstNumber; // used when firstSuffix is 0
};

// SDL puts 0 after 9 in both the digit row and the numpad, so these runs start at 1 and the zeros
// are named singly. F13 starts a run of its own because its code does not follow that of F12.
constexpr KeyRun kKeyRuns[] = {
    {SDL_SCANCODE_A, 26, "Key.", 'A', 0},         {SDL_SCANCODE_1, 9, "Key.", '1', 0},
    {SDL_SCANCODE_KP_1, 9, "Key.Numpad", '1', 0}, {SDL_SCANCODE_F1, 12, "Key.F", 0, 1},
    {SDL_SCANCODE_F13, 3, "Key.F", 0, 13},
};

using ScancodeTable = std::unordered_map<int, ButtonEnum>;

// Joins both lists into one table. emplace keeps the first entry for a code, so a run can't
// replace a key that is named singly.
ScancodeTable BuildScancodeTable()
{
    ScancodeTable table;
    for (const auto& [scancode, name] : kNamedKeys)
        table.emplace(scancode, InputKeyFromName(name));
    for (const KeyRun& run : kKeyRuns) {
        for (int i = 0; i < run.count; ++i) {
            // Step 3 of the letter run gives "D" and so "Key.D"; step 2 of the run from F13 gives
            // "15" and so "Key.F15". Numbers need to_string because they pass 9.
            const std::string suffix = run.firstSuffix != 0
                                           ? std::string(1, static_cast<char>(run.firstSuffix + i))
                                           : std::to_string(run.firstNumber + i);
            table.emplace(run.first + i, InputKeyFromName(run.prefix + suffix));
        }
    }
    return table;
}

} // namespace

ButtonEnum ButtonFromScancode(SDL_Scancode scancode)
{
    // Built by the first call. The language guards this initialisation against other threads, and
    // afterwards the table is only read.
    static const ScancodeTable table = BuildScancodeTable();
    const auto found = table.find(scancode);
    return found == table.end() ? kButtonNone : found->second;
}

ButtonEnum ButtonFromMouseButton(uint8_t button)
{
    // Left and right have fixed engine codes; the other buttons are looked up by name.
    switch (button) {
    case SDL_BUTTON_LEFT:
        return kButtonMouseLeft;
    case SDL_BUTTON_RIGHT:
        return kButtonMouseRight;
    case SDL_BUTTON_MIDDLE:
        return InputKeyFromName("Mouse.Middle");
    case SDL_BUTTON_X1:
        return InputKeyFromName("Mouse.Extra1");
    case SDL_BUTTON_X2:
        return InputKeyFromName("Mouse.Extra2");
    default:
        return kButtonNone;
    }
}

ButtonEnum ButtonFromControllerButton(SDL_GameControllerButton button)
{
    // SDL's invalid button is -1 and fails the first test. Buttons numbered after the d-pad, such
    // as paddles and the touchpad, fail the second, since the offset below would give them
    // unrelated codes.
    if (button < 0 || button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
        return kButtonNone;
    // SDL's buttons from A to the d-pad come in the engine's order of its gamepad buttons.
    static const ButtonEnum first = InputKeyFromName("Gamepad.A");
    // SDL counts from A as 0, so B is first + 1 and d-pad right is first + 14. A change to the
    // order of the engine's gamepad buttons would break this.
    return static_cast<ButtonEnum>(static_cast<int>(first) + static_cast<int>(button));
}

AxisEnum AxisFromControllerAxis(SDL_GameControllerAxis axis)
{
    // SDL reports the triggers as axes too, so they come through here and not through the button
    // mapping.
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return kAxisGamepadAnalogueLeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return kAxisGamepadAnalogueLeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return kAxisGamepadAnalogueRightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return kAxisGamepadAnalogueRightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return kAxisGamepadTriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return kAxisGamepadTriggerRight;
    default:
        return kAxisNone;
    }
}

// Dividing by 32767 makes a full push exactly 1. The lowest reading, -32768, would give about
// -1.00003 and is held at -1. Triggers report 0 to 32767, so they stay within 0 to 1.
float ControllerAxisValue(int16_t raw)
{
    // The range is one step longer below zero than above.
    return std::max(static_cast<float>(raw) / 32767.0f, -1.0f);
}

int32_t DeviceFromControllerType(SDL_GameControllerType type)
{
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return kInputDeviceGamepadXbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return kInputDeviceGamepadPlaystation;
    // Also takes in controllers SDL can't identify, so a connected pad always has a device kind.
    default:
        return kInputDeviceGamepadGeneric;
    }
}

} // namespace vek
