#pragma once

#include "game/actions/Action.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vek {

// What the action bar and the crew bar report; the battle simulation connects them through the HUD.
// The player chose an action for the actor; the text is the action's localised name, or empty.
using ActionChosenCallback =
    std::function<void(uint32_t actorId, const ActionPtr& action, const std::string& text)>;
// The actor's selected action is to be cancelled.
using ActionSelectionCallback = std::function<void(uint32_t actorId)>;
// The highlighted action is to be confirmed for the actor.
using ActionHoverCallback = std::function<void(uint32_t actorId, const ActionPtr& action)>;
// The player chose a crew member; false when it cannot be chosen now.
using CrewSelectedCallback = std::function<bool(uint32_t actorId)>;

} // namespace vek
