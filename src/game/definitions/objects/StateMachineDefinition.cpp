/*
 * Reads a state machine's name, initial state and states with their transitions and properties
 * from one row. Names are stored as plain text and aren't resolved here.
 */
#include "game/definitions/objects/StateMachineDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {

void StateMachineDefinition::Parse(const pugi::xml_node& row)
{
    Name = GetRequiredChild(row, "Name").child_value();
    InitialState = GetRequiredChild(row, "InitialState").child_value();
    for (const pugi::xml_node element : row.children("State")) {
        State& state = States.emplace_back();
        // Each name defaults to the one before it, so a bare machine name plays that machine's own state.
        state.Machine = element.attribute("Machine").as_string();
        // The order of these three reads matters, as each uses the one before. Machine "walk"
        // alone gives Name and State "walk"; adding Name "run" makes State "run" too. An attribute
        // that is present but empty stays empty.
        state.Name = element.attribute("Name").as_string(state.Machine.c_str());
        state.State = element.attribute("State").as_string(state.Name.c_str());
        state.ResetOnEnter = ReadAttributeBool(element, "ResetOnEnter", false);
        for (const pugi::xml_node transition : element.children("Transition"))
            state.Transitions.push_back({GetRequiredAttribute(transition, "Input").value(),
                                         GetRequiredAttribute(transition, "Destination").value(),
                                         ReadAttributeBool(transition, "StealInput", true)});
        state.Properties.ReadXml(element, "Property");
    }
}

} // namespace vek
