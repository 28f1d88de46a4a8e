/*
 * Checks the short text shown for an input name. Names are matched without regard to case, some
 * get a clearer text than their own, and unknown names are refused.
 */
#include "engine/runtime/input/InputDisplayName.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(InputDisplayNameTest, ShowsTheNameAfterItsDevicePrefixOrAClearerText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Key.Space", "Space"},   {"key.space", "Space"},    {"Gamepad.A", "A"},
        {"Key.F5", "F5"},         {"Key.LeftBracket", "["},  {"Key.Numpad4", "Num 4"},
        {"Key.NumpadEnter", "Num Enter"}, {"Mouse.Left", "LMB"}, {"Mouse.Wheel", "Wheel"},
    };
    for (const auto& [input, expected] : cases) {
        std::string text;
        EXPECT_TRUE(GetInputDisplayName(input, text)) << input;
        EXPECT_EQ(text, expected) << input;
    }
}

TEST(InputDisplayNameTest, AnUnknownNameLeavesTheTextAlone)
{
    // These are an empty name, an unknown key, a name without a device and a device without a
    // name.
    for (const char* input : {"", "Key.Nothing", "Space", "Gamepad."}) {
        std::string text = "kept";
        EXPECT_FALSE(GetInputDisplayName(input, text)) << input;
        // The caller's text survives a failure, so it can hold a fallback.
        EXPECT_EQ(text, "kept");
    }
}

} // namespace
} // namespace vek
