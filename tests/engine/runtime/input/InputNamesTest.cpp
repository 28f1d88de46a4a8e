/*
 * Checks the conversions between input names, ids and values by feeding tables of inputs to free
 * functions. No fixture is involved, so the tests share no state and can run in any order. The
 * expected ids are mostly plain numbers, so a renumbered constant shows up here even when names
 * and constants still agree with each other.
 */
#include "engine/runtime/input/InputNames.h"
#include "engine/runtime/input/AxisSensitivity.h"
#include "engine/runtime/input/InputDevice.h"
#include "engine/runtime/input/MapScreenPointToView.h"
#include "engine/runtime/input/UserInput.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

// Only case is forgiven: a longer name, an inner space or a missing "Key." prefix yields 134, one
// past the last valid id.
TEST(InputNames, ButtonLookupsIgnoreCaseAndReportUnknownNames)
{
    const struct
    {
        const char* name;
        int32_t id;
    } cases[] = {
        {"Key.Space", 45},       {"key.space", 45},        {"KEY.SPACE", 45},
        {"Key.Up", 0},           {"Key.LeftAlt", 100},     {"Mouse.Left", 101},
        {"Mouse.Extra2", 105},   {"Gamepad.A", 106},       {"gamepad.righttrigger", 130},
        {"Dummy.MousePan", 131}, {"Dummy.MouseDrag", 133}, {"", 134},
        {"Key.Spacebar", 134},   {"Key. Space", 134},      {"Space", 134},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InputKeyFromName(c.name), c.id) << c.name;
}

TEST(InputNames, AxisLookupsIgnoreCaseAndReportUnknownNames)
{
    const struct
    {
        const char* name;
        int32_t id;
    } cases[] = {
        {"Mouse.Wheel", 3},          {"mouse.wheel", 3}, {"Mouse.X", 0},  {"GAMEPAD.ANALOGUELEFTY", 5},
        {"Gamepad.TriggerRight", 9}, {"", 10},           {"Mouse.Z", 10}, {"Gamepad.LeftTrigger", 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InputAxisFromName(c.name), c.id) << c.name;
}

// Names and ids must map one to one: if two ids shared a name, the lookup could return only one of
// them and the other's round trip would fail.
TEST(InputNames, EveryIdHasOneNameThatLeadsBackToIt)
{
    for (int32_t id = 0; id < kButtonNone; ++id) {
        const std::string name(InputKeyFromId(id));
        ASSERT_FALSE(name.empty()) << id;
        EXPECT_EQ(InputKeyFromName(name), id) << name;
    }
    for (int32_t id = 0; id < kAxisNone; ++id) {
        const std::string name(InputAxisFromId(id));
        ASSERT_FALSE(name.empty()) << id;
        EXPECT_EQ(InputAxisFromName(name), id) << name;
    }
    for (const int32_t outside : {-1, 134, 1000})
        EXPECT_TRUE(InputKeyFromId(outside).empty()) << outside;
    for (const int32_t outside : {-1, 10})
        EXPECT_TRUE(InputAxisFromId(outside).empty()) << outside;
    EXPECT_EQ(InputKeyFromId(kButtonGamepadLeftStickLeft), "Gamepad.LeftStickLeft");
    EXPECT_EQ(InputAxisFromId(kAxisGamepadAnalogueRightY), "Gamepad.AnalogueRightY");
}

// The rows fit ((m - d) / (1 - d)) raised to 1 + e: 0.4 / 0.8 = 0.5 for d 0.2 and m 0.6, squared
// to 0.25 when e is 1. Magnitudes above 1 count as 1, a negative exponent acts like 0, and a dead
// zone of 1 or more gives 0.
TEST(InputNames, AxisResponseStretchesPastTheDeadZone)
{
    const struct
    {
        float deadZone;
        float exponent;
        float magnitude;
        float expected;
    } cases[] = {
        {0.2f, 0.0f, 0.1f, 0.0f},  {0.2f, 0.0f, 0.6f, 0.5f}, {0.2f, 0.0f, 1.5f, 1.0f},
        {0.2f, 1.0f, 0.6f, 0.25f}, {0.2f, 0.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.3f, 0.3f},
        {0.0f, -1.0f, 0.3f, 0.3f}, {0.5f, 2.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 0.0f},
        {1.5f, 0.0f, 2.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ApplyAxisResponse({c.deadZone, c.exponent}, c.magnitude), c.expected)
            << "d=" << c.deadZone << " e=" << c.exponent << " m=" << c.magnitude;
}

// Unlike key names, device names are case sensitive: "Touchscreen" yields 0, which is neither
// gamepad nor pointer.
TEST(InputNames, DeviceKindsByName)
{
    const struct
    {
        const char* name;
        int32_t kind;
        bool gamepad;
        bool pointer;
    } cases[] = {
        {"mouse_and_keyboard", 1, false, true},
        {"gamepad_generic", 2, true, false},
        {"gamepad_nds", 3, true, false},
        {"gamepad_wii", 4, true, false},
        {"gamepad_snes", 5, true, false},
        {"gamepad_xbox", 6, true, false},
        {"gamepad_playstation", 7, true, false},
        {"gamepad_playstation_vita", 8, true, false},
        {"touchscreen", 9, false, true},
        {"Touchscreen", 0, false, false},
        {"", 0, false, false},
    };
    for (const auto& c : cases) {
        const InputDeviceEnum kind = InputDeviceFromName(c.name);
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(IsGamepadDevice(kind), c.gamepad) << c.name;
        EXPECT_EQ(IsPointerDevice(kind), c.pointer) << c.name;
    }
}

// The kinds are single bits, so "all" is 1 + 2 + 4 + 8 = 15. An unknown or wrongly cased name
// falls back to 1, the same as "down".
TEST(InputNames, TriggerKindsByName)
{
    const struct
    {
        const char* name;
        uint32_t mask;
    } cases[] = {
        {"down", 1}, {"pressed", 2}, {"released", 4}, {"repeat", 8}, {"all", 15}, {"Pressed", 1}, {"", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TriggerKindFromName(c.name), c.mask) << c.name;
}

// Half of the 200 x 100 source gives x = 10 + 0.5 * 100 = 60 and y = 20 + 0.5 * 50 = 45. The point
// (-50, 300) is first pulled in to (0, 100).
TEST(InputNames, ScreenPointsAreClampedThenMappedIntoTheView)
{
    const iRect source(0, 0, 200, 100);
    const fpRect view(10.0f, 20.0f, 100.0f, 50.0f);
    const struct
    {
        fpVector2 point;
        fpVector2 expected;
    } cases[] = {
        {{0.0f, 0.0f}, {10.0f, 20.0f}},
        {{100.0f, 50.0f}, {60.0f, 45.0f}},
        {{200.0f, 100.0f}, {110.0f, 70.0f}},
        {{-50.0f, 300.0f}, {10.0f, 70.0f}},
    };
    for (const auto& c : cases) {
        const fpVector2 mapped = MapScreenPointToView(source, view, c.point);
        EXPECT_FLOAT_EQ(mapped.x, c.expected.x) << c.point.x;
        EXPECT_FLOAT_EQ(mapped.y, c.expected.y) << c.point.y;
    }
}

} // namespace
} // namespace vek
