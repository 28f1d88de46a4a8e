/*
 * Turns device names into InputDeviceEnum values and sorts those values into gamepads and pointer
 * devices.
 */
#include "engine/runtime/input/InputDevice.h"

#include <array>
#include <utility>

namespace vek {
namespace {

// kInputDeviceUnknown has no entry, as it is the answer when no name matches.
constexpr std::array<std::pair<std::string_view, InputDeviceEnum>, 9> kDeviceNames = {{
    {"mouse_and_keyboard", kInputDeviceMouseAndKeyboard},
    {"gamepad_generic", kInputDeviceGamepadGeneric},
    {"gamepad_nds", kInputDeviceGamepadNds},
    {"gamepad_wii", kInputDeviceGamepadWii},
    {"gamepad_snes", kInputDeviceGamepadSnes},
    {"gamepad_xbox", kInputDeviceGamepadXbox},
    {"gamepad_playstation", kInputDeviceGamepadPlaystation},
    {"gamepad_playstation_vita", kInputDeviceGamepadPlaystationVita},
    {"touchscreen", kInputDeviceTouchscreen},
}};

} // namespace

InputDeviceEnum InputDeviceFromName(std::string_view name)
{
    for (const auto& [text, device] : kDeviceNames) {
        if (text == name)
            return device;
    }
    return kInputDeviceUnknown;
}

bool IsGamepadDevice(int32_t device)
{
    // Relies on the gamepad kinds being numbered without gaps, 2 to 8; a new kind numbered outside
    // that range would not count as a gamepad.
    return device >= kInputDeviceGamepadGeneric && device <= kInputDeviceGamepadPlaystationVita;
}

bool IsPointerDevice(int32_t device)
{
    return device == kInputDeviceMouseAndKeyboard || device == kInputDeviceTouchscreen;
}

} // namespace vek
