#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/archive/PropertyMap.h"

#include <string>
#include <vector>

namespace vek {

// A named state machine that animates game objects: each state plays a nested animation machine (or is a
// leaf), and transitions move between states on named inputs. Whether the initial state and the
// destinations name existing states is checked when the machine is built, not here.
class StateMachineDefinition : public DefinitionBase
{
public:
    struct Transition
    {
        std::string Input;       // the input that fires it
        std::string Destination; // the state it leads to
        bool StealInput = true;  // the transition consumes the input
    };

    struct State
    {
        std::string Name;    // default: the machine's name
        std::string State;   // the nested machine's state to play; default: Name
        std::string Machine; // a nested animation machine; empty: a leaf
        bool ResetOnEnter = false;
        std::vector<Transition> Transitions;
        PropertyMap Properties;
    };

    // Replaces the name and initial state (both required) and appends one state per "State" child after
    // those copied from a template.
    void Parse(const pugi::xml_node& row) override;

    std::string Name;
    std::string InitialState;
    std::vector<State> States;
};

} // namespace vek
