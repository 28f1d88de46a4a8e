#pragma once

#include "game/actions/Action.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vek {

// Makes the action kind registered for a definition's "Class".
using ActionCreator = std::function<ActionPtr(std::shared_ptr<const ActionDefinition> definition)>;

// Registers the creator of one action class; a class registered before keeps its first creator. At
// start-up, before any action is made.
void RegisterActionCreator(const std::string& className, ActionCreator creator);

// A new action of the named action definition, with id 0; null when the definition is unknown or no
// creator is registered for its class.
ActionPtr CreateAction(std::string_view definitionName);

} // namespace vek
