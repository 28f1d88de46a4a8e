/*
 * Stores the frame's actions by name and answers queries about their flags and values. Queries go
 * through FindAction and leave the map unchanged, whereas GetAction creates a missing entry.
 * Consuming clears trigger bits in place, so what one reader consumes is gone for the readers
 * after it.
 */
#include "engine/runtime/input/UserInput.h"

namespace vek {

uint32_t TriggerKindFromName(std::string_view name)
{
    if (name == "pressed")
        return kActionPressed;
    if (name == "released")
        return kActionReleased;
    if (name == "repeat")
        return kActionRepeat;
    if (name == "all")
        return kActionTriggerMask;
    return kActionDown;
}

UserInput::UserInput() : m_actions(16) {}

bool UserInput::GetTriggerFlags(std::string_view action, uint32_t& flags) const
{
    const ActionState* state = FindAction(action);
    flags = state ? state->flags & kActionTriggerMask : 0;
    return flags != 0;
}

float UserInput::GetValue(std::string_view action) const
{
    const ActionState* state = FindAction(action);
    return state ? state->value : 0.0f;
}

// Not the opposite of IsFromTouch: for an action never set, both return false.
bool UserInput::IsKnownAndNotFromTouch(std::string_view action) const
{
    const ActionState* state = FindAction(action);
    return state && (state->flags & kActionFromPointer) == 0;
}

void UserInput::ConsumeAll()
{
    // Values, repeat timers and the pointer and availability bits survive, as do pointer.down and
    // pointer.released.
    for (auto& [name, state] : m_actions)
        state.flags &= ~static_cast<uint32_t>(kActionTriggerMask);
    pointer.hover = pointer.pressed = pointer.tap = pointer.active = false;
}

bool UserInput::NothingPressed() const
{
    for (const auto& [name, state] : m_actions) {
        if (state.flags & kActionPressed)
            return false;
    }
    return true;
}

// The returned reference stays valid when later actions are added, since rehashing an
// unordered_map does not move its elements.
ActionState& UserInput::GetAction(std::string_view action)
{
    auto found = m_actions.find(action);
    if (found == m_actions.end()) {
        found = m_actions.emplace(std::string(action), ActionState()).first;
        found->second.name = found->first;
    }
    return found->second;
}

const ActionState* UserInput::FindAction(std::string_view action) const
{
    const auto found = m_actions.find(action);
    return found == m_actions.end() ? nullptr : &found->second;
}

// The visitor must not create actions through GetAction, because an insertion can rehash the map
// during the loop.
void UserInput::ForEachAction(const std::function<void(ActionState&)>& visit)
{
    for (auto& [name, state] : m_actions)
        visit(state);
}

void UserInput::ForEachAction(const std::function<void(const ActionState&)>& visit) const
{
    for (const auto& [name, state] : m_actions)
        visit(state);
}

bool UserInput::HasFlag(std::string_view action, uint32_t flag) const
{
    const ActionState* state = FindAction(action);
    return state && (state->flags & flag) != 0;
}

bool UserInput::Consume(std::string_view action, uint32_t flag)
{
    const auto found = m_actions.find(action);
    if (found == m_actions.end())
        return false;
    // Read before the clearing. With flags 0x83, consuming "pressed" returns true and leaves 0x80;
    // consuming "repeat" returns false and leaves 0x80 as well.
    const bool set = (found->second.flags & flag) != 0;
    found->second.flags &= ~static_cast<uint32_t>(kActionTriggerMask);
    return set;
}

} // namespace vek
