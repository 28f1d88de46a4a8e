#pragma once

#include "game/definitions/encounters/EventDefinition.h"

#include <pugixml.hpp>

#include <vector>

namespace vek {

// Appends one event step per child element of `element`, in document order, whatever their names; throws
// as EventDefinition::Parse does.
void AppendEvents(const pugi::xml_node& element, std::vector<EventDefinition>& events);

} // namespace vek
