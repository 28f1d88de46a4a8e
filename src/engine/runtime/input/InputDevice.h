#pragma once

#include <cstdint>
#include <string_view>

namespace vek {

enum InputDeviceEnum : int32_t
{
    kInputDeviceUnknown = 0,
    kInputDeviceMouseAndKeyboard = 1,
    kInputDeviceGamepadGeneric = 2,
    kInputDeviceGamepadNds = 3,
    kInputDeviceGamepadWii = 4,
    kInputDeviceGamepadSnes = 5,
    kInputDeviceGamepadXbox = 6,
    kInputDeviceGamepadPlaystation = 7,
    kInputDeviceGamepadPlaystationVita = 8,
    kInputDeviceTouchscreen = 9, // the system's default
};

// "mouse_and_keyboard", "gamepad_generic", ... "touchscreen", compared exactly; kInputDeviceUnknown for any
// other text.
InputDeviceEnum InputDeviceFromName(std::string_view name);

// Kinds 2 to 8.
bool IsGamepadDevice(int32_t device);
// Mouse and keyboard, or the touch screen.
bool IsPointerDevice(int32_t device);

} // namespace vek
