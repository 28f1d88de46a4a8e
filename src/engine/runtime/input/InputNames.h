#pragma once

#include <cstdint>
#include <string_view>

// The fixed names of every physical input and analogue axis. Lookups by name ignore letter case. The
// tables are built on first use; any thread may read them.
namespace vek {

enum AxisEnum : int32_t
{
    kAxisMouseX = 0,
    kAxisMouseY = 1,
    kAxisMouseHover = 2,
    kAxisMouseWheel = 3,
    kAxisGamepadAnalogueLeftX = 4,
    kAxisGamepadAnalogueLeftY = 5,
    kAxisGamepadAnalogueRightX = 6,
    kAxisGamepadAnalogueRightY = 7,
    kAxisGamepadTriggerLeft = 8,
    kAxisGamepadTriggerRight = 9,
    kAxisNone = 10, // also the number of axes
};

// Keys are 0 to 100, mouse buttons 101 to 105, gamepad buttons, stick directions and triggers 106 to 130,
// the touch gesture pseudo-inputs 131 to 133. Only the ids the engine uses by id are named here; the others
// are reached through their names.
enum ButtonEnum : int32_t
{
    kButtonMouseLeft = 101,
    kButtonMouseRight = 102,
    kButtonGamepadLeftStickUp = 121,
    kButtonGamepadLeftStickDown = 122,
    kButtonGamepadLeftStickLeft = 123,
    kButtonGamepadLeftStickRight = 124,
    kButtonGamepadRightStickUp = 125,
    kButtonGamepadRightStickDown = 126,
    kButtonGamepadRightStickLeft = 127,
    kButtonGamepadRightStickRight = 128,
    kButtonGamepadLeftTrigger = 129,
    kButtonGamepadRightTrigger = 130,
    kButtonDummyMousePan = 131,
    kButtonDummyMouseLeftClick = 132,
    kButtonDummyMouseDrag = 133,
    kButtonNone = 134, // also the number of buttons
};

// kAxisNone for a name not in the table.
AxisEnum InputAxisFromName(std::string_view name);
// The name as the table spells it (static storage); empty for an id not in the table.
std::string_view InputAxisFromId(int32_t axis);

// kButtonNone for a name not in the table, the empty name included.
ButtonEnum InputKeyFromName(std::string_view name);
// The name as the table spells it (static storage); empty for an id not in the table.
std::string_view InputKeyFromId(int32_t button);

} // namespace vek
