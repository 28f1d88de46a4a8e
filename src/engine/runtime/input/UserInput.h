#pragma once

#include "engine/runtime/input/InputDevice.h"
#include "engine/runtime/input/InputNames.h"
#include "engine/runtime/input/PointerState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vek {

// The bits of an action's flag set.
enum ActionFlagType : uint32_t
{
    kActionDown = 0x01,
    kActionPressed = 0x02,
    kActionReleased = 0x04,
    // The press frame, then 0.4 s after the press, then every 0.07 s while down.
    kActionRepeat = 0x08,
    // The four bits above, which every consume clears and every frame's end clears.
    kActionTriggerMask = 0x0f,
    // Raised by the platform's pointer injection; cleared at the frame's end.
    kActionFromPointer = 0x40,
    // Bound, in an active context, to an input of the current device class; kept from frame to frame.
    kActionAvailable = 0x80,
};

// "down" 1, "pressed" 2, "released" 4, "repeat" 8, "all" 15; any other text 1.
uint32_t TriggerKindFromName(std::string_view name);

struct ActionState
{
    std::string name; // exact, case-sensitive
    uint32_t flags = 0;
    // 0..1; 0 again at the end of every frame.
    float value = 0.0f;
    // Seconds until the next repeat while down.
    float repeatTimer = 0.0f;
};

// The frame's input: named actions with their flags and values, the axes, the pointer and the device kind.
// Written by the input handler; read (and consumed) by whoever handles the frame's input event. Main
// thread only.
struct UserInput
{
    PointerState pointer;
    // InputDeviceEnum of the device that produced the input; the touch screen until the platform says
    // otherwise.
    int32_t device = kInputDeviceTouchscreen;
    // Indexed by AxisEnum; kept from frame to frame.
    std::array<float, kAxisNone> axes{};

    UserInput();

    // An action never set reads as all flags clear and value 0; no query creates one.
    bool IsDown(std::string_view action) const { return HasFlag(action, kActionDown); }
    bool IsPressed(std::string_view action) const { return HasFlag(action, kActionPressed); }
    bool IsReleased(std::string_view action) const { return HasFlag(action, kActionReleased); }
    bool IsRepeat(std::string_view action) const { return HasFlag(action, kActionRepeat); }

    // Test one flag, then clear all four trigger flags of the action (set or not), so that later readers
    // of the frame do not react.
    bool ConsumeDown(std::string_view action) { return Consume(action, kActionDown); }
    bool ConsumePressed(std::string_view action) { return Consume(action, kActionPressed); }
    bool ConsumeReleased(std::string_view action) { return Consume(action, kActionReleased); }
    bool ConsumeRepeat(std::string_view action) { return Consume(action, kActionRepeat); }

    // flags receives the action's trigger bits (0 for an action never set); true when any is set.
    bool GetTriggerFlags(std::string_view action, uint32_t& flags) const;
    float GetValue(std::string_view action) const;
    bool IsFromTouch(std::string_view action) const { return HasFlag(action, kActionFromPointer); }
    bool IsKnownAndNotFromTouch(std::string_view action) const;

    // Clears the trigger flags of every action and the pointer's hover, pressed, tap and active flags.
    void ConsumeAll();
    // No action was pressed this frame.
    bool NothingPressed() const;

    // The action's state, made on first use; it stays for the whole run.
    ActionState& GetAction(std::string_view action);
    // Null for an action never set.
    const ActionState* FindAction(std::string_view action) const;
    void ForEachAction(const std::function<void(ActionState&)>& visit);
    void ForEachAction(const std::function<void(const ActionState&)>& visit) const;

private:
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    using ActionMap = std::unordered_map<std::string, ActionState, NameHash, std::equal_to<>>;

    bool HasFlag(std::string_view action, uint32_t flag) const;
    bool Consume(std::string_view action, uint32_t flag);

    ActionMap m_actions;
};

} // namespace vek
