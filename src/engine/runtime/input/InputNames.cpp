/*
 * Translates between input names and their numeric ids in both directions. Two constant tables
 * hold the spellings, and a name's position in its table is its id. A lookup by name folds the
 * text to lower case and searches a hash index built from the table on first use, while a lookup
 * by id reads the table directly and returns its own spelling. Axes and buttons share the helpers
 * but not the tables, so id 4 is Gamepad.AnalogueLeftX as an axis and Key.A as a button.
 */
#include "engine/runtime/input/InputNames.h"

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace vek {
namespace {

// The order must follow AxisEnum. An entry too many does not compile, while one too few leaves an
// empty name at the end.
constexpr std::array<std::string_view, kAxisNone> kAxisNames = {
    "Mouse.X",
    "Mouse.Y",
    "Mouse.Hover",
    "Mouse.Wheel",
    "Gamepad.AnalogueLeftX",
    "Gamepad.AnalogueLeftY",
    "Gamepad.AnalogueRightX",
    "Gamepad.AnalogueRightY",
    "Gamepad.TriggerLeft",
    "Gamepad.TriggerRight",
};

// Position defines the id, so inserting or removing a name shifts those after it, and the values
// and ranges of ButtonEnum have to move with them.
constexpr std::array<std::string_view, kButtonNone> kButtonNames = {
    "Key.Up",
    "Key.Down",
    "Key.Left",
    "Key.Right",
    "Key.A",
    "Key.B",
    "Key.C",
    "Key.D",
    "Key.E",
    "Key.F",
    "Key.G",
    "Key.H",
    "Key.I",
    "Key.J",
    "Key.K",
    "Key.L",
    "Key.M",
    "Key.N",
    "Key.O",
    "Key.P",
    "Key.Q",
    "Key.R",
    "Key.S",
    "Key.T",
    "Key.U",
    "Key.V",
    "Key.W",
    "Key.X",
    "Key.Y",
    "Key.Z",
    "Key.0",
    "Key.1",
    "Key.2",
    "Key.3",
    "Key.4",
    "Key.5",
    "Key.6",
    "Key.7",
    "Key.8",
    "Key.9",
    "Key.Backspace",
    "Key.Tab",
    "Key.Return",
    "Key.Pause",
    "Key.Escape",
    "Key.Space",
    "Key.Comma",
    "Key.Minus",
    "Key.Period",
    "Key.Equals",
    "Key.Slash",
    "Key.LeftBracket",
    "Key.RightBracket",
    "Key.Delete",
    "Key.Insert",
    "Key.Home",
    "Key.End",
    "Key.PageUp",
    "Key.PageDown",
    "Key.Numpad0",
    "Key.Numpad1",
    "Key.Numpad2",
    "Key.Numpad3",
    "Key.Numpad4",
    "Key.Numpad5",
    "Key.Numpad6",
    "Key.Numpad7",
    "Key.Numpad8",
    "Key.Numpad9",
    "Key.NumpadPeriod",
    "Key.NumpadDivide",
    "Key.NumpadMultiply",
    "Key.NumpadMinus",
    "Key.NumpadPlus",
    "Key.NumpadEnter",
    "Key.NumpadEquals",
    "Key.F1",
    "Key.F2",
    "Key.F3",
    "Key.F4",
    "Key.F5",
    "Key.F6",
    "Key.F7",
    "Key.F8",
    "Key.F9",
    "Key.F10",
    "Key.F11",
    "Key.F12",
    "Key.F13",
    "Key.F14",
    "Key.F15",
    "Key.NumLock",
    "Key.CapsLock",
    "Key.ScrollLock",
    "Key.PrintScreen",
    "Key.RightShift",
    "Key.LeftShift",
    "Key.RightCtrl",
    "Key.LeftCtrl",
    "Key.RightAlt",
    "Key.LeftAlt",
    "Mouse.Left",
    "Mouse.Right",
    "Mouse.Middle",
    "Mouse.Extra1",
    "Mouse.Extra2",
    "Gamepad.A",
    "Gamepad.B",
    "Gamepad.X",
    "Gamepad.Y",
    "Gamepad.Back",
    "Gamepad.Guide",
    "Gamepad.Start",
    "Gamepad.LeftStick",
    "Gamepad.RightStick",
    "Gamepad.LeftShoulder",
    "Gamepad.RightShoulder",
    "Gamepad.DpadUp",
    "Gamepad.DpadDown",
    "Gamepad.DpadLeft",
    "Gamepad.DpadRight",
    "Gamepad.LeftStickUp",
    "Gamepad.LeftStickDown",
    "Gamepad.LeftStickLeft",
    "Gamepad.LeftStickRight",
    "Gamepad.RightStickUp",
    "Gamepad.RightStickDown",
    "Gamepad.RightStickLeft",
    "Gamepad.RightStickRight",
    "Gamepad.LeftTrigger",
    "Gamepad.RightTrigger",
    "Dummy.MousePan",
    "Dummy.MouseLeftClick",
    "Dummy.MouseDrag",
};

// These anchors stop the build when an edit shifts the names around them against ButtonEnum. The
// last one, at id 133, also proves that no slot at the end is unfilled. Two names swapped between
// anchors still compile.
static_assert(kButtonNames[kButtonMouseLeft] == "Mouse.Left");
static_assert(kButtonNames[kButtonMouseRight] == "Mouse.Right");
static_assert(kButtonNames[kButtonGamepadLeftStickUp] == "Gamepad.LeftStickUp");
static_assert(kButtonNames[kButtonGamepadRightStickRight] == "Gamepad.RightStickRight");
static_assert(kButtonNames[kButtonGamepadRightTrigger] == "Gamepad.RightTrigger");
static_assert(kButtonNames[kButtonDummyMousePan] == "Dummy.MousePan");
static_assert(kButtonNames[kButtonDummyMouseDrag] == "Dummy.MouseDrag");

// The names are ASCII, so folding ASCII letters is the whole of "ignore case".
std::string FoldCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

using NameIndex = std::unordered_map<std::string, int32_t>;

template <size_t N> NameIndex BuildIndex(const std::array<std::string_view, N>& names)
{
    NameIndex index;
    // emplace keeps the first id if two names fold to the same text. Key.A, at position 4, is
    // stored as key.a with id 4.
    for (size_t id = 0; id < N; ++id)
        index.emplace(FoldCase(names[id]), static_cast<int32_t>(id));
    return index;
}

const NameIndex& AxisIndex()
{
    // Initialisation of a function-local static is thread-safe and the index is const afterwards,
    // so concurrent lookups need no lock.
    static const NameIndex index = BuildIndex(kAxisNames);
    return index;
}

const NameIndex& ButtonIndex()
{
    static const NameIndex index = BuildIndex(kButtonNames);
    return index;
}

// The name must be folded exactly as the index keys were: GAMEPAD.a becomes gamepad.a and finds
// 106.
int32_t Lookup(const NameIndex& index, std::string_view name, int32_t missing)
{
    const auto found = index.find(FoldCase(name));
    return found == index.end() ? missing : found->second;
}

template <size_t N> std::string_view NameOf(const std::array<std::string_view, N>& names, int32_t id)
{
    // For the buttons N is 134, so ids 0 to 133 give a name, while -1 and kButtonNone give an
    // empty view.
    return id >= 0 && static_cast<size_t>(id) < N ? names[static_cast<size_t>(id)] : std::string_view();
}

} // namespace

AxisEnum InputAxisFromName(std::string_view name)
{
    // kAxisNone equals the table size, so a caller must test for it before indexing an array such
    // as UserInput::axes.
    return static_cast<AxisEnum>(Lookup(AxisIndex(), name, kAxisNone));
}

std::string_view InputAxisFromId(int32_t axis)
{
    return NameOf(kAxisNames, axis);
}

ButtonEnum InputKeyFromName(std::string_view name)
{
    return static_cast<ButtonEnum>(Lookup(ButtonIndex(), name, kButtonNone));
}

std::string_view InputKeyFromId(int32_t button)
{
    return NameOf(kButtonNames, button);
}

} // namespace vek
