/*
 * Turns an input name into key cap text by finding the input table's own spelling of it, then
 * trying fixed texts, the numpad rule and, last, the part after the device prefix.
 */
#include "engine/runtime/input/InputDisplayName.h"

#include "engine/runtime/input/InputNames.h"

#include <string_view>
#include <unordered_map>

namespace vek {
namespace {

// Names whose suffix is a word for a sign, or runs words together.
const std::unordered_map<std::string_view, std::string_view>& Overrides()
{
    // Built once, on the first call. Keys and texts are views of string literals, which live as
    // long as the program.
    static const std::unordered_map<std::string_view, std::string_view> table = {
        {"Key.Comma", ","},          {"Key.Minus", "-"},
        {"Key.Period", "."},         {"Key.Equals", "="},
        {"Key.Slash", "/"},          {"Key.LeftBracket", "["},
        {"Key.RightBracket", "]"},   {"Key.Return", "Enter"},
        {"Key.Escape", "Esc"},       {"Key.Delete", "Del"},
        {"Key.Insert", "Ins"},       {"Key.PageUp", "PgUp"},
        {"Key.PageDown", "PgDn"},    {"Key.CapsLock", "Caps Lock"},
        {"Key.NumLock", "Num Lock"}, {"Key.ScrollLock", "Scroll Lock"},
        {"Key.PrintScreen", "PrtSc"}, {"Key.LeftShift", "Shift"},
        {"Key.RightShift", "Shift"}, {"Key.LeftCtrl", "Ctrl"},
        {"Key.RightCtrl", "Ctrl"},   {"Key.LeftAlt", "Alt"},
        {"Key.RightAlt", "Alt"},     {"Key.NumpadPeriod", "Num ."},
        {"Key.NumpadDivide", "Num /"}, {"Key.NumpadMultiply", "Num *"},
        {"Key.NumpadMinus", "Num -"}, {"Key.NumpadPlus", "Num +"},
        {"Key.NumpadEnter", "Num Enter"}, {"Key.NumpadEquals", "Num ="},
        {"Mouse.Left", "LMB"},       {"Mouse.Right", "RMB"},
        {"Mouse.Middle", "MMB"},
    };
    return table;
}

constexpr std::string_view kNumpadPrefix = "Key.Numpad";

} // namespace

bool GetInputDisplayName(const std::string& input, std::string& out)
{
    // Going from name to id and back gives the table's spelling, so the case-sensitive lookups
    // below work for input in other letter case. Axis names are tried only when no button matches.
    std::string_view name = InputKeyFromId(InputKeyFromName(input));
    if (name.empty())
        name = InputAxisFromId(InputAxisFromName(input));
    if (name.empty())
        return false;
    // Must precede the numpad rule, which would turn "Key.NumpadPlus" into "Num Plus" instead of
    // "Num +".
    if (const auto found = Overrides().find(name); found != Overrides().end()) {
        out = found->second;
        return true;
    }
    if (name.starts_with(kNumpadPrefix)) {
        out = "Num " + std::string(name.substr(kNumpadPrefix.size()));
        return true;
    }
    // "Gamepad.A" becomes "A"; a name without a dot is shown whole.
    const size_t dot = name.find('.');
    out = std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
    return true;
}

} // namespace vek
