/*
 * Turns the child elements of an XML node into event steps added to a list.
 */
#include "game/definitions/encounters/EventList.h"

namespace vek {

void AppendEvents(const pugi::xml_node& element, std::vector<EventDefinition>& events)
{
    for (const pugi::xml_node step : element.children()) {
        // Comments and text are nodes too, and Parse would throw on them as unknown event types.
        if (step.type() == pugi::node_element)
            events.emplace_back().Parse(step);
    }
}

} // namespace vek
